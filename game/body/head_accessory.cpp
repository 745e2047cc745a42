// Wearing an accessory on the head. The per-name fit table comes with the
// head accessories; until then every accessory sits at the head bone.
#include "engine/core/log.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/scene.h"
#include "game/character/character.h"

namespace game {

void Character::AcceEquip(eng::SceneObject* ob) {
  if (!ob) return;
  eng::SceneObject* head = playerHead.get();
  if (!head) {
    eng::logWarning("\"" + ob->name() + "\" has no head to sit on; left where it is");
    return;
  }
  static bool noted = false;
  if (!noted) {
    noted = true;
    eng::logMessage("head accessories sit at the head bone (no fit table yet)");
  }
  if (auto* body = ob->getComponent<eng::Rigidbody>()) body->setKinematic(true);
  ob->transform().setParent(&head->transform(), true);
  ob->transform().setLocalPosition({0, 0, 0});
}

}  // namespace game
