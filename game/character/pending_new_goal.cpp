// pending: the state dispatcher replaces this; it only notes the new activity.
#include <string>

#include "engine/core/log.h"
#include "game/character/character.h"

namespace game {

void Character::newGoal() { eng::logMessage("newGoal " + std::to_string(no) + " " + stName(state)); }

}  // namespace game
