#pragma once
// MeshRenderer: draws the mesh of the object's MeshFilter with its materials,
// placed by the object's transform (renderer.h has visibility and materials).
#include "engine/render/renderer.h"

namespace eng {

class MeshRenderer : public Renderer {
 public:
  // The MeshFilter's mesh, or nullptr without filter or mesh.
  const Mesh* mesh() const;

  Bounds worldBounds() const override;
  bool hasContent() const override;
};

}  // namespace eng
