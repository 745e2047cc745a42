#include <string>

#include "game/character/character.h"

namespace game {

// Fleeing, pursuing and fighting are not written yet: a short pause, then
// free time.
eng::Routine Character::stateEscape() { return standInActivity(); }
eng::Routine Character::stateEscape2() { return standInActivity(); }
eng::Routine Character::stateGotoAccident() { return standInActivity(); }
eng::Routine Character::stateGotoCapture() { return standInActivity(); }
eng::Routine Character::stateAttack() { return standInActivity(); }
eng::Routine Character::stateBad() { return standInActivity(); }
eng::Routine Character::stateBasement() { return standInActivity(); }

// No game-over screen yet.
void Character::GameOver0() {}
void Character::GameOver2() {}

// Death without blood: the body's push and the seats it gives up come with
// the fighting code; spawned zombies are cleared away 600 s later.
void Character::noBloodkill(eng::Vector3 forward, float attackpower, float delay) {
  (void)forward;
  (void)attackpower;
  (void)delay;
  isDead = true;
  hp = 0;
  if (isKind(CharacterType::zombie) || isKind(CharacterType::zombieGirl)) ztimer = 600;
}

// A hit takes its damage from hp as it is, whatever the body part; the part
// factors, blood and the push come with the fighting code.
void Character::getDamage2(int no2, std::string parts, eng::Vector3 pos, eng::Vector3 forward, float attackpower,
                           float damage) {
  (void)no2;
  (void)parts;
  (void)pos;
  hp -= damage;
  if (hp <= 0) noBloodkill(forward, attackpower, 0);
}

}  // namespace game
