#include "engine/render/visibility_grid.h"

#include <cmath>

#include "engine/math/matrix.h"

namespace eng {

Frustum frustumOf(const Matrix4x4& m) {
  auto row = [&m](int r) { return Vector4{m(r, 0), m(r, 1), m(r, 2), m(r, 3)}; };
  const Vector4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
  return {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
}

Containment boxInFrustum(const Frustum& f, const Bounds& b) {
  Containment result = Containment::Inside;
  for (const Vector4& p : f) {
    const float reach = std::fabs(p.x) * b.extents.x + std::fabs(p.y) * b.extents.y + std::fabs(p.z) * b.extents.z;
    const float d = p.x * b.center.x + p.y * b.center.y + p.z * b.center.z + p.w;
    if (d + reach < 0) return Containment::Outside;
    if (d - reach < 0) result = Containment::Partly;
  }
  return result;
}

void VisibilityGrid::clear() {
  // Members may be gone already: their places are not touched (whoever
  // places them again resets them first).
  cells_.clear();
  cellIndex_.clear();
  count_ = 0;
}

std::uint64_t VisibilityGrid::cellKey(const Bounds& b) {
  const auto cx = static_cast<std::int32_t>(std::floor(b.center.x / kCellSize));
  const auto cz = static_cast<std::int32_t>(std::floor(b.center.z / kCellSize));
  return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(cx)) << 32) | static_cast<std::uint32_t>(cz);
}

std::uint32_t VisibilityGrid::cellFor(std::uint64_t key) {
  auto [it, added] = cellIndex_.try_emplace(key, static_cast<std::uint32_t>(cells_.size()));
  if (added) cells_.emplace_back().key = key;
  return it->second;
}

void VisibilityGrid::place(MeshRenderer& r, Place& where, const Bounds& bounds) {
  // Most moves stay in their cell: that is known without the index.
  const std::uint64_t key = cellKey(bounds);
  const std::uint32_t target =
      where.cell != kNowhere && cells_[where.cell].key == key ? where.cell : cellFor(key);
  if (where.cell == target) {
    Cell& cell = cells_[target];
    cell.members[where.slot].bounds = bounds;
    // Moved within its cell: the box grows to hold it (a box too large only
    // costs tests; it is made tight again after the next removal).
    cell.box.encapsulate(bounds);
    return;
  }
  if (where.cell != kNowhere) remove(where);
  Cell& cell = cells_[target];
  where.cell = target;
  where.slot = static_cast<std::uint32_t>(cell.members.size());
  cell.members.push_back({&r, &where, bounds});
  if (cell.members.size() == 1) {
    cell.box = bounds;
  } else if (!cell.stale) {
    cell.box.encapsulate(bounds);
  }
  ++count_;
}

void VisibilityGrid::remove(Place& where) {
  if (where.cell == kNowhere) return;
  Cell& cell = cells_[where.cell];
  cell.members[where.slot] = cell.members.back();
  cell.members[where.slot].where->slot = where.slot;
  cell.members.pop_back();
  cell.stale = true;
  where.cell = kNowhere;
  --count_;
}

void VisibilityGrid::refit(Cell& cell) {
  cell.stale = false;
  if (cell.members.empty()) return;
  cell.box = cell.members.front().bounds;
  for (const Member& m : cell.members) cell.box.encapsulate(m.bounds);
}

}  // namespace eng
