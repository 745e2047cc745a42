#pragma once
// Engine-internal to the render service: a grid over the world bounds of
// mesh renderers, so that the visibility pass tests whole cells against a
// camera's view and only the renderers of cells the view cuts one by one.
//
// Cells are kCellSize metres square on the ground (x, z) and unbounded in
// height; a renderer sits in the cell of its bounds' centre and the cell's
// box grows to hold it, so a long wall or the ground plane is culled by its
// own extent. Insert, move and remove take constant time (a member keeps its
// cell and place); a cell's box is made again, lazily, after a removal.
#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/math/bounds.h"
#include "engine/math/vector.h"

namespace eng {

class MeshRenderer;

// Frustum planes (a, b, c, d) with ax + by + cz + d >= 0 inside.
using Frustum = std::array<Vector4, 6>;
// From the rows of a view-projection matrix whose clip volume is -w..w on each axis.
Frustum frustumOf(const class Matrix4x4& viewProjection);
enum class Containment { Outside, Partly, Inside };
Containment boxInFrustum(const Frustum& f, const Bounds& b);

class VisibilityGrid {
 public:
  static constexpr float kCellSize = 32;  // metres

  struct Place {
    std::uint32_t cell = kNowhere;
    std::uint32_t slot = 0;
  };
  static constexpr std::uint32_t kNowhere = 0xFFFFFFFFu;

  void clear();
  // Puts the renderer in (or moves it to) the cell of `bounds`.
  void place(MeshRenderer& r, Place& where, const Bounds& bounds);
  void remove(Place& where);
  const Bounds& boundsOf(const Place& where) const { return cells_[where.cell].members[where.slot].bounds; }
  std::size_t size() const { return count_; }

  // Calls visit(renderer) for every member whose bounds may be in the view.
  template <class Visit>
  void query(const Frustum& f, Visit&& visit) {
    for (Cell& cell : cells_) {
      if (cell.members.empty()) continue;
      if (cell.stale) refit(cell);
      const Containment c = boxInFrustum(f, cell.box);
      if (c == Containment::Outside) continue;
      for (const Member& m : cell.members)
        if (c == Containment::Inside || boxInFrustum(f, m.bounds) != Containment::Outside) visit(*m.renderer);
    }
  }

 private:
  struct Member {
    MeshRenderer* renderer;
    Place* where;
    Bounds bounds;
  };
  struct Cell {
    std::vector<Member> members;
    Bounds box;
    std::uint64_t key = 0;  // its column and row on the ground
    bool stale = false;
  };
  static std::uint64_t cellKey(const Bounds& b);
  std::uint32_t cellFor(std::uint64_t key);
  static void refit(Cell& cell);

  std::vector<Cell> cells_;
  std::unordered_map<std::uint64_t, std::uint32_t> cellIndex_;
  std::size_t count_ = 0;
};

}  // namespace eng
