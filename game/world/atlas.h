#pragma once
// atlas: merges a figure's four textures (face, hair, skin, clothes) into one
// 2048 x 2048 texture 3 s after its first step, and remaps the uvs of the
// figure's skinned meshes onto their regions of it, so that every part draws
// with one shared material. Until then the parts keep their own materials
// and uvs. Each renderer is remapped on its own copy of its mesh, so figures
// that share a mesh template stay apart and the template stays untouched.
#include <string>
#include <vector>

#include "engine/data/fields.h"
#include "engine/math/rect.h"
#include "engine/render/material.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/render/texture.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace game {

class atlas : public eng::Behaviour {
 public:
  static constexpr int kSize = 2048;      // pixels per side
  static constexpr int kPadding = 2;      // pixels between packed textures
  static constexpr float kDelaySeconds = 3;

  using MeshList = std::vector<eng::Ref<eng::SkinnedMeshRenderer>>;

  std::string FaceTex, HairTex, SkinTex, ClothTex;  // texture names, packed in this order
  eng::TextureHandle AtlasTex;                      // made at the first step
  std::string AtlasMaterial;                        // the shared material's name
  MeshList FaceMeshs, HairMeshs, SkinMeshs, ClothMeshs;
  std::vector<eng::Rect> Rects;  // where each texture landed, packing order

  void fields(eng::FieldVisitor& v) override;
  void onStart() override;
  void onDestroy() override;  // the packed texture goes with the figure

  // Gives every renderer of `meshes` its own mesh copy, `material`, and uv
  // channel 0 remapped into `rect`.
  static void ApplyUVAndMaterial(const MeshList& meshes, const eng::Rect& rect, const eng::MaterialHandle& material);

 private:
  eng::Routine build();
};

}  // namespace game
