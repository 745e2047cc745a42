#pragma once
// MeshFilter: which mesh the object's MeshRenderer draws. In data the mesh
// is a name ("mesh": "Cube"), looked up in the MeshLibrary (mesh.h).
#include <string_view>

#include "engine/render/mesh.h"
#include "engine/scene/component.h"

namespace eng {

class MeshFilter : public Component {
 public:
  const MeshHandle& mesh() const { return mesh_; }
  void setMesh(MeshHandle mesh) { mesh_ = std::move(mesh); }
  void setMesh(std::string_view name) { mesh_ = findMesh(name); }

  void fields(FieldVisitor& v) override;

 private:
  MeshHandle mesh_;
};

}  // namespace eng
