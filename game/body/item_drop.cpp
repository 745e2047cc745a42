// Letting go of the object in the right hand.
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/object.h"
#include "game/body/item_release.h"
#include "game/character/character.h"
#include "game/combat/time_bomb.h"

namespace game {

void releaseIntoWorld(eng::SceneObject& item) {
  item.transform().setParent(nullptr);
  if (auto* body = item.getComponent<eng::Rigidbody>()) {
    body->setKinematic(false);
    body->setUseGravity(true);
  }
  for (eng::Collider* collider : item.getComponents<eng::Collider>()) collider->setTrigger(false);
}

// A dropped time bomb is armed; mines and fireworks arm with their own
// components.
void Character::ItemDrop() {
  if (!holdItem) return;
  if (auto* bomb = holdItem->getComponent<TimeBomb>()) bomb->trigger = true;
  releaseIntoWorld(*holdItem);
  holdItem = {};
  isItemHave = -1;
}

}  // namespace game
