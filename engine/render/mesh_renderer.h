#pragma once
// MeshRenderer: draws the mesh of the object's MeshFilter with its materials,
// placed by the object's transform (renderer.h has visibility and materials).
// Its world bounds are kept until its transform, an ancestor's, the filter or
// the mesh's bounds change.
#include <cstdint>

#include "engine/render/renderer.h"
#include "engine/render/visibility_grid.h"
#include "engine/scene/handle.h"

namespace eng {

class MeshFilter;

class MeshRenderer : public Renderer {
 public:
  // The MeshFilter's mesh, or nullptr without filter or mesh.
  const Mesh* mesh() const;
  // The MeshFilter's handle of it; an empty handle without filter.
  const MeshHandle& sharedMesh() const;

  Bounds worldBounds() const override;
  bool hasContent() const override;
  bool visibilityBounds(Bounds& out) override;

 private:
  const MeshFilter* filter() const;

  // The object's filter, looked up again when the object's components change.
  mutable Ref<MeshFilter> filter_;
  mutable std::uint64_t filterLookup_ = 0;  // the object's component stamp at the look-up
  // World bounds as last computed, and what they were computed from.
  Bounds worldBounds_;
  Bounds localBounds_;
  const Mesh* boundsMesh_ = nullptr;
  std::uint64_t boundsStamp_ = 0;
  friend class RenderSystem;
  VisibilityGrid::Place gridPlace_;  // where the render service's grid keeps it
};

}  // namespace eng
