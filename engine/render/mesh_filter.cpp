/*
 * Saves a filter's mesh by name and raises one counter, shared by all filters, on each mesh set,
 * attach or detach.
 */
#include "engine/render/mesh_filter.h"

namespace eng {
namespace {
std::uint64_t& filterEpoch() {
  static std::uint64_t epoch = 0;
  return epoch;
}
}  // namespace

std::uint64_t MeshFilter::changeStamp() { return filterEpoch(); }

void MeshFilter::setMesh(MeshHandle mesh) {
  mesh_ = std::move(mesh);
  ++filterEpoch();
}

void MeshFilter::fields(FieldVisitor& v) {
  std::string name = mesh_ ? mesh_->name : std::string();
  v("mesh", name);
  // Loading the name already held keeps the mesh and leaves the counter alone.
  if (v.loading() && (!mesh_ || mesh_->name != name)) setMesh(name);
}

void MeshFilter::onAttach() { ++filterEpoch(); }
void MeshFilter::onDetach() { ++filterEpoch(); }

}  // namespace eng
