/*
 * Keeps a queue of timed world positions, which step feeds at the back and trims at the front.
 */
#include "engine/render/trail_renderer.h"

#include <cmath>

#include "engine/scene/object.h"

namespace eng {

// Trimming stops at the first point young enough, which relies on now never going backwards
// between calls.
void TrailRenderer::step(double now) {
  while (!points_.empty() && now - points_.front().time > static_cast<double>(time)) points_.pop_front();
  if (!emitting || !drawable()) return;
  const Vector3 here = transform().position();
  if (points_.empty() || Vector3::distance(points_.back().position, here) >= minVertexDistance)
    points_.push_back({here, now});
}

Bounds TrailRenderer::worldBounds() const {
  if (points_.empty()) return {};
  Bounds b{points_.front().position, Vector3::zero()};
  for (const TrailPoint& p : points_) b.encapsulate(p.position);
  // Half the wider end on every side; fabs keeps a negative width from shrinking the box.
  b.extents += Vector3::one() * (std::fmax(std::fabs(startWidth), std::fabs(endWidth)) * 0.5f);
  return b;
}

// Only the settings are visited; points_ is left out.
void TrailRenderer::fields(FieldVisitor& v) {
  Renderer::fields(v);
  v("time", time);
  v("startWidth", startWidth);
  v("endWidth", endWidth);
  v("startColor", startColor);
  v("endColor", endColor);
  v("minVertexDistance", minVertexDistance);
  v("emitting", emitting);
}

}  // namespace eng
