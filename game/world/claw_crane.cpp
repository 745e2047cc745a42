/*
 * Runs a claw machine as one routine over a state number, from the carriage's travel to the
 * delivery of a prize. ToyCrawMoving advances crawState frame by frame, while onTriggerEnter,
 * called by physics, fills catchToy during the descent and the closing. gripPrize then hangs that
 * object on the claw and returns the time to an early drop, and dropItem releases it. Both the
 * normal end and the stop guard set the state to 0 and call resetCraw.
 */
#include "game/world/claw_crane.h"

#include <string>

#include "engine/app/engine.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/data/fields.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/hinge_joint.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/scene/object.h"

namespace game {

namespace {

constexpr float kSlowPace = 0.1f;   // m/s of legs 1 and 2
constexpr float kPace = 0.15f;      // m/s of the other legs
constexpr float kCloseRate = 6;     // deg/s
constexpr float kOpenRate = 10;     // deg/s
constexpr float kClosedAngle = 340;  // RightCraw's local z angle when the grip is decided

// The prize's collider as the machine handles it: capsule, else sphere, else box.
eng::Collider* prizeCollider(eng::SceneObject& prize) {
  if (auto* c = prize.getComponent<eng::CapsuleCollider>()) return c;
  if (auto* s = prize.getComponent<eng::SphereCollider>()) return s;
  return prize.getComponent<eng::BoxCollider>();
}

void setPrizeTrigger(eng::SceneObject& prize, bool on) {
  if (eng::Collider* c = prizeCollider(prize)) c->setTrigger(on);
}

float angleZ(const eng::ObjectRef& finger) { return finger ? finger->transform().localEulerAngles().z : 0; }

void turnZ(const eng::ObjectRef& finger, float degrees) {
  if (finger) finger->transform().rotate(eng::Vector3{0, 0, degrees});
}

}  // namespace

void CrawTrigger::fields(eng::FieldVisitor& v) {
  v("crawState", crawState);
  v("craw", craw);
  v("RightCraw", RightCraw);
  v("LeftCraw", LeftCraw);
  v("catchToy", catchToy);
}

void CrawTrigger::onStart() {
  crawState = 0;
  resetCraw();
  joint = gameObject().getComponent<eng::HingeJoint>();
  disconnect();
  catchToy = {};
}

void CrawTrigger::resetCraw() {
  if (craw) craw->transform().setLocalPosition({kHomeX, kHomeY, kHomeZ});
  if (RightCraw) RightCraw->transform().setLocalRotation(eng::Quaternion::identity());
  if (LeftCraw) LeftCraw->transform().setLocalRotation(eng::Quaternion::identity());
}

void CrawTrigger::disconnect() {
  if (eng::HingeJoint* j = joint.get()) j->setConnectedBody(nullptr);
}

void CrawTrigger::onTriggerEnter(eng::Collider& other) {
  // The first toy to enter wins; later ones are ignored while catchToy is set.
  if ((crawState != 3 && crawState != 4) || catchToy) return;
  eng::SceneObject& body = other.gameObject();
  if (body.compareTag("Toy")) catchToy = &body;
}

float CrawTrigger::keepSeconds(float dist, int g) {
  if (dist > 0.21f) return 1;
  if (g > 2000 && dist > 0.2f) return 1.4f;
  if (g > 3000 && dist > 0.18f) return 1.7f;
  if (g > 4000 && dist > 0.15f) return 1.9f;
  if (g > 4500 && dist > 0.12f) return 2;
  if (g > 5000 && dist > 0.1f) return 2.1f;
  if (g > 7000 && dist > 0.09f) return 2.2f;
  if (g > 9000 && dist > 0.08f) return 2.6f;
  return 0;
}

// The tag is left to the caller, because an early drop and a delivery need different ones. Callers
// must set it first, since catchToy is empty afterwards.
void CrawTrigger::dropItem() {
  eng::SceneObject* prize = catchToy.get();
  if (!prize) return;
  prize->transform().setParent(nullptr);
  disconnect();
  setPrizeTrigger(*prize, false);
  catchToy = {};
}

// The legs are separate tests rather than an else chain, so a leg that reaches its limit hands
// over to the next within the same frame.
eng::Routine CrawTrigger::ToyCrawMoving() {
  catchToy = {};
  disconnect();
  crawState = 1;
  resetCraw();
  float timer = 0;  // seconds to an early drop; 0 keeps the prize
  // Stopped from outside (deactivated, unloaded): the prize is let go and the machine is free again.
  eng::StopGuard idleOnStop = eng::onStop([this] {
    dropItem();
    resetCraw();
    crawState = 0;
  });
  while (true) {
    const float dt = eng::engineTime().deltaTime;
    // Looked up anew each frame, since the carriage can go away during a run; the break still
    // passes through the cleanup after the loop.
    eng::Transform* carriage = craw ? &craw->transform() : nullptr;
    if (!carriage) {
      eng::logWarning("claw crane without its carriage: the run ends");
      break;
    }
    // A timer of 0 means keep, so only a positive one may count down. It is set further below, so
    // the countdown begins on the following frame.
    if (crawState >= 5 && timer > 0) {
      timer -= dt;
      if (timer <= 0) {
        if (catchToy) catchToy->setTag("Toy");
        dropItem();
      }
    }
    if (crawState == 1) {
      carriage->setPosition(carriage->position() - carriage->forward() * (kSlowPace * dt));
      if (carriage->localPosition().z <= kBackLimit) crawState = 2;
    }
    if (crawState == 2) {
      carriage->setPosition(carriage->position() - carriage->right() * (kSlowPace * dt));
      if (carriage->localPosition().x <= kSideLimit) crawState = 3;
    }
    if (crawState == 3) {
      carriage->setPosition(carriage->position() + eng::Vector3::down() * (kPace * dt));
      if (carriage->localPosition().y <= kDownLimit) crawState = 4;
    }
    if (crawState == 4) {
      // The fingers must turn before the test: they start at 0, which would already pass as 340 or
      // less. The first turn wraps the angle to just under 360, and at 6 degrees a second it
      // reaches 340 after about 3.3 s.
      turnZ(RightCraw, -kCloseRate * dt);
      turnZ(LeftCraw, kCloseRate * dt);
      if (angleZ(RightCraw) <= kClosedAngle) {
        timer = 0;
        if (catchToy) {
          catchToy->setTag("Untagged");
          timer = gripPrize();
        }
        crawState = 5;
      }
    }
    if (crawState == 5) {
      // The climb from 0.9 to 1.4 takes about 3.3 s in an unscaled parent. The longest early drop
      // is 2.6 times 1.2, about 3.1 s, so after a full descent a weak grip fails during this leg.
      carriage->setPosition(carriage->position() + eng::Vector3::up() * (kPace * dt));
      if (carriage->localPosition().y >= kHomeY) crawState = 6;
    }
    if (crawState == 6) {
      carriage->setPosition(carriage->position() + carriage->right() * (kPace * dt));
      if (carriage->localPosition().x >= kHomeX) {
        crawState = 7;
        if (catchToy) setPrizeTrigger(*catchToy, false);
      }
    }
    if (crawState == 7) {
      carriage->setPosition(carriage->position() + carriage->forward() * (kPace * dt));
      if (carriage->localPosition().z >= kHomeZ) crawState = 8;
    }
    if (crawState == 8) {
      turnZ(RightCraw, kOpenRate * dt);
      turnZ(LeftCraw, -kOpenRate * dt);
      const float a = angleZ(RightCraw);
      // Opening from 340 takes about 2 s to reach zero, where the angle wraps to a small value;
      // the test below 300 catches that wrap.
      if (a >= 360 || a < 300) {
        crawState = 9;
        if (catchToy) {
          catchToy->setTag("Untagged");
          dropItem();
        }
        disconnect();
      }
    }
    if (crawState == 9) break;
    co_await eng::nextFrame();
  }
  crawState = 0;
  catchToy = {};
  resetCraw();
  disconnect();
}

float CrawTrigger::gripPrize() {
  eng::SceneObject* prize = catchToy.get();
  auto* body = prize ? prize->getComponent<eng::Rigidbody>() : nullptr;
  if (!body) return 0;  // nothing to hang on the joint: it stays where it lies
  eng::Vector3 offset = prize->transform().position() - transform().position();
  // Only the sideways miss counts, not how far the prize hangs below the grip.
  offset.y = 0;
  const float dist = offset.magnitude();
  std::string line = "dist = ";
  line += eng::formatFloat(dist);
  eng::logMessage(line);
  prize->transform().setParent(&transform());
  setPrizeTrigger(*prize, true);
  if (eng::HingeJoint* j = joint.get()) j->setConnectedBody(body);
  eng::Random& random = eng::gameRandom();
  const int g = random.range(0, 9999);
  const float f = random.range(0.8f, 1.2f);
  // With f 1.1 and a table value of 1.7 the prize falls after 1.87 s; a 0 from the table stays 0
  // under any factor.
  return f * keepSeconds(dist, g);
}

}  // namespace game
