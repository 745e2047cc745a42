/*
 * Reads both axes each frame and scales them by the frame time, so the pace does not depend on the
 * frame rate.
 */
#include "game/testscenes/test_walker.h"

#include "engine/app/engine.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/scene/object.h"

namespace game::testscene {

void Player::onFrame() {
  ax = eng::input().getAxis("Horizontal");
  ay = eng::input().getAxis("Vertical");
  const float dt = eng::engineTime().deltaTime;
  eng::Transform& t = transform();
  // The step comes before the turn, so it follows the facing the frame began with.
  t.setPosition(t.position() + t.forward() * (ay * kWalkSpeed * dt));
  t.rotate(eng::Vector3::up(), ax * kTurnSpeed * dt, eng::Space::Self);
}

}  // namespace game::testscene
