#pragma once
// MeshFilter: which mesh the object's MeshRenderer draws. In data the mesh
// is a name ("mesh": "Cube"), looked up in the MeshLibrary (mesh.h).
#include <cstdint>
#include <string_view>

#include "engine/render/mesh.h"
#include "engine/scene/component.h"

namespace eng {

class MeshFilter : public Component {
 public:
  const MeshHandle& mesh() const { return mesh_; }
  void setMesh(MeshHandle mesh);
  void setMesh(std::string_view name) { setMesh(findMesh(name)); }

  void fields(FieldVisitor& v) override;
  void onAttach() override;
  void onDetach() override;

  // Grows whenever any filter changes its mesh, or a filter comes or goes
  // (the render service then takes its renderers' bounds again).
  static std::uint64_t changeStamp();

 private:
  MeshHandle mesh_;
};

}  // namespace eng
