// The ski board under the player: in each physics step the player is kept
// on the board, the board turns toward the stick's camera-relative heading
// and is pushed forward, hard below 5 m/s and gently above.
#include "engine/anim/animator.h"
#include "engine/app/engine.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/object.h"
#include "game/character/character.h"
#include "game/player/player_support.h"

namespace game {

namespace {
constexpr float kFullPush = 3.5f;
constexpr float kFullPushFrom = 3;
constexpr float kFastFrom = 5;  // m/s
constexpr float kSlowGain = 16;
constexpr float kFastGain = 3.5f;
constexpr float kTurnRate = 10;
}  // namespace

void Character::onPhysicsStep() {
  if (no != playerNo || !isSki || freeze || isDead) return;
  auto* board = skiRb ? skiRb->getComponent<eng::Rigidbody>() : nullptr;
  if (!board) return;
  const float dt = eng::engineTime().fixedDeltaTime;
  board->setAngularVelocity({0, 0, 0});
  transform().setLocalPosition({0, 0, 0});
  transform().setLocalRotation(eng::Quaternion::identity());
  isJump = false;
  if (eng::Animator* animator = playerAnimator(*this)) animator->setInteger("FlyMove", 0);
  if (ax == 0 && ay == 0) return;
  eng::Transform& root = transform().root();
  const eng::Quaternion target = yawRotation(yawOf(cameraHeading(*this, ax, ay)));
  root.setRotation(eng::Quaternion::slerp(root.rotation(), target, dt * kTurnRate));
  speed = (ax * ax + ay * ay) * kFullPush;
  if (speed >= kFullPushFrom) speed = kFullPush;
  const float gain = board->velocity().magnitude() < kFastFrom ? kSlowGain : kFastGain;
  board->addForce(root.forward() * (speed * gain * dt), eng::ForceMode::VelocityChange);
}

}  // namespace game
