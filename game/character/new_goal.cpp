#include "engine/core/log.h"
#include "game/character/character.h"

namespace game {

// Restarting the activity for the current state; until the dispatcher runs
// activities the request is only logged.
void Character::newGoal() { eng::logMessage("newGoal no=" + std::to_string(no) + " state=" + stName(state)); }

}  // namespace game
