// Least bodies of death with blood, the scream and the blood burst until the
// death code lands: the body marked dead, its routines stopped and gone limp.
#include <string>

#include "game/character/character.h"

namespace game {

void Character::kill(eng::Vector3 forward, float attackpower, float delay) {
  (void)forward;
  (void)attackpower;
  (void)delay;
  if (isDead) return;
  isDead = true;
  hp = 0;
  murderNo = deadNo = reportNo = targetNo = -1;
  state = static_cast<int>(st::freetime);
  stopAllRoutines();
  restoreRagDoll(no, false, false);
  if (isKind(CharacterType::zombie) || isKind(CharacterType::zombieGirl)) ztimer = 600;
}

void Character::killedVoice(int no2) { (void)no2; }

void Character::splash(std::string parts) { (void)parts; }

}  // namespace game
