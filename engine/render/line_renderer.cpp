/*
 * Edits a list of points and derives world positions and bounds from it. Both are computed anew on
 * each call, so direct changes to the public fields need no notification.
 */
#include "engine/render/line_renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/object.h"

namespace eng {

void LineRenderer::setPositionCount(int count) {
  // Negative counts become 0 before the cast; converted directly, -1 would turn into an enormous
  // unsigned size.
  const std::size_t n = static_cast<std::size_t>(std::max(count, 0));
  positions.resize(n, positions.empty() ? Vector3::zero() : positions.back());
}

void LineRenderer::setPosition(int index, const Vector3& p) {
  if (index >= 0 && index < positionCount()) positions[index] = p;
}

Vector3 LineRenderer::getPosition(int index) const {
  return index >= 0 && index < positionCount() ? positions[index] : Vector3::zero();
}

std::vector<Vector3> LineRenderer::worldPositions() const {
  if (useWorldSpace) return positions;
  std::vector<Vector3> out;
  out.reserve(positions.size());
  const Matrix4x4 m = transform().localToWorldMatrix();
  for (const Vector3& p : positions) out.push_back(m.multiplyPoint3x4(p));
  return out;
}

Bounds LineRenderer::worldBounds() const {
  const std::vector<Vector3> points = worldPositions();
  if (points.empty()) return {};
  Bounds b{points[0], Vector3::zero()};
  for (const Vector3& p : points) b.encapsulate(p);
  // Pads by half the wider end on every axis, since the strip may face any way: widths 0.1 and 0.4
  // add 0.2. Absolute values keep a negative width from shrinking the box.
  b.extents += Vector3::one() * (std::fmax(std::fabs(startWidth), std::fabs(endWidth)) * 0.5f);
  return b;
}

void LineRenderer::fields(FieldVisitor& v) {
  Renderer::fields(v);
  v("positions", positions);
  v("useWorldSpace", useWorldSpace);
  v("startWidth", startWidth);
  v("endWidth", endWidth);
  v("startColor", startColor);
  v("endColor", endColor);
}

}  // namespace eng
