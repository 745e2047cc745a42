// Letting go of the object in the right hand.
#include "engine/scene/object.h"
#include "game/body/item_release.h"
#include "game/character/character.h"
#include "game/combat/time_bomb.h"

namespace game {

// A dropped time bomb is armed; mines and fireworks arm with their own
// components.
void Character::ItemDrop() {
  if (!holdItem) return;
  if (auto* bomb = holdItem->getComponent<TimeBomb>()) bomb->trigger = true;
  releaseItem(holdItem, isItemHave);
}

}  // namespace game
