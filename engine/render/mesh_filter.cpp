#include "engine/render/mesh_filter.h"

namespace eng {

void MeshFilter::fields(FieldVisitor& v) {
  std::string name = mesh_ ? mesh_->name : std::string();
  v("mesh", name);
  if (v.loading() && (!mesh_ || mesh_->name != name)) setMesh(name);
}

}  // namespace eng
