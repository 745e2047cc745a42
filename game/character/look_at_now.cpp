#include <cmath>

#include "engine/anim/animator.h"
#include "engine/scene/object.h"
#include "game/character/character.h"
#include "game/manager/main.h"

namespace game {

// Turns at once about the vertical axis towards character no2. A seated
// character (its animator's "SitDown" flag) stays as it is.
void Character::LookAtNow(int no2) {
  Character* other = Main::rosterCharacter(no2);
  if (!other || other == this) return;
  if (eng::SceneObject* animated = anim.get())
    if (auto* animator = animated->getComponent<eng::Animator>(); animator && animator->getBool("SitDown")) return;
  eng::Vector3 toOther = other->transform().position() - transform().position();
  toOther.y = 0;
  if (toOther.sqrMagnitude() < 1e-8f) return;
  transform().setForward(toOther);
}

}  // namespace game
