// Effects on the player's body that the player's own actions cause: the
// zombie player's bite stains it, the command window makes zombies dance.
#include <string>

#include "engine/anim/animator.h"
#include "engine/app/engine.h"
#include "engine/core/random.h"
#include "game/character/walk_support.h"
#include "game/manager/main.h"

namespace game {

namespace {
constexpr double kBloodFlushGuard = 0.3;  // seconds between two decals
}

// The decal itself comes with the blood decals of the body; until then the
// stain is counted on the player.
void Main::getBloodFlush(eng::Vector3, eng::SceneObject*) {
  if (!BloodOk || !env1.BloodOK2) return;
  const double now = eng::engineTime().time;
  if (lastBloodFlush >= 0 && now - lastBloodFlush < kBloodFlushGuard) return;
  lastBloodFlush = now;
  if (Character* player = rosterCharacter(playerNo)) ++player->bloody;
}

void Main::dance(int no2) {
  Character* c = rosterCharacter(no2);
  eng::Animator* animator = c ? animatorOf(*c) : nullptr;
  if (!animator) return;
  static const char* const kDances[] = {"Dance", "Dance2", "Dance3", "Dance4", "Dance5"};
  const int draw = eng::gameRandom().range(0, 4999);
  animator->crossFade(kDances[draw / 1000], 0);
}

}  // namespace game
