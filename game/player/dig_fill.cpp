// Digging and filling the gravel with a shovel.
#include "engine/core/log.h"
#include "engine/routine/routine.h"
#include "game/character/character.h"

namespace game {

// Until digging is written a stroke does nothing.
eng::Routine Character::DigFill() {
  static bool said = false;
  if (!said) eng::logWarning("gravel: digging is not written yet");
  said = true;
  co_return;
}

}  // namespace game
