// The player's body moved by script, frame by frame, with `freeze` keeping
// the controls off: the vault over the gym's box and the mountain lift.
#include "engine/anim/animator.h"
#include "engine/math/vector.h"
#include "engine/physics/rigidbody.h"
#include "engine/routine/routine.h"
#include "engine/scene/object.h"
#include "game/character/character.h"
#include "game/manager/main.h"
#include "game/player/player_support.h"

namespace game {

namespace {

// The vault: a run-up of 45 frames, then at most 10 over the box; the body
// never sinks below the gym floor's height as the move reckons it.
constexpr int kRunUpFrames = 45;
constexpr int kOverBoxFrames = 10;
constexpr float kVaultFloor = 0.9f;
constexpr float kVaultLift = 1.15f;
constexpr float kVaultDrop = 1.3f;
constexpr float kRunUpSpeed = 1.5f;
constexpr float kOverBoxSpeed = 1.6f;
// The lift closes 30 % of the remaining way each second and lands within 2 m.
constexpr float kLiftRate = 0.3f;
constexpr float kLiftArrival = 2;

void setSitDown(Character& rider, bool on) {
  if (eng::Animator* animator = playerAnimator(rider)) animator->setBool("SitDown", on);
}

// On skis the board is the root of the rider's hierarchy and carries the rigid body.
void holdBoard(Character& rider, bool held) {
  if (!rider.isSki) return;
  if (auto* board = rider.transform().root().gameObject().getComponent<eng::Rigidbody>()) board->setKinematic(held);
}

// One step of the vault: v falls, the body goes forward and up; true when it
// sank below the floor and was put back on it.
bool vaultStep(eng::Transform& body, float& v, float forwardSpeed) {
  const float dt = frameTime();
  v -= kVaultDrop * dt;
  eng::Vector3 at = body.position() + body.forward() * (forwardSpeed * dt) + eng::Vector3::up() * (v * dt);
  const bool sank = at.y < kVaultFloor;
  if (sank) at.y = kVaultFloor;
  body.setPosition(at);
  return sank;
}

// The rider's root carried from one end of the lift to the other.
eng::Routine liftRide(eng::Ref<Character> rider, eng::ObjectRef from, eng::ObjectRef to) {
  if (!rider) co_return;
  if (!from || !to) {
    reportPlayerMissing(*rider, from ? "Main.liftGoal" : "Main.liftStart");
    co_return;
  }
  eng::Transform& root = rider->transform().root();
  root.setPosition(from->transform().position());
  rider->freeze = true;
  holdBoard(*rider, true);
  setSitDown(*rider, true);
  const auto release = eng::onStop([rider] {
    if (!rider) return;
    rider->freeze = false;
    holdBoard(*rider, false);
  });
  for (bool first = true;; first = false) {
    if (!rider || !to) co_return;
    const eng::Vector3 goal = to->transform().position();
    if (!first && eng::Vector3::distance(root.position(), goal) < kLiftArrival) {
      root.setPosition(goal);
      setSitDown(*rider, false);
      holdBoard(*rider, false);
      rider->freeze = false;
      co_return;
    }
    root.setPosition(eng::Vector3::lerp(root.position(), goal, frameTime() * kLiftRate));
    co_await eng::nextFrame();
  }
}

}  // namespace

eng::Routine Character::tobibako() {
  eng::SceneObject* box = pickupItemObj.get();
  if (!box) {
    reportPlayerMissing(*this, "vaulting box");
    co_return;
  }
  ax = ay = 0;
  if (main) playSound(main->se27);
  freeze = true;
  const auto release = eng::onStop([this] { freeze = false; });
  eng::Transform& body = transform();
  body.setRotation(box->transform().rotation());
  body.setPosition(box->transform().position() - body.forward());
  if (eng::Animator* animator = playerAnimator(*this)) animator->setTrigger("Tobibako");
  float v = kVaultLift;
  for (int frame = 0; frame < kRunUpFrames; ++frame) {
    vaultStep(body, v, kRunUpSpeed);
    co_await eng::nextFrame();
  }
  for (int frame = 0; frame < kOverBoxFrames; ++frame) {
    if (vaultStep(body, v, kOverBoxSpeed)) break;
    co_await eng::nextFrame();
  }
  freeze = false;
}

eng::Routine Character::moveLift() {
  if (!main) co_return;
  co_await liftRide(this, main->liftStart, main->liftGoal);
}

// The way down: nothing in the game offers it yet.
eng::Routine Character::moveLift2() {
  if (!main) co_return;
  co_await liftRide(this, main->liftGoal, main->liftStart);
}

}  // namespace game
