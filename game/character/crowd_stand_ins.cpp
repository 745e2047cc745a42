#include "game/character/character.h"

namespace game {

// The town crowd walks its path with the common walk step until it has its
// own cheaper frame.
void Character::Mob() { followPath(); }

// Nobody rides along on the rotating ride yet, so nobody has to get off.
void Character::getoffNearHuman(eng::SceneObject* ride) { (void)ride; }

}  // namespace game
