#include "engine/render/mesh_renderer.h"

#include "engine/render/mesh_filter.h"
#include "engine/scene/object.h"

namespace eng {

const Mesh* MeshRenderer::mesh() const {
  const MeshFilter* filter = gameObject().getComponent<MeshFilter>();
  return filter ? filter->mesh().get() : nullptr;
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

}  // namespace eng
