// Using up the object in the right hand: a meal eaten, a spent weapon.
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "game/character/character.h"

namespace game {

void Character::itemDelete() {
  eng::SceneObject* item = holdItem.get();
  if (!item) return;
  gameObject().scene().destroy(item);
  holdItem = {};
  isItemHave = -1;
}

}  // namespace game
