// Setting off a mine: only an armed one past its safety time goes off, once
// (it is disarmed by its own blast), and it is gone 0.3 s later.
#include "engine/scene/object.h"
#include "game/combat/blast.h"
#include "game/combat/mime.h"
#include "game/manager/main.h"

namespace game {

void Mime::Explore() {
  if (!trigger || safetyTimer > 0) return;
  trigger = false;
  blast(gameObject(), gameObject().name() == "BigMine" ? kBigMineBlast : kMineBlast, main.get());
}

}  // namespace game
