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

// The door from `fromPoly` into `to`: their shared edge (clamped to the part
// two tiles share), or the end of an off-mesh link as both sides. The
// arithmetic is Detour's, so that the points match to the bit.
bool portalPoints(const dtMeshTile& fromTile, const dtPoly& fromPoly, dtPolyRef from, const dtMeshTile& toTile,
                  const dtPoly& toPoly, dtPolyRef to, float* left, float* right) {
  const dtLink* link = linkTo(fromTile, fromPoly, to);
  if (!link) return false;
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
  return true;
}

// What Detour's corner funnel does with a corner: one equal to the last
// (within dtVequal) is not added; returns false once the list is full or the
// end was added, with the status to return.
bool appendCorner(const float* at, bool end, float* corners, int& count, int maxCorners, dtStatus& status) {
  if (count > 0 && dtVequal(&corners[(count - 1) * 3], at)) return true;
  dtVcopy(&corners[count * 3], at);
  if (++count >= maxCorners) {
    status = DT_SUCCESS | DT_BUFFER_TOO_SMALL;
    return false;
  }
  if (end) {
    status = DT_SUCCESS;
    return false;
  }
  return true;
}

}  // namespace

NavPathSearch::NavPathSearch(int maxNodes) : maxNodes_(maxNodes) {
  nodes_.resize(static_cast<std::size_t>(maxNodes));
  heapIndex_.resize(static_cast<std::size_t>(maxNodes));
  heap_.assign(static_cast<std::size_t>(maxNodes) + kHeapArity, kNoEntry);
}

void NavPathSearch::clear() {
  mesh_ = nullptr;
  tileFirstPolygon_.clear();
  refs_.clear();
  areas_.clear();
  firstLink_.clear();
  links_.clear();
  portals_.clear();
  slots_.clear();
  polygonCount_ = 0;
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
      Portal portal{};
      if (!portalPoints(*tile, *poly, refs_[g], *toTile, *toPoly, l.ref, portal.left, portal.right)) continue;
      for (int k = 0; k < 3; ++k) link.mid[k] = (portal.left[k] + portal.right[k]) * 0.5f;
      links_.push_back(link);
      portals_.push_back(portal);
    }
  }
  firstLink_.push_back(static_cast<std::uint32_t>(links_.size()));
  polygonCount_ = refs_.size();
  slots_.assign(polygonCount_ * kSidesPerPolygon, Slot{0, 0});
  stamp_ = 0;
}

int NavPathSearch::polygonNumber(dtPolyRef ref) const {
  if (!mesh_ || !mesh_->isValidPolyRef(ref)) return -1;
  unsigned salt = 0, tile = 0, poly = 0;
  mesh_->decodePolyId(ref, salt, tile, poly);
  return static_cast<int>(tileFirstPolygon_[tile] + poly);
}

inline NavPathSearch::Slot& NavPathSearch::slot(std::uint32_t polygon, std::uint8_t side) {
  // Side-major: most searches use side 0 only, and its slots lie together.
  return slots_[static_cast<std::size_t>(side) * polygonCount_ + polygon];
}

inline std::uint32_t NavPathSearch::addNode(Slot& slot, std::uint32_t polygon, std::uint8_t side) {
  const std::uint32_t index = nodeCount_++;
  slot = {stamp_, index};
  Node& n = nodes_[index];
  n.cost = 0;
  n.parent = 0;
  n.polygon = polygon;
  n.side = side;
  n.flags = 0;
  return index;
}

// The open list: a heap of four children a node, so that taking the cheapest
// node walks half as many levels as a binary heap. The places past the last
// entry hold an endless total (kNoEntry), so that every parent has four
// children to compare and the choice among them needs no branch.
inline void NavPathSearch::bubbleUp(std::uint32_t i, HeapEntry entry) {
  while (i > 0) {
    const std::uint32_t parent = (i - 1) / kHeapArity;
    if (!(heap_[parent].total > entry.total)) break;
    heap_[i] = heap_[parent];
    heapIndex_[heap_[i].node] = i;
    i = parent;
  }
  heap_[i] = entry;
  heapIndex_[entry.node] = i;
}

void NavPathSearch::trickleDown(std::uint32_t i, HeapEntry entry) {
  for (;;) {
    const std::uint32_t first = i * kHeapArity + 1;
    if (first >= heapSize_) break;
    const HeapEntry* c = &heap_[first];
    // Index arithmetic rather than choices: which child is least is a coin
    // toss to the branch predictor.
    const auto a = static_cast<std::uint32_t>(c[1].total < c[0].total);
    const auto b = 2 + static_cast<std::uint32_t>(c[3].total < c[2].total);
    const std::uint32_t least = first + a + (b - a) * static_cast<std::uint32_t>(c[b].total < c[a].total);
    if (!(heap_[least].total < entry.total)) break;
    heap_[i] = heap_[least];
    heapIndex_[heap_[i].node] = i;
    i = least;
  }
  heap_[i] = entry;
  heapIndex_[entry.node] = i;
}

