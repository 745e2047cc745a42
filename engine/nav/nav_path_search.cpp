#include "engine/nav/nav_path_search.h"

#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>

namespace eng {
namespace {

// Detour's own weight on the straight-line estimate: just under 1, so that
// the search stays (nearly) optimal on its midpoint graph.
constexpr float kHeuristicScale = 0.999f;
constexpr std::uint8_t kOpen = 1, kClosed = 2;
constexpr int kSidesPerPolygon = 4;  // a polygon entered across each tile side is its own node

// The first of `poly`'s links that leads to `to` (Detour takes the first too).
const dtLink* linkTo(const dtMeshTile& tile, const dtPoly& poly, dtPolyRef to) {
  for (unsigned i = poly.firstLink; i != DT_NULL_LINK; i = tile.links[i].next)
    if (tile.links[i].ref == to) return &tile.links[i];
  return nullptr;
}

// Where a route from `fromPoly` enters `to`: the middle of their shared edge
// (clamped to the part two tiles share), or the end of an off-mesh link.
// The arithmetic is Detour's, so that the positions match to the bit.
bool portalMidpoint(const dtMeshTile& fromTile, const dtPoly& fromPoly, dtPolyRef from, const dtMeshTile& toTile,
                    const dtPoly& toPoly, dtPolyRef to, float* mid) {
  const dtLink* link = linkTo(fromTile, fromPoly, to);
  if (!link) return false;
  float left[3], right[3];
  if (fromPoly.getType() == DT_POLYTYPE_OFFMESH_CONNECTION) {
    dtVcopy(left, &fromTile.verts[fromPoly.verts[link->edge] * 3]);
    dtVcopy(right, left);
  } else if (toPoly.getType() == DT_POLYTYPE_OFFMESH_CONNECTION) {
    const dtLink* back = linkTo(toTile, toPoly, from);
    if (!back) return false;
    dtVcopy(left, &toTile.verts[toPoly.verts[back->edge] * 3]);
    dtVcopy(right, left);
  } else {
    const int v0 = fromPoly.verts[link->edge];
    const int v1 = fromPoly.verts[(link->edge + 1) % static_cast<int>(fromPoly.vertCount)];
    dtVcopy(left, &fromTile.verts[v0 * 3]);
    dtVcopy(right, &fromTile.verts[v1 * 3]);
    if (link->side != 0xff && (link->bmin != 0 || link->bmax != 255)) {
      const float s = 1.0f / 255.0f;
      dtVlerp(left, &fromTile.verts[v0 * 3], &fromTile.verts[v1 * 3], link->bmin * s);
      dtVlerp(right, &fromTile.verts[v0 * 3], &fromTile.verts[v1 * 3], link->bmax * s);
    }
  }
  mid[0] = (left[0] + right[0]) * 0.5f;
  mid[1] = (left[1] + right[1]) * 0.5f;
  mid[2] = (left[2] + right[2]) * 0.5f;
  return true;
}

}  // namespace

NavPathSearch::NavPathSearch(int maxNodes) : maxNodes_(maxNodes) {
  nodes_.reserve(static_cast<std::size_t>(maxNodes));
  heapIndex_.resize(static_cast<std::size_t>(maxNodes));
  heap_.reserve(static_cast<std::size_t>(maxNodes));
}

void NavPathSearch::clear() {
  mesh_ = nullptr;
  tileFirstPolygon_.clear();
  refs_.clear();
  areas_.clear();
  firstLink_.clear();
  links_.clear();
  slots_.clear();
}

void NavPathSearch::build(const dtNavMesh& mesh) {
  clear();
  mesh_ = &mesh;
  const int slots = mesh.getMaxTiles();
  tileFirstPolygon_.assign(static_cast<std::size_t>(slots), 0);
  for (int t = 0; t < slots; ++t) {
    tileFirstPolygon_[static_cast<std::size_t>(t)] = static_cast<std::uint32_t>(refs_.size());
    const dtMeshTile* tile = mesh.getTile(t);
    if (!tile || !tile->header) continue;
    const dtPolyRef base = mesh.getPolyRefBase(tile);
    for (int p = 0; p < tile->header->polyCount; ++p) {
      refs_.push_back(base | static_cast<dtPolyRef>(p));
      areas_.push_back(tile->polys[p].getArea());
    }
  }
  firstLink_.reserve(refs_.size() + 1);
  for (std::size_t g = 0; g < refs_.size(); ++g) {
    firstLink_.push_back(static_cast<std::uint32_t>(links_.size()));
    const dtMeshTile* tile = nullptr;
    const dtPoly* poly = nullptr;
    mesh.getTileAndPolyByRefUnsafe(refs_[g], &tile, &poly);
    // In Detour's link order: the order neighbours are tried decides ties.
    for (unsigned i = poly->firstLink; i != DT_NULL_LINK; i = tile->links[i].next) {
      const dtLink& l = tile->links[i];
      const int neighbour = polygonNumber(l.ref);
      if (!l.ref || neighbour < 0) continue;
      const dtMeshTile* toTile = nullptr;
      const dtPoly* toPoly = nullptr;
      mesh.getTileAndPolyByRefUnsafe(l.ref, &toTile, &toPoly);
      Link link{};
      link.neighbour = static_cast<std::uint32_t>(neighbour);
      link.neighbourFlags = toPoly->flags;
      link.side = l.side != 0xff ? static_cast<std::uint8_t>(l.side >> 1) : 0;
      if (!portalMidpoint(*tile, *poly, refs_[g], *toTile, *toPoly, l.ref, link.mid)) continue;
      links_.push_back(link);
    }
  }
  firstLink_.push_back(static_cast<std::uint32_t>(links_.size()));
  slots_.assign(refs_.size() * kSidesPerPolygon, Slot{0, 0});
  stamp_ = 0;
}

int NavPathSearch::polygonNumber(dtPolyRef ref) const {
  if (!mesh_ || !mesh_->isValidPolyRef(ref)) return -1;
  unsigned salt = 0, tile = 0, poly = 0;
  mesh_->decodePolyId(ref, salt, tile, poly);
  return static_cast<int>(tileFirstPolygon_[tile] + poly);
}

inline NavPathSearch::Node* NavPathSearch::node(std::uint32_t polygon, std::uint8_t side) {
  // Side-major: most searches use side 0 only, and its slots lie together.
  Slot& slot = slots_[static_cast<std::size_t>(side) * refs_.size() + polygon];
  if (slot.stamp == stamp_) return &nodes_[slot.node];
  if (static_cast<int>(nodes_.size()) >= maxNodes_) return nullptr;
  slot = {stamp_, static_cast<std::uint32_t>(nodes_.size())};
  Node& n = nodes_.emplace_back();
  n.cost = n.total = 0;
  n.parent = 0;
  n.polygon = polygon;
  n.side = side;
  n.flags = 0;
  return &n;
}

// The open list is Detour's binary heap, step for step (equal totals leave
// the heap in the same order), with each node's place kept.
void NavPathSearch::bubbleUp(std::uint32_t i, HeapEntry entry) {
  while (i > 0) {
    const std::uint32_t parent = (i - 1) / 2;
    if (!(heap_[parent].total > entry.total)) break;
    heap_[i] = heap_[parent];
    heapIndex_[heap_[i].node] = i;
    i = parent;
  }
  heap_[i] = entry;
  heapIndex_[entry.node] = i;
}

void NavPathSearch::trickleDown(std::uint32_t i, HeapEntry entry) {
  const auto size = static_cast<std::uint32_t>(heap_.size());
  std::uint32_t child = i * 2 + 1;
  while (child < size) {
    if (child + 1 < size && heap_[child].total > heap_[child + 1].total) ++child;
    heap_[i] = heap_[child];
    heapIndex_[heap_[i].node] = i;
    i = child;
    child = i * 2 + 1;
  }
  bubbleUp(i, entry);
}

void NavPathSearch::push(std::uint32_t n) {
  heap_.push_back({nodes_[n].total, n});
  bubbleUp(static_cast<std::uint32_t>(heap_.size() - 1), heap_.back());
}

std::uint32_t NavPathSearch::pop() {
  const std::uint32_t top = heap_[0].node;
  const HeapEntry last = heap_.back();
  heap_.pop_back();
  if (!heap_.empty()) trickleDown(0, last);
  return top;
}

dtStatus NavPathSearch::findPath(dtPolyRef startRef, dtPolyRef endRef, const float* startPos, const float* endPos,
                                 const dtQueryFilter& filter, dtPolyRef* path, int* pathCount, int maxPath) {
  *pathCount = 0;
  const int start = polygonNumber(startRef), end = polygonNumber(endRef);
  if (start < 0 || end < 0 || !startPos || !endPos || !path || maxPath <= 0) return DT_FAILURE | DT_INVALID_PARAM;
  if (start == end) {
    path[0] = startRef;
    *pathCount = 1;
    return DT_SUCCESS;
  }
  const auto goal = static_cast<std::uint32_t>(end);
  if (++stamp_ == 0) {  // the stamps wrapped: no slot may look current
    std::fill(slots_.begin(), slots_.end(), Slot{0, 0});
    stamp_ = 1;
  }
  nodes_.clear();
  heap_.clear();

  Node* first = node(static_cast<std::uint32_t>(start), 0);
  dtVcopy(first->pos, startPos);
  first->cost = 0;
  first->total = dtVdist(startPos, endPos) * kHeuristicScale;
  first->flags = kOpen;
  push(0);
  std::uint32_t lastBest = 0;
  float lastBestHeuristic = first->total;
  bool outOfNodes = false;

  const unsigned short include = filter.getIncludeFlags(), exclude = filter.getExcludeFlags();
  while (!heap_.empty()) {
    const std::uint32_t best = pop();
    nodes_[best].flags = static_cast<std::uint8_t>((nodes_[best].flags & ~kOpen) | kClosed);
    const std::uint32_t polygon = nodes_[best].polygon;
    if (polygon == goal) {
      lastBest = best;
      break;
    }
    const std::uint32_t parentPolygon =
        nodes_[best].parent ? nodes_[nodes_[best].parent - 1].polygon : static_cast<std::uint32_t>(-1);
    const float areaCost = filter.getAreaCost(areas_[polygon]);
    for (std::uint32_t l = firstLink_[polygon]; l < firstLink_[polygon + 1]; ++l) {
      const Link& link = links_[l];
      const std::uint32_t next = link.neighbour;
      if (next == parentPolygon) continue;
      if (!(link.neighbourFlags & include) || (link.neighbourFlags & exclude)) continue;
      Node* n = node(next, link.side);
      if (!n) {
        outOfNodes = true;
        continue;
      }
      if (n->flags == 0) {
        dtVcopy(n->pos, link.mid);
        // A node's position never changes, so neither does its estimate.
        n->heuristic = next == goal ? 0.0f : dtVdist(n->pos, endPos) * kHeuristicScale;
      }
      const Node& from = nodes_[best];  // the list never grows past its first reserve: references hold
      float cost = from.cost + dtVdist(from.pos, n->pos) * areaCost;
      if (next == goal) cost += dtVdist(n->pos, endPos) * filter.getAreaCost(areas_[next]);
      const bool seen = n->flags & (kOpen | kClosed);
      // Same estimate on both sides: a cost no lower cannot make a lower total.
      if (seen && cost >= n->cost) continue;
      const float heuristic = n->heuristic;
      const float total = cost + heuristic;
      if (seen && total >= n->total) continue;
      n->parent = best + 1;
      n->flags = static_cast<std::uint8_t>(n->flags & ~kClosed);
      n->cost = cost;
      n->total = total;
      const auto index = static_cast<std::uint32_t>(n - nodes_.data());
      if (n->flags & kOpen) {
        bubbleUp(heapIndex_[index], {total, index});
      } else {
        n->flags |= kOpen;
        push(index);
      }
      if (heuristic < lastBestHeuristic) {
        lastBestHeuristic = heuristic;
        lastBest = index;
      }
    }
  }

  // The corridor from the start to the best node reached, cut to `maxPath`
  // from its start when longer.
  int length = 0;
  for (std::uint32_t n = lastBest + 1; n; n = nodes_[n - 1].parent) ++length;
  std::uint32_t n = lastBest + 1;
  for (int skip = length; skip > maxPath; --skip) n = nodes_[n - 1].parent;
  const int written = std::min(length, maxPath);
  for (int i = written - 1; i >= 0; --i, n = nodes_[n - 1].parent) path[i] = refs_[nodes_[n - 1].polygon];
  *pathCount = written;
  dtStatus status = DT_SUCCESS;
  if (length > maxPath) status |= DT_BUFFER_TOO_SMALL;
  if (nodes_[lastBest].polygon != goal) status |= DT_PARTIAL_RESULT;
  if (outOfNodes) status |= DT_OUT_OF_NODES;
  return status;
}

}  // namespace eng
