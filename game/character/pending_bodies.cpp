// Deep look-ups, rig binding, body form and worn accessories, as far as start-up needs them.
#include <string>

#include "engine/scene/object.h"
#include "game/character/character.h"

namespace game {

eng::SceneObject* Character::FindDeep(eng::SceneObject* self, const std::string& name) {
  return self ? self->findDeep(name) : nullptr;
}

eng::SceneObject* Character::FindDeep2(eng::SceneObject* self, const std::string& name) {
  return self ? self->findDeepExact(name) : nullptr;
}

void Character::setupNPC(int, bool) {
  if (!playerTorso) playerTorso = FindDeep(&gameObject(), "Spine");
}

void Character::restoreRagDoll(int, bool, bool) {}

void Character::AcceEquip(eng::SceneObject* ob) {
  if (!ob || !playerHead) return;
  ob->transform().setParent(&playerHead->transform(), false);
  ob->transform().setLocalPosition({0, 0, 0});
}

}  // namespace game
