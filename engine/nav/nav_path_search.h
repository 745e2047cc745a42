#pragma once
// Engine-internal: the polygon search behind NavMesh::calculatePath.
//
// It walks the graph of a loaded Detour mesh exactly as Detour's findPath does
// (the same portal midpoints, costs, heuristic, node limit, parent and
// tile-side rules and order of neighbours), so for the same mesh and ends it
// returns the same polygons. What differs is the bookkeeping: the polygons'
// links, flags, areas and doors (each link's two sides and their midpoint) are
// laid out in flat arrays once per mesh (build()), a search node is found by
// polygon number instead of a hash chain, and the open list is a four-way heap
// that keeps each node's place, so that a cheaper route to an open node costs
// no search of the list and taking the cheapest node walks half the levels.
// Long walks across the grounds visit thousands of polygons, and this
// bookkeeping was most of their time. One difference can show: of two open
// nodes whose estimated totals are equal to the last bit, the four-way heap may
// take either first where Detour's binary heap takes the one its layout puts
// first; the routes such a tie chooses between are equally long by the search's
// measure.
//
// Not thread-safe (one search at a time, like the query it stands beside).
#include <DetourNavMesh.h>

#include <cstdint>
#include <limits>
#include <vector>

class dtNavMeshQuery;
class dtQueryFilter;

namespace eng {

class NavPathSearch {
 public:
  // Polygons a search may hold at once; beyond this the search stops
  // widening and reports what it reached (out of nodes, a partial path).
  explicit NavPathSearch(int maxNodes);

  // Lays out the graph of `mesh`; call after every (re)load of its tiles.
  void build(const dtNavMesh& mesh);
  void clear();

  // dtNavMeshQuery::findPath's contract: refs of the mesh given to build(),
  // the polygon corridor into `path` (at most `maxPath`), the Detour status
  // (DT_PARTIAL_RESULT when `end` was not reached, DT_OUT_OF_NODES,
  // DT_BUFFER_TOO_SMALL).
  dtStatus findPath(dtPolyRef start, dtPolyRef end, const float* startPos, const float* endPos,
                    const dtQueryFilter& filter, dtPolyRef* path, int* pathCount, int maxPath);

  // dtNavMeshQuery::findStraightPath's contract without options (no corners
  // added at area or polygon crossings, no corner flags or refs): the corners
  // of the corridor `path` from `startPos` to `endPos` into `corners` (x, y, z
  // each, at most `maxCorners`), the same points to the bit. `query` is one
  // on the mesh given to build(), for the ends' nearest boundary points.
  dtStatus findStraightPath(const dtNavMeshQuery& query, const float* startPos, const float* endPos,
                            const dtPolyRef* path, int pathSize, float* corners, int* cornerCount,
                            int maxCorners);

 private:
  struct Link {
    std::uint32_t neighbour;         // polygon number
    std::uint16_t neighbourFlags;    // its polygon flags, read by the filter
    std::uint8_t side;               // which tile side the link crosses (0: none), a search state of its own
    float mid[3];             // the portal's midpoint, where a route enters `neighbour`
  };
  struct Node {
    float pos[3];
    float cost, total;
    float heuristic;  // the weighted straight line to the end (0 for the end's polygon)
    std::uint32_t parent;  // node number + 1; 0 for the start
    std::uint32_t polygon;
    std::uint8_t side;
    std::uint8_t flags;
  };

  struct HeapEntry {
    float total;  // the node's, kept here so that ordering the heap reads only the heap
    std::uint32_t node;
  };
  static constexpr std::uint32_t kHeapArity = 4;
  static constexpr HeapEntry kNoEntry{std::numeric_limits<float>::infinity(), 0};
  struct Slot {
    std::uint32_t stamp;  // the search that made the node; an older stamp means none yet
    std::uint32_t node;
  };

  // The two sides of a door between polygons, as a walker in the first sees
  // them.
  struct Portal {
    float left[3], right[3];
  };

  int polygonNumber(dtPolyRef ref) const;
  // The door from polygon `from` into `to` through the first link between
  // them, or nullptr when either is gone (-1) or they are not linked.
  const Portal* portal(int from, int to) const;
  inline Slot& slot(std::uint32_t polygon, std::uint8_t side);
  // A node of the current search for `polygon` entered across `side`,
  // recorded in `slot`; its position, costs and flags are the caller's.
  inline std::uint32_t addNode(Slot& slot, std::uint32_t polygon, std::uint8_t side);
  inline void push(std::uint32_t n);
  inline std::uint32_t pop();
  inline void bubbleUp(std::uint32_t i, HeapEntry entry);
  void trickleDown(std::uint32_t i, HeapEntry entry);

  const dtNavMesh* mesh_ = nullptr;
  // Per polygon (tiles in slot order, polygons in tile order).
  std::vector<std::uint32_t> tileFirstPolygon_;  // per tile slot
  std::vector<dtPolyRef> refs_;
  std::vector<std::uint8_t> areas_;
  std::vector<std::uint32_t> firstLink_;  // polygon p's links: [firstLink_[p], firstLink_[p + 1])
  std::vector<Link> links_;
  std::vector<Portal> portals_;  // per link

  // The search: nodes in creation order, found by (polygon, side) through a
  // slot stamped with the search that made it.
  int maxNodes_;
  std::vector<Node> nodes_;  // maxNodes_ of them, the first nodeCount_ in use
  std::uint32_t nodeCount_ = 0;
  std::vector<HeapEntry> heap_;  // heapSize_ entries, then kNoEntry to the end
  std::uint32_t heapSize_ = 0;
  std::vector<std::uint32_t> heapIndex_;  // per node: its place in heap_ while open
  std::vector<Slot> slots_;
  std::size_t polygonCount_ = 0;
  std::uint32_t stamp_ = 0;
  std::vector<int> corridor_;  // the corner funnel's corridor as polygon numbers
};

}  // namespace eng
