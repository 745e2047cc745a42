/*
 * Links renderers and cameras to the level-of-detail choice of the Character at the root of their
 * hierarchy. One component resets that character's drawn flag in its frame step and raises it
 * again from the draw callback, so the flag reflects drawing since the last reset. The other two
 * look up their references once, at the start.
 */
#include "game/character/lod_components.h"

#include "engine/data/fields.h"
#include "engine/render/camera.h"
#include "engine/scene/object.h"
#include "engine/scene/registry.h"
#include "engine/scene/scene.h"
#include "game/character/character.h"

namespace game {

namespace {

Character* rootCharacter(const eng::Component& component) {
  // Gives null when the topmost object carries no Character; users of the result must allow for
  // that.
  return component.transform().root().gameObject().getComponent<Character>();
}

}  // namespace

void IsRendered::fields(eng::FieldVisitor& v) {
  v("root", root);
  v("current", current);
}

void IsRendered::findRoot() { root = rootCharacter(*this); }

void IsRendered::onStart() {
  findRoot();
  if (eng::Camera* camera = eng::Camera::main(gameObject().scene())) current = &camera->gameObject();
}

void IsRendered::onFrame() {
  // Looks again while no character is known, so one that was missing at the start is still picked
  // up.
  if (!root) findRoot();
  if (Character* character = root.get())
    character->isRendere = character->state == static_cast<int>(Character::st::toSwimmingClub);
}

void IsRendered::onWillDraw() {
  if (!root) findRoot();
  if (Character* character = root.get()) character->isRendere = true;
}

void LODcull::fields(eng::FieldVisitor& v) {
  v("cullDist", cullDist);
  v("camera", camera);
  v("mesh", mesh);
  v("cc", cc);
}

void LODcull::onStart() {
  cc = rootCharacter(*this);
  // Without a tagged camera, both camera and mesh stay unset.
  if (eng::SceneObject* mainCamera = gameObject().scene().findWithTag("MainCamera")) {
    camera = mainCamera;
    mesh = gameObject().getComponent<eng::Renderer>();
  }
}

void LODshader::fields(eng::FieldVisitor& v) { v("rend", rend); }

void LODshader::onStart() { rend = gameObject().getComponent<eng::Renderer>(); }

void registerLodComponents(eng::ComponentRegistry& registry) {
  registry.add<IsRendered>("IsRendered");
  registry.add<LODcull>("LODcull");
  registry.add<LODshader>("LODshader");
}

}  // namespace game
