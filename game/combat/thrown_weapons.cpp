// The player's thrown knives, arrows and spells: the wind-up on the thrower,
// then the piece launched at its aim point.
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "game/character/character.h"
#include "game/character/walk_support.h"
#include "game/combat/magic.h"
#include "game/manager/main.h"
#include "game/manager/scene_util.h"
#include "game/world/ball2.h"

namespace game {

namespace {

constexpr float kLaunchUp = 1;
constexpr float kLaunchAhead = 0.3f;
constexpr float kThrowSpeed = 10;
constexpr float kArcherTurn = 90;
constexpr float kArrowTurnBackDelays = 4;
// The knife spins at up to 20 radians a second; the engine takes degrees.
constexpr float kKnifeSpinDegrees = 20 * 57.29578f;
const eng::Vector3 kKnifeTorque{0, 5, 0};

// Where the thrower aims: its gunTarget, or straight ahead without one.
eng::Vector3 aimPoint(const Character& thrower) {
  if (const eng::SceneObject* target = thrower.gunTarget.get()) return target->transform().position();
  static bool noted = false;
  if (!noted) eng::logWarning("throw: the thrower has no aim point; it throws straight ahead");
  noted = true;
  const eng::Transform& t = thrower.transform();
  return t.position() + eng::Vector3::up() * kLaunchUp + t.forward() * 10.0f;
}

// The piece placed in front of the thrower and turned to its aim point.
eng::SceneObject* launch(const char* templatePath, const Character& thrower) {
  const eng::Transform& t = thrower.transform();
  eng::SceneObject* piece = instantiateNamed(
      templatePath, t.position() + eng::Vector3::up() * kLaunchUp + t.forward() * kLaunchAhead, t.rotation());
  if (piece) piece->transform().lookAt(aimPoint(thrower));
  return piece;
}

// A flying knife or arrow: free of gravity, solid, at 10 m/s toward the aim.
eng::Rigidbody* fly(eng::SceneObject& piece, const Character& thrower) {
  auto* body = piece.getComponent<eng::Rigidbody>();
  if (!body) return nullptr;
  body->setUseGravity(false);
  body->setKinematic(false);
  body->setVelocity((aimPoint(thrower) - piece.transform().position()).normalized() * kThrowSpeed);
  return body;
}

void credit(eng::SceneObject& piece, int no2, float lifeTimer) {
  if (auto* flight = piece.getComponent<ball2>()) {
    flight->timer = lifeTimer;
    flight->owner = no2;
    flight->zansu = 1;
  }
}

// One piece taken from the stack in the thrower's hand; the count left.
int takePiece(Character& thrower) {
  auto* stack = componentAt<ball2>(thrower.holdItem);
  if (!stack) return 0;
  stack->zansu -= 1;
  return stack->zansu;
}

void trigger(Character& c, const char* name) {
  if (eng::Animator* animator = animatorOf(c)) animator->setTrigger(name);
}

// The count left in the hand, on the player's status line.
void showCount(const Character& thrower, int left) {
  if (Main* m = thrower.main.get()) m->zanKnife = left;
}

void throwSound(Character& thrower) {
  if (const Main* m = thrower.main.get()) thrower.playSound(m->se39);
}

}  // namespace

eng::Routine Main::setThrowingKnife(int no2, float delay, float lifeTimer) {
  const eng::Ref<Character> thrower = rosterCharacter(no2);
  if (!thrower) co_return;
  trigger(*thrower, "Swing3");
  showCount(*thrower, takePiece(*thrower));
  co_await eng::seconds(delay);
  if (!thrower) co_return;
  throwSound(*thrower);
  eng::SceneObject* knife = launch("ThrowingKnife", *thrower);
  if (!knife) co_return;
  if (eng::Rigidbody* body = fly(*knife, *thrower)) {
    body->addTorque(kKnifeTorque, eng::ForceMode::Force);
    body->setMaxAngularVelocity(kKnifeSpinDegrees);
  }
  if (auto* box = knife->getComponent<eng::BoxCollider>()) box->setTrigger(false);
  thrower->setNowSwing();
  const auto* stack = componentAt<ball2>(thrower->holdItem);
  if (!stack || stack->zansu <= 0) {
    if (eng::SceneObject* held = thrower->holdItem.get()) held->scene().destroy(held);
    thrower->holdItem = nullptr;
    thrower->isItemHave = -1;
  }
  credit(*knife, no2, lifeTimer);
}

eng::Routine Main::setArrow(int no2, float delay, float lifeTimer) {
  const eng::Ref<Character> archer = rosterCharacter(no2);
  if (!archer) co_return;
  archer->transform().rotate(eng::Vector3::up(), kArcherTurn);
  trigger(*archer, "ShootArrow");
  showCount(*archer, takePiece(*archer));
  co_await eng::seconds(delay);
  if (!archer) co_return;
  throwSound(*archer);
  if (eng::SceneObject* arrow = launch("arrow", *archer)) {
    fly(*arrow, *archer);
    if (auto* capsule = arrow->getComponent<eng::CapsuleCollider>()) capsule->setTrigger(false);
    archer->setNowSwing();
    credit(*arrow, no2, lifeTimer);
  }
  co_await eng::seconds(kArrowTurnBackDelays * delay);
  if (archer) archer->transform().rotate(eng::Vector3::up(), -kArcherTurn);
}

eng::Routine Main::setMagic(int magicType, int no2, float delay, float lifeTimer) {
  const eng::Ref<Character> caster = rosterCharacter(no2);
  co_await eng::seconds(delay);
  if (!caster) co_return;
  caster->setNowSwing();
  eng::SceneObject* ball = launch("Effect23", *caster);
  auto* spell = ball ? ball->getComponent<magic>() : nullptr;
  if (!spell) co_return;
  spell->owner = no2;
  spell->timer = lifeTimer;
  spell->type = magicType;
}

}  // namespace game
