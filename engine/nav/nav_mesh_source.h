#pragma once
// Marks an object's geometry as input of the navigation mesh bake
// (engine/nav/nav_mesh.h). Read only when the mesh is baked.
//
// Shapes, in the object's own space (then placed by its world transform):
//   "box"    a solid box of `size` around `center`. Its top is a walking
//            surface (when flat enough); its inside is solid, so a closed box
//            never leaves a walkable hollow under its top.
//   "plane"  a flat rectangle of size.x by size.z around `center`, walkable on
//            its +y side.
//   "mesh"   triangles `indices` (three per triangle) into `vertices`. A
//            triangle is walkable on the side from which its corners run
//            clockwise (the renderer's front face).
// `area` is an area name ("Walkable", "Jump", "Water", ...) or its number as
// text ("3"). A source that is not `walkable`, or whose area is
// "Not Walkable", is an obstacle: nothing on or under its footprint (within
// the climb height of its surfaces) is walkable, and the mesh keeps the agent
// radius away from it.
#include <string>
#include <vector>

#include "engine/data/fields.h"
#include "engine/scene/component.h"

namespace eng {

class NavMeshSource : public Component {
 public:
  std::string shape = "box";
  Vector3 size{1, 1, 1};  // metres, before the object's scale
  Vector3 center{0, 0, 0};
  std::vector<Vector3> vertices;
  std::vector<int> indices;
  std::string area = "Walkable";
  bool walkable = true;

  void fields(FieldVisitor& v) override {
    v("shape", shape);
    v("size", size);
    v("center", center);
    v("vertices", vertices);
    v("indices", indices);
    v("area", area);
    v("walkable", walkable);
  }
};

}  // namespace eng
