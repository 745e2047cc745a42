#pragma once
// LineRenderer: a strip through a list of points (aim lines, walk paths).
//
// Points are world positions when useWorldSpace is set, else positions in the
// object's local frame. Width (metres) and colour run linearly from the
// first point's start values to the last point's end values.
#include <vector>

#include "engine/math/color.h"
#include "engine/render/renderer.h"

namespace eng {

class LineRenderer : public Renderer {
 public:
  std::vector<Vector3> positions;
  bool useWorldSpace = true;
  float startWidth = 0.1f;
  float endWidth = 0.1f;
  Color startColor = Color::white();
  Color endColor = Color::white();

  int positionCount() const { return static_cast<int>(positions.size()); }
  // Grows with copies of the last point (or the origin), or cuts the list.
  void setPositionCount(int count);
  // Out-of-range indices are ignored.
  void setPosition(int index, const Vector3& p);
  Vector3 getPosition(int index) const;
  std::vector<Vector3> worldPositions() const;

  Bounds worldBounds() const override;
  bool hasContent() const override { return positions.size() >= 2; }
  void fields(FieldVisitor& v) override;
};

}  // namespace eng
