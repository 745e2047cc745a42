// The aim switch-off the player's frame and the arrests need before the
// firearms are written.
#include "engine/anim/animator.h"
#include "engine/scene/object.h"
#include "game/character/character.h"
#include "game/character/walk_support.h"
#include "game/manager/main.h"

namespace game {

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

}  // namespace game
