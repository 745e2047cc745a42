#pragma once
// Meshes: triangle lists that renderers draw, shared by name.
//
// Units and frames: vertex positions in metres in the mesh's own frame (the
// object's local frame when drawn), normals unit length, uvs in 0..1 with
// (0, 0) the texture's lower-left corner. Three indices per triangle; a
// triangle's front face is the side its normal cross(b - a, c - a) points to,
// which on screen (x right, y up) winds clockwise. Bone weights, when
// present, hold one entry per vertex (up to four bones each, weights summing
// to 1); blend shapes are known by name and index only (the weights live on
// the skinned renderer).
//
// Library: MeshLibrary::get(name) returns the built-in primitive of that name
// or the mesh data file assets/meshes/<name>.json, read once and then shared.
// Built-ins, centred on the origin:
//   "Cube"      1 x 1 x 1 box
//   "Sphere"    radius 0.5
//   "Capsule"   radius 0.5, 2 tall along y
//   "Cylinder"  radius 0.5, 2 tall along y, capped
//   "Plane"     10 x 10 in x-z, facing +y
//   "Quad"      1 x 1 in x-y, facing -z (towards a camera looking along +z)
// A missing or corrupt file gives an empty mesh of that name and one log line
// per name. The empty name means "no mesh" (nullptr, no log).
//
// Mesh data file: {"vertices": [[x,y,z],...], "triangles": [i,...],
//   "normals": [...], "uvs": [[u,v],...], "boneWeights": [{"bones": [4 ints],
//   "weights": [4 floats]}], "blendShapes": ["name", ...]}; only vertices and
// triangles are required. Missing normals are computed; a channel whose
// length differs from the vertex count is dropped with a log line; triangles
// that are not whole or index outside the vertices make the mesh empty.
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/data/fields.h"
#include "engine/math/bounds.h"
#include "engine/math/matrix.h"
#include "engine/math/vector.h"

namespace eng {

struct BoneWeight {
  std::array<int, 4> bones{0, 0, 0, 0};  // indices into the renderer's bone list
  std::array<float, 4> weights{0, 0, 0, 0};

  void fields(FieldVisitor& v) {
    v("bones", bones);
    v("weights", weights);
  }
};

class Mesh {
 public:
  std::string name;
  std::vector<Vector3> vertices;
  std::vector<Vector3> normals;  // empty or one per vertex
  std::vector<Vector2> uvs;      // empty or one per vertex
  std::vector<int> triangles;    // three indices per triangle
  std::vector<BoneWeight> boneWeights;  // empty or one per vertex
  std::vector<std::string> blendShapeNames;

  bool empty() const { return vertices.empty() || triangles.empty(); }
  std::size_t triangleCount() const { return triangles.size() / 3; }
  int blendShapeCount() const { return static_cast<int>(blendShapeNames.size()); }
  // -1 when the mesh has no shape of that name.
  int blendShapeIndex(std::string_view shapeName) const;

  // Bounds of the vertices in the mesh frame; call recalculateBounds after
  // moving vertices.
  const Bounds& bounds() const { return bounds_; }
  void recalculateBounds();
  // Smooth normals: area-weighted average of the faces around each vertex.
  void recalculateNormals();

  // The data file layout (header comment).
  void fields(FieldVisitor& v) {
    v("vertices", vertices);
    v("normals", normals);
    v("uvs", uvs);
    v("triangles", triangles);
    v("boneWeights", boneWeights);
    v("blendShapes", blendShapeNames);
  }

 private:
  Bounds bounds_;
};

using MeshHandle = std::shared_ptr<const Mesh>;

// The built-in shape of that name, freshly built; nullptr for another name.
std::shared_ptr<Mesh> buildPrimitiveMesh(std::string_view name);
// The round built-ins ("Sphere", "Capsule", "Cylinder") with fewer facets,
// for drawing them small on screen: `segments` around the axis (3 up to the
// built-in's own), rings in the built-in's proportion. Same shape, size,
// winding and uv layout; nullptr for other names or counts.
std::shared_ptr<Mesh> buildPrimitiveMeshDetail(std::string_view name, int segments);
// Segments around the axis of a round built-in, 0 for every other name.
int primitiveMeshSegments(std::string_view name);
// Steps along the curved profile (pole to pole) of the round built-in drawn
// with `segments`: each spans pi / rings of its arc. 0 for the cylinder, whose
// profile is straight, and for every other name.
int primitiveMeshRings(std::string_view name, int segments);

class MeshLibrary {
 public:
  static MeshLibrary& instance();

  // See the header comment. Never null for a non-empty name.
  MeshHandle get(std::string_view name);
  // Forgets every mesh and every "logged once" note (tests, asset reloads).
  // Renderers keep the meshes they hold.
  void reset();

 private:
  MeshHandle load(const std::string& name);
  std::unordered_map<std::string, MeshHandle> meshes_;
};

// Shorthand for MeshLibrary::instance().get(name).
MeshHandle findMesh(std::string_view name);

}  // namespace eng
