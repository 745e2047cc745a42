/*
 * Gives the target renderer one randomly drawn material at start; with no renderer or an empty
 * list, nothing is drawn or changed.
 */
#include "game/world/random_material.h"

#include "engine/core/random.h"

namespace game {

void RandomMaterial::fields(eng::FieldVisitor& v) {
  v("targetRenderer", targetRenderer);
  v("materials", materials);
}

void RandomMaterial::onStart() {
  eng::Renderer* renderer = targetRenderer.get();
  if (!renderer || materials.empty()) return;
  renderer->setMaterial(materials[eng::gameRandom().index(materials.size())]);
}

}  // namespace game