inline void NavPathSearch::push(std::uint32_t n) { bubbleUp(heapSize_++, {nodes_[n].total, n}); }

inline std::uint32_t NavPathSearch::pop() {
  const std::uint32_t top = heap_[0].node;
  const HeapEntry last = heap_[--heapSize_];
  heap_[heapSize_] = kNoEntry;
  if (heapSize_ > 0) trickleDown(0, last);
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
  nodeCount_ = 0;
  std::fill_n(heap_.begin(), heapSize_, kNoEntry);  // what the last search left open
  heapSize_ = 0;

  Node& first = nodes_[addNode(slot(static_cast<std::uint32_t>(start), 0), static_cast<std::uint32_t>(start), 0)];
  dtVcopy(first.pos, startPos);
  first.heuristic = first.total = dtVdist(startPos, endPos) * kHeuristicScale;
  first.flags = kOpen;
  push(0);
  std::uint32_t lastBest = 0;
  float lastBestHeuristic = first.total;
  bool outOfNodes = false;

  const unsigned short include = filter.getIncludeFlags(), exclude = filter.getExcludeFlags();
  const float goalAreaCost = filter.getAreaCost(areas_[goal]);
  while (heapSize_ > 0) {
    const std::uint32_t best = pop();
    Node& current = nodes_[best];
    current.flags = static_cast<std::uint8_t>((current.flags & ~kOpen) | kClosed);
    const std::uint32_t polygon = current.polygon;
    if (polygon == goal) {
      lastBest = best;
      break;
    }
    const std::uint32_t parentPolygon =
        current.parent ? nodes_[current.parent - 1].polygon : static_cast<std::uint32_t>(-1);
    const float areaCost = filter.getAreaCost(areas_[polygon]);
    // Copied out: the node list is sized once, so references hold, but the
    // writes to other nodes below would make the compiler read these again.
    const float fromCost = current.cost;
    const float fromPos[3] = {current.pos[0], current.pos[1], current.pos[2]};
    for (std::uint32_t l = firstLink_[polygon]; l < firstLink_[polygon + 1]; ++l) {
      const Link& link = links_[l];
      const std::uint32_t next = link.neighbour;
      if (next == parentPolygon) continue;
      if (!(link.neighbourFlags & include) || (link.neighbourFlags & exclude)) continue;
      Slot& found = slot(next, link.side);
      std::uint32_t index;
      if (found.stamp != stamp_) {
        // First reached: a new open node. Its position is this portal's for
        // good, and so is its estimate.
        if (static_cast<int>(nodeCount_) >= maxNodes_) {
          outOfNodes = true;
          continue;
        }
        index = addNode(found, next, link.side);
        Node& n = nodes_[index];
        dtVcopy(n.pos, link.mid);
        n.heuristic = next == goal ? 0.0f : dtVdist(n.pos, endPos) * kHeuristicScale;
        float cost = fromCost + dtVdist(fromPos, n.pos) * areaCost;
        if (next == goal) cost += dtVdist(n.pos, endPos) * goalAreaCost;
        n.cost = cost;
        n.total = cost + n.heuristic;
        n.parent = best + 1;
        n.flags = kOpen;
        push(index);
      } else {
        // Reached before (open or closed): taken only by a cheaper route.
        index = found.node;
        Node& n = nodes_[index];
        float cost = fromCost + dtVdist(fromPos, n.pos) * areaCost;
        if (next == goal) cost += dtVdist(n.pos, endPos) * goalAreaCost;
        // Same estimate on both sides: a cost no lower cannot make a lower total.
        if (cost >= n.cost) continue;
        const float total = cost + n.heuristic;
        if (total >= n.total) continue;
        n.parent = best + 1;
        n.cost = cost;
        n.total = total;
        if (n.flags & kOpen) {
          bubbleUp(heapIndex_[index], {total, index});
        } else {
          n.flags = kOpen;
          push(index);
        }
      }
      if (nodes_[index].heuristic < lastBestHeuristic) {
        lastBestHeuristic = nodes_[index].heuristic;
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

const NavPathSearch::Portal* NavPathSearch::portal(int from, int to) const {
  if (from < 0 || to < 0) return nullptr;
  for (std::uint32_t l = firstLink_[static_cast<std::size_t>(from)]; l < firstLink_[static_cast<std::size_t>(from) + 1];
       ++l)
    if (links_[l].neighbour == static_cast<std::uint32_t>(to)) return &portals_[l];
  return nullptr;
}

dtStatus NavPathSearch::findStraightPath(const dtNavMeshQuery& query, const float* startPos, const float* endPos,
                                         const dtPolyRef* path, int pathSize, float* corners, int* cornerCount,
                                         int maxCorners) {
  *cornerCount = 0;
  if (!startPos || !endPos || !path || pathSize <= 0 || !corners || maxCorners <= 0)
    return DT_FAILURE | DT_INVALID_PARAM;
  float start[3], end[3];
  if (dtStatusFailed(query.closestPointOnPolyBoundary(path[0], startPos, start)) ||
      dtStatusFailed(query.closestPointOnPolyBoundary(path[pathSize - 1], endPos, end)))
    return DT_FAILURE | DT_INVALID_PARAM;
  // The funnel goes back to its apex after each turn: number the corridor once.
  corridor_.resize(static_cast<std::size_t>(pathSize));
  for (int i = 0; i < pathSize; ++i) corridor_[static_cast<std::size_t>(i)] = polygonNumber(path[i]);
  int& count = *cornerCount;
  dtStatus status = DT_IN_PROGRESS;
  if (!appendCorner(start, false, corners, count, maxCorners, status)) return status;

  // The funnel: an apex and the left and right sides of the doors seen from
  // it; a door crossing a side turns the path at that side's corner, which
  // becomes the apex, and the walk goes on from the door after it.
  if (pathSize > 1) {
    float apex[3], funnelLeft[3], funnelRight[3];
    dtVcopy(apex, start);
    dtVcopy(funnelLeft, apex);
    dtVcopy(funnelRight, apex);
    int leftIndex = 0, rightIndex = 0;
    bool leftIsEnd = false, rightIsEnd = false;
    // The path turns at a side's corner: it becomes the apex and a corner of
    // the path, and the walk starts again from that side's door.
    auto turnAt = [&](const float* side, int sideIndex, bool sideIsEnd, int& door) {
      dtVcopy(apex, side);
      if (!appendCorner(apex, sideIsEnd, corners, count, maxCorners, status)) return false;
      dtVcopy(funnelLeft, apex);
      dtVcopy(funnelRight, apex);
      leftIndex = rightIndex = door = sideIndex;
      return true;
    };
    for (int i = 0; i < pathSize; ++i) {
      const float *left = end, *right = end;
      if (i + 1 < pathSize) {
        const Portal* door = portal(corridor_[static_cast<std::size_t>(i)], corridor_[static_cast<std::size_t>(i) + 1]);
        if (!door) {
          // A corridor past a polygon that is gone: end at the last one.
          if (dtStatusFailed(query.closestPointOnPolyBoundary(path[i], endPos, end)))
            return DT_FAILURE | DT_INVALID_PARAM;
          appendCorner(end, false, corners, count, maxCorners, status);
          return DT_SUCCESS | DT_PARTIAL_RESULT | (count >= maxCorners ? DT_BUFFER_TOO_SMALL : 0);
        }
        left = door->left;
        right = door->right;
        // Starting right on the first door: take the next.
        float t = 0;
        if (i == 0 && dtDistancePtSegSqr2D(apex, left, right, t) < dtSqr(0.001f)) continue;
      }
      const bool doorIsEnd = i + 1 >= pathSize;
      if (dtTriArea2D(apex, funnelRight, right) <= 0.0f) {
        if (dtVequal(apex, funnelRight) || dtTriArea2D(apex, funnelLeft, right) > 0.0f) {
          dtVcopy(funnelRight, right);
          rightIsEnd = doorIsEnd;
          rightIndex = i;
        } else {
          if (!turnAt(funnelLeft, leftIndex, leftIsEnd, i)) return status;
          continue;
        }
      }
      if (dtTriArea2D(apex, funnelLeft, left) >= 0.0f) {
        if (dtVequal(apex, funnelLeft) || dtTriArea2D(apex, funnelRight, left) < 0.0f) {
          dtVcopy(funnelLeft, left);
          leftIsEnd = doorIsEnd;
          leftIndex = i;
        } else {
          if (!turnAt(funnelRight, rightIndex, rightIsEnd, i)) return status;
          continue;
        }
      }
    }
  }
  appendCorner(end, true, corners, count, maxCorners, status);
  return DT_SUCCESS | (count >= maxCorners ? DT_BUFFER_TOO_SMALL : 0);
}

}  // namespace eng
