/*
 * Steers the animator's look-at from the IK callback: a slowly sampled target is followed by a
 * point of limited turning speed, while a weight fades the effect in and out. onStart must have
 * found the animator and placed the point before onIK gives useful results.
 */
#include "game/character/look_at.h"

#include <limits>

#include "engine/anim/animator.h"
#include "engine/app/engine.h"
#include "engine/core/log.h"
#include "engine/math/mathx.h"
#include "engine/scene/object.h"
#include "engine/scene/registry.h"

namespace game {

void LookAt::fields(eng::FieldVisitor& v) {
  v("head", head);
  v("lookAtTargetPosition", lookAtTargetPosition);
  v("lookAtCoolTime", lookAtCoolTime);
  v("lookAtHeatTime", lookAtHeatTime);
  v("looking", looking);
  v("lookAtTargetPosition0", lookAtTargetPosition0);
  v("lookAtPosition", lookAtPosition);
  v("lookAtWeight", lookAtWeight);
  v("timer", timer);
}

void LookAt::onStart() {
  if (!head) {
    eng::logError("No head transform - LookAt disabled");
    setEnabled(false);
    return;
  }
  animator = gameObject().getComponent<eng::Animator>();
  // Starts one unit ahead of the head, along the body's forward direction.
  lookAtTargetPosition = head->transform().position() + transform().forward();
  lookAtPosition = lookAtTargetPosition;
}

void LookAt::applyWeights(float weight) {
  if (animator) animator->setLookAtWeight(weight, 0.2f, 0.5f, 0.6f, 0.5f);
}

void LookAt::onIK(int) {
  if (!head) return;
  const float dt = eng::engineTime().deltaTime;
  if (timer > 0) timer -= dt;
  // After looking is switched off, the fade below goes on until the sample timer runs out; from
  // then on only a zero weight is sent.
  if (!looking && timer <= 0) {
    applyWeights(0);
    return;
  }
  if (timer <= 0) {
    lookAtTargetPosition0 = lookAtTargetPosition;
    timer = kSampleEverySeconds;
  }
  const eng::Vector3 headPosition = head->transform().position();
  const eng::Vector3 turned =
      eng::Vector3::rotateTowards(lookAtPosition - headPosition, lookAtTargetPosition0 - headPosition,
                                  kTurnRadiansPerSecond * dt, std::numeric_limits<float>::infinity());
  lookAtPosition = headPosition + turned;
  const float goal = looking ? 1.0f : 0.0f;
  const float fade = goal > lookAtWeight ? lookAtHeatTime : lookAtCoolTime;
  // A full fade takes `fade` seconds: with 0.2 and a frame of 0.02 s, each step is 0.1, so ten
  // frames.
  lookAtWeight = eng::moveTowards(lookAtWeight, goal, dt / fade);
  applyWeights(lookAtWeight);
  if (animator) animator->setLookAtPosition(lookAtPosition);
}

void registerLookAt(eng::ComponentRegistry& registry) { registry.add<LookAt>("LookAt"); }

}  // namespace game
