// Setting off a mine. The blast itself (smoke, the explosion, the damage
// around it, the player's game over) comes with the explosives; until then a
// mine that goes off says so once, is disarmed and is gone 0.3 s later, as
// after a blast.
#include <string>

#include "engine/core/log.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "game/combat/mime.h"

namespace game {

void Mime::Explore() {
  if (!trigger || safetyTimer > 0) return;
  trigger = false;
  eng::logMessage(gameObject().name() + " went off");
  gameObject().scene().destroy(&gameObject(), 0.3f);
}

}  // namespace game
