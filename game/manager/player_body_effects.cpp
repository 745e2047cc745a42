// Effects on the player's body that the player's own actions cause: the
// command window makes zombies dance.
#include "engine/anim/animator.h"
#include "engine/core/random.h"
#include "game/character/walk_support.h"
#include "game/manager/main.h"

namespace game {

void Main::dance(int no2) {
  Character* c = rosterCharacter(no2);
  eng::Animator* animator = c ? animatorOf(*c) : nullptr;
  if (!animator) return;
  static const char* const kDances[] = {"Dance", "Dance2", "Dance3", "Dance4", "Dance5"};
  const int draw = eng::gameRandom().range(0, 4999);
  animator->crossFade(kDances[draw / 1000], 0);
}

}  // namespace game
