/*
 * Moves one object back and forth between two route points by steps along the line to the current
 * one. onStart looks up the two managers and decides once, in bound_, whether onFrame may do
 * anything; onFrame then spaces out its arrival checks with timer and keeps the current end in
 * next.
 */
#include "game/world/tram.h"

#include "engine/app/engine.h"
#include "engine/data/fields.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "game/manager/main.h"
#include "game/world/car_ai.h"

namespace game {

namespace {
constexpr float kTickSeconds = 0.1f;
constexpr float kTurnGuardSeconds = 1;  // keeps the tram from turning twice at an end
constexpr float kArrivalReach = 0.6f;
constexpr float kSpeed = 3;
}  // namespace

void tram::fields(eng::FieldVisitor& v) {
  v("main", main);
  v("cars", cars);
  v("timer", timer);
  v("speed", speed);
  v("next", next);
  v("brake", brake);
}

void tram::onStart() {
  eng::Scene& scene = gameObject().scene();
  if (eng::SceneObject* manager = scene.find("/Main")) main = manager->getComponent<Main>();
  if (eng::SceneObject* traffic = scene.find("/CarAI")) cars = traffic->getComponent<CarAI>();
  timer = kTickSeconds;
  speed = kSpeed;
  next = kSouthEnd;
  bound_ = main && cars && cars->routeReady();
}

void tram::onFrame() {
  if (!bound_) return;
  CarAI* traffic = cars.get();
  eng::SceneObject* target = traffic ? traffic->point(next) : nullptr;
  if (!target) return;
  const float dt = eng::engineTime().deltaTime;
  eng::Transform& self = transform();
  if (timer > 0) timer -= dt;
  // At 3 m/s and with the speed factors at 1 the tram moves about 0.3 m between checks, less than
  // the 0.6 m reach, so it does not run past an end unnoticed.
  if (timer <= 0) {
    if (eng::Vector3::distance(self.position(), target->transform().position()) < kArrivalReach) {
      next = next == kNorthEnd ? kSouthEnd : kNorthEnd;
      // The new target is fetched here so that this frame's step already heads for the other end.
      target = traffic->point(next);
      if (!target) return;
      timer = kTurnGuardSeconds;
    } else {
      timer = kTickSeconds;
    }
  }
  const eng::Vector3 direction = (target->transform().position() - self.position()).normalized();
  if (direction == eng::Vector3::zero()) return;
  self.setPosition(self.position() + direction * (dt * speed * Main::speed2 * Main::speed4 * brake));
}

}  // namespace game
