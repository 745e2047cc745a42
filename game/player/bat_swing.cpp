// The batter's swing: while a pitch is on its way the bat's hit collider
// sweeps from behind the batter (yaw 180) to the front (yaw 0) in 1.3 s of
// real frame time; the ball reads its yaw to judge the hit.
#include "engine/app/engine.h"
#include "engine/core/log.h"
#include "engine/math/quaternion.h"
#include "engine/scene/object.h"
#include "game/character/character.h"
#include "game/manager/main.h"

namespace game {

namespace {

constexpr float kSweepSeconds = 1.3f;
constexpr float kDegreesPerSecond = 180 / kSweepSeconds;
constexpr int kSwinging = 2;

void turnBat(const eng::ObjectRef& bat, float yaw) {
  if (eng::SceneObject* b = bat.get()) b->transform().setLocalRotation(eng::Quaternion::euler(0, yaw, 0));
}

}  // namespace

eng::Routine Character::bat0Swing() {
  if (!main) co_return;
  main->stateBaseBall = kSwinging;
  if (!main->bat0) eng::logWarning("bat swing: no bat collider \"bat0\"; the swing hits nothing");
  turnBat(main->bat0, 180);
  for (float t = kSweepSeconds; t > 0; t -= eng::engineTime().deltaTime) {
    turnBat(main->bat0, t * kDegreesPerSecond);
    co_await eng::nextFrame();
  }
  turnBat(main->bat0, 180);
}

}  // namespace game
