/*
 * Reaches the mesh through the object's filter and derives world bounds from it. The filter lookup
 * and the visibility box are cached with stamps, while worldBounds computes afresh on each call.
 */
#include "engine/render/mesh_renderer.h"

#include "engine/render/mesh_filter.h"
#include "engine/scene/object.h"

namespace eng {

const MeshFilter* MeshRenderer::filter() const {
  const SceneObject& o = gameObject();
  // A stamp of 0 means not looked up yet. A missing filter is remembered too, until the components
  // change.
  if (filterLookup_ != o.componentStamp() || filterLookup_ == 0) {
    filter_ = o.getComponent<MeshFilter>();
    filterLookup_ = o.componentStamp();
  }
  return filter_.get();
}

const Mesh* MeshRenderer::mesh() const { return sharedMesh().get(); }

const MeshHandle& MeshRenderer::sharedMesh() const {
  // Static, so the returned reference stays valid without a filter.
  static const MeshHandle none;
  const MeshFilter* f = filter();
  return f ? f->mesh() : none;
}

Bounds MeshRenderer::worldBounds() const {
  const Mesh* m = mesh();
  const Bounds local = m ? m->bounds() : Bounds{};
  return local.transformed(transform().localToWorldMatrix());
}

bool MeshRenderer::hasContent() const {
  const Mesh* m = mesh();
  return m && !m->empty();
}

bool MeshRenderer::visibilityBounds(Bounds& out) {
  const Mesh* m = mesh();
  if (!m || m->empty()) return false;
  const Bounds& local = m->bounds();
  // Local bounds are compared by value because a mesh can be recalculated in place under the same
  // pointer.
  if (m != boundsMesh_ || boundsStamp_ == 0 || transform().changedSince(boundsStamp_) ||
      !(local.center == localBounds_.center) || !(local.extents == localBounds_.extents)) {
    boundsStamp_ = Transform::latestChangeStamp();
    boundsMesh_ = m;
    localBounds_ = local;
    worldBounds_ = local.transformed(transform().localToWorldMatrix());
  }
  out = worldBounds_;
  return true;
}

}  // namespace eng
