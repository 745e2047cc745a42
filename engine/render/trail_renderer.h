#pragma once
// TrailRenderer: a fading strip behind a moving object (a ski board's track).
//
// Each frame the render service calls step(): while emitting, on an active
// object, with the renderer enabled, the object's world position is added as
// a new point once it has moved minVertexDistance metres from the newest
// point; points older than `time` seconds (scaled game time) are dropped
// whether or not the trail emits. Points run oldest first; width and colour
// run from the start values at the newest point to the end values at the
// oldest one.
#include <deque>

#include "engine/math/color.h"
#include "engine/render/renderer.h"

namespace eng {

struct TrailPoint {
  Vector3 position;  // world
  double time;       // scaled game seconds when it was added
};

class TrailRenderer : public Renderer {
 public:
  float time = 5;
  float startWidth = 0.2f;
  float endWidth = 0.0f;
  Color startColor = Color::white();
  Color endColor{1, 1, 1, 0};
  float minVertexDistance = 0.1f;
  bool emitting = true;

  const std::deque<TrailPoint>& points() const { return points_; }
  void clear() { points_.clear(); }
  // The per-frame update (header comment); `now` is the scene's scaled time.
  void step(double now);

  Bounds worldBounds() const override;
  bool hasContent() const override { return points_.size() >= 2; }
  void fields(FieldVisitor& v) override;

 private:
  std::deque<TrailPoint> points_;
};

}  // namespace eng
