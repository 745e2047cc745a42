#include "engine/core/log.h"
#include "game/character/character.h"

namespace game {

// The thanks of a rescued character come with the cures.
eng::Routine Character::ThankYou(int) {
  static bool logged = false;
  if (!logged) eng::logMessage("ThankYou: not written yet, the rescued character says nothing");
  logged = true;
  co_return;
}

}  // namespace game
