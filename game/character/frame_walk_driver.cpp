// The character's per-frame step as far as walking needs it: the re-plan
// timer, the animation cache and the walk step. The whole per-frame driver
// takes this body over.
#include <cstddef>

#include "engine/app/engine.h"
#include "game/character/character.h"
#include "game/manager/main.h"

namespace game {

void Character::onFrame() {
  const bool present = no >= 0 && no < static_cast<int>(Main::chcc.size()) &&
                       Main::chcc[static_cast<std::size_t>(no)].get() == this;
  if (!present || isDead || isExit) return;
  // pending: player frame (lead deletes at merge)
  if (no == playerNo && !Main::Auto && !Main::isTopMenu && !Main::pause && !sleep && !freeze) {
    Player();
    return;
  }

  if (no == playerNo && !Main::Auto) return;
  if (timer >= 0) timer -= eng::engineTime().deltaTime;
  CacheUpdate();
  followPath();
}

}  // namespace game
