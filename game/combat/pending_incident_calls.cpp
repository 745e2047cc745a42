#include <string>

#include "engine/core/log.h"
#include "game/character/character.h"

namespace game {

// The attack flag as the incidents read it: raised now, lowered 1 s later.
void Character::setNowMurder() {
  nowMurder = true;
  invoke("resetMurderSwingFlag", 1);
}

// Revival is not written yet: the body stays as it is.
eng::Routine Character::Heal(int no2) {
  static bool logged = false;
  if (!logged) {
    logged = true;
    eng::logMessage("Heal: revival not available yet (#" + std::to_string(no2) + ")");
  }
  co_return;
}

}  // namespace game
