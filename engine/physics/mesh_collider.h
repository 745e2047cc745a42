#pragma once
// A triangle-mesh collider for static level geometry (walls, floors, stairs).
// The mesh is either the triangles in its own fields (`vertices`, local
// metres, and `indices`, three per triangle) or a shared mesh named by `mesh`;
// the own triangles win when both are given. Shared meshes are looked up
// through the mesh source (the renderer installs one that serves its meshes),
// then among the built-in primitives: "Cube" (1 m, centred), "Plane" (10 x 10 m
// in the local xz plane) and "Quad" (1 x 1 m in the local xy plane). An
// unknown name logs once and leaves the collider without a shape.
//
// Mesh colliders are for static colliders and kinematic bodies; a dynamic body
// leaves its mesh colliders out (with a log line). Both faces of every
// triangle collide.
// Scene data fields: those of every collider, "mesh", "vertices", "indices".
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/physics/collider.h"

namespace eng {

class MeshCollider : public Collider {
 public:
  const std::string& meshName() const { return mesh_; }
  void setMesh(std::string name);
  void setTriangles(std::vector<Vector3> vertices, std::vector<int> indices);
  const std::vector<Vector3>& vertices() const { return vertices_; }
  const std::vector<int>& indices() const { return indices_; }

  ColliderShape shape() const override;
  void fields(FieldVisitor& v) override;

 private:
  std::string mesh_;
  std::vector<Vector3> vertices_;
  std::vector<int> indices_;
};

// Where shared collider meshes come from. The source fills the triangles of a
// named mesh and returns true, or returns false for a name it does not know.
using ColliderMeshSource =
    std::function<bool(std::string_view name, std::vector<Vector3>& vertices, std::vector<int>& indices)>;
void setColliderMeshSource(ColliderMeshSource source);
// The source first, then the built-in primitives.
bool findColliderMesh(std::string_view name, std::vector<Vector3>& vertices, std::vector<int>& indices);

}  // namespace eng
