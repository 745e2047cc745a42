// What the player's frame needs of arrests, zombies and aiming before those
// are written: the zombie-mode test and the aim switch-off in full, the rest
// as the least the player's frame relies on.
#include <cmath>
#include <cstddef>

#include "engine/anim/animator.h"
#include "engine/scene/object.h"
#include "game/character/character.h"
#include "game/character/walk_support.h"
#include "game/manager/main.h"

namespace game {

void Character::ZombieModeCheck() {
  if (!main) return;
  const eng::Vector3 self = transform().position();
  bool near = false;
  for (std::size_t i = 0; i < Main::chcc.size() && !near; ++i) {
    const Character* c = Main::chcc[i].get();
    if (!c || c == this || c->isDead || c->type < static_cast<int>(CharacterType::zombie)) continue;
    const eng::Vector3 d = c->transform().position() - self;
    near = std::sqrt(d.x * d.x + d.z * d.z) < 20 && std::fabs(d.y) < 3;
  }
  main->isZombie = near;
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

}  // namespace game
