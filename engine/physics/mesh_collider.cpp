/*
 * Gives a mesh collider its triangles, either its own or those of a shared mesh. The collider only
 * describes its choice in shape(), as pointers or a name; findColliderMesh turns a name into
 * triangles, asking the installed source before the built-in primitives.
 */
#include "engine/physics/mesh_collider.h"

#include <utility>

#include "engine/data/fields.h"

namespace eng {
namespace {
ColliderMeshSource& meshSource() {
  // Built on first use, so a source can be installed even during static initialization.
  static ColliderMeshSource source;
  return source;
}

void addQuad(std::vector<Vector3>& v, std::vector<int>& idx, const Vector3& a, const Vector3& b, const Vector3& c,
             const Vector3& d) {
  // Indices count from the vertices already there: a second quad has base 4 and adds 4, 5, 6 and
  // 4, 6, 7, two triangles sharing the edge from a to c.
  const int base = static_cast<int>(v.size());
  v.insert(v.end(), {a, b, c, d});
  idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

bool builtInMesh(std::string_view name, std::vector<Vector3>& v, std::vector<int>& idx) {
  // Drops whatever a failed source left behind, so an unknown name ends with empty lists.
  v.clear();
  idx.clear();
  if (name == "Cube") {
    const float h = 0.5f;
    addQuad(v, idx, {-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {h, -h, -h});  // back
    addQuad(v, idx, {h, -h, h}, {h, h, h}, {-h, h, h}, {-h, -h, h});      // front
    addQuad(v, idx, {-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-h, -h, -h});  // left
    addQuad(v, idx, {h, -h, -h}, {h, h, -h}, {h, h, h}, {h, -h, h});      // right
    addQuad(v, idx, {-h, h, -h}, {-h, h, h}, {h, h, h}, {h, h, -h});      // top
    addQuad(v, idx, {-h, -h, h}, {-h, -h, -h}, {h, -h, -h}, {h, -h, h});  // bottom
    return true;
  }
  if (name == "Plane") {
    addQuad(v, idx, {-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5});
    return true;
  }
  if (name == "Quad") {
    addQuad(v, idx, {-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0});
    return true;
  }
  return false;
}
}  // namespace

void setColliderMeshSource(ColliderMeshSource source) { meshSource() = std::move(source); }

bool findColliderMesh(std::string_view name, std::vector<Vector3>& vertices, std::vector<int>& indices) {
  // Calling an empty std::function throws, hence the first test. A source that knows "Cube"
  // replaces the built-in one.
  if (meshSource() && meshSource()(name, vertices, indices)) return true;
  return builtInMesh(name, vertices, indices);
}

void MeshCollider::setMesh(std::string name) {
  mesh_ = std::move(name);
  shapeChanged();
}

void MeshCollider::setTriangles(std::vector<Vector3> vertices, std::vector<int> indices) {
  vertices_ = std::move(vertices);
  indices_ = std::move(indices);
  shapeChanged();
}

ColliderShape MeshCollider::shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Mesh;
  if (!vertices_.empty() && !indices_.empty()) {
    // These point into the collider, so they hold only until setTriangles or its destruction.
    // Vertices without indices fall back to the name.
    s.vertices = &vertices_;
    s.indices = &indices_;
  } else {
    s.meshName = mesh_;
  }
  return s;
}

void MeshCollider::fields(FieldVisitor& v) {
  Collider::fields(v);
  v("mesh", mesh_);
  v("vertices", vertices_);
  v("indices", indices_);
}

}  // namespace eng
