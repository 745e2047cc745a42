/*
 * Repaints the marked shapes of a character's figure from the material slots of its skinned mesh.
 * Each pass starts from the shape's remembered template material, then lets the cover or the role
 * replace it, so passes can follow each other in any order.
 */
#include "engine/render/mesh_renderer.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "game/body/body_parts.h"
#include "game/body/figure_shape.h"
#include "game/character/character.h"

namespace game {

void paintFigure(Character& character, int clothSlot, int faceSlot, const eng::MaterialHandle& cover) {
  auto* skin = componentAt<eng::SkinnedMeshRenderer>(character.skinRender);
  if (!skin) return;
  // An index outside the slots, -1 included, gives a null material, which makes the role branches
  // below fall through to the shape's own.
  const auto slot = [&](int i) -> eng::MaterialHandle {
    return i >= 0 && i < static_cast<int>(skin->materials.size()) ? skin->materials[static_cast<std::size_t>(i)] : nullptr;
  };
  const eng::MaterialHandle face = slot(faceSlot);
  const eng::MaterialHandle cloth = slot(clothSlot);
  for (FigureShape* shape : character.gameObject().getComponentsInChildren<FigureShape>(true)) {
    auto* renderer = shape->gameObject().getComponent<eng::MeshRenderer>();
    if (!renderer) continue;
    if (renderer->materials.empty()) renderer->materials.resize(1);
    // Must be read before the first overwrite below; later passes would find paint here.
    if (!shape->own) shape->own = renderer->materials[0];
    eng::MaterialHandle paint = shape->own;
    if (cover) {
      paint = cover;
    } else if (shape->role == "cloth" && cloth) {
      paint = cloth;
    } else if (shape->role == "skin" && face) {
      paint = face;
    } else if (shape->role == "eye" && face && face->hasColor("_EyeColor")) {
      // Copying the template material first wipes what an earlier cover left, and `continue` keeps
      // the tinted material from being replaced.
      eng::Material& eye = renderer->ownMaterial(0);
      eye = *shape->own;
      eye.color = face->getColor("_EyeColor");
      continue;
    }
    renderer->materials[0] = paint;
  }
}

}  // namespace game
