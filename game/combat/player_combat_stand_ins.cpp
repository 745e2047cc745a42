// What the player's frame needs of arrests, zombies and aiming before those
// are written: the aim switch-off in full, the rest as the least the player's
// frame relies on.
#include <cmath>
#include <cstddef>

#include "engine/anim/animator.h"
#include "engine/scene/object.h"
#include "game/character/character.h"
#include "game/character/walk_support.h"
#include "game/manager/main.h"

namespace game {

// The arrest screen comes with the arrests; the player's frame only stops here.
void Character::GameOver() {}

// Pursuers and witnesses are restarted by the incidents code once it exists;
// until then forgetting the name is all there is to clear.
void Character::clearMurderNo(int no2) {
  if (Character* c = Main::rosterCharacter(no2)) c->nowMurder = c->nowSwing = false;
  for (const eng::Ref<Character>& ref : Main::chcc) {
    Character* c = ref.get();
    if (c && !c->isDead && !c->isExit && c->murderNo == no2) c->murderNo = -1;
  }
}

void Character::AimWeaponOff() {
  Main::isGunUse = false;
  if (eng::Animator* animator = animatorOf(*this)) {
    animator->setBool("Aim", false);
    animator->setBool("AimP", false);
  }
  gunLine({}, {});
  for (eng::SceneObject* image : {crosshair.get(), crosshair2.get()})
    if (image) image->setActive(false);
}

// The bite comes with the zombies' attacks.
eng::Routine Character::ZombieAttack(int) { co_return; }

}  // namespace game
