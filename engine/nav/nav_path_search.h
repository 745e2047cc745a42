#pragma once
// Engine-internal: the polygon search behind NavMesh::calculatePath.
//
// It walks the graph of a loaded Detour mesh exactly as Detour's findPath
// does (the same portal midpoints, costs, heuristic, node limit, parent and
// tile-side rules and order of ties), so for the same mesh and ends it
// returns the same polygons. What differs is the bookkeeping: the polygons'
// links, flags, areas and portal midpoints are laid out in flat arrays once
// per mesh (build()), a search node is found by polygon number instead of a
// hash chain, and the open list keeps each node's place so that a cheaper
// route to an open node costs no search of the list. Long walks across the
// grounds visit thousands of polygons, and this bookkeeping was most of their
// time.
//
// Not thread-safe (one search at a time, like the query it stands beside).
#include <DetourNavMesh.h>

#include <cstdint>
#include <vector>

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
  struct Slot {
    std::uint32_t stamp;  // the search that made the node; an older stamp means none yet
    std::uint32_t node;
  };

  int polygonNumber(dtPolyRef ref) const;
  inline Node* node(std::uint32_t polygon, std::uint8_t side);
  void push(std::uint32_t n);
  std::uint32_t pop();
  void bubbleUp(std::uint32_t i, HeapEntry entry);
  void trickleDown(std::uint32_t i, HeapEntry entry);

  const dtNavMesh* mesh_ = nullptr;
  // Per polygon (tiles in slot order, polygons in tile order).
  std::vector<std::uint32_t> tileFirstPolygon_;  // per tile slot
  std::vector<dtPolyRef> refs_;
  std::vector<std::uint8_t> areas_;
  std::vector<std::uint32_t> firstLink_;  // polygon p's links: [firstLink_[p], firstLink_[p + 1])
  std::vector<Link> links_;

  // The search: nodes in creation order, found by (polygon, side) through a
  // slot stamped with the search that made it.
  int maxNodes_;
  std::vector<Node> nodes_;
  std::vector<HeapEntry> heap_;
  std::vector<std::uint32_t> heapIndex_;  // per node: its place in heap_ while open
  std::vector<Slot> slots_;
  std::uint32_t stamp_ = 0;
};

}  // namespace eng
