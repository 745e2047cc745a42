#include "game/character/character.h"
#include "game/manager/main.h"

namespace game {

// Only the change of kind and needs; the zombie's look and hunt come with
// the zombie code.
void Character::makeZombie(int no2) {
  Character* target = Main::rosterCharacter(no2);
  if (!target) return;
  target->type = zombieKindOf(target->type);
  target->hungry = 100;
  target->urine = 0;
}

}  // namespace game
