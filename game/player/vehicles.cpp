// Mounting and riding the vehicles.
#include "engine/core/log.h"
#include "game/character/character.h"

namespace game {

// Until riding is written a ride prompt's A mounts nothing.
void Character::mobileRide(int) {
  static bool said = false;
  if (!said) eng::logWarning("vehicles: mounting is not written yet");
  said = true;
}

}  // namespace game
