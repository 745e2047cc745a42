/*
 * Counts timer5 down until it drops below zero; returns false.
 */
#include "engine/app/engine.h"
#include "game/character/character.h"

namespace game {

bool Character::decisionTick() {
  if (timer5 >= 0) timer5 -= eng::engineTime().deltaTime;
  return false;
}

}  // namespace game
