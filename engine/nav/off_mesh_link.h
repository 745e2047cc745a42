#pragma once
// A hand-placed connection the navigation mesh cannot find by itself (a jump
// down a ledge, a gap, a ladder), baked with the mesh (engine/nav/nav_mesh.h).
// Its ends are the positions of the `start` and `end` objects at bake time;
// each end joins the mesh within twice the agent radius of it. A path may use
// it from start to end, and back when `bidirectional`. `area` is an area name
// or its number as text, as for NavMeshSource.
#include <string>

#include "engine/data/fields.h"
#include "engine/scene/component.h"

namespace eng {

class OffMeshLink : public Component {
 public:
  ObjectRef start;
  ObjectRef end;
  bool bidirectional = true;
  std::string area = "Jump";

  void fields(FieldVisitor& v) override {
    v("start", start);
    v("end", end);
    v("bidirectional", bidirectional);
    v("area", area);
  }
};

}  // namespace eng
