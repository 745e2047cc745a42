// The player's tennis serve and ball throws: each waits for the moment of
// release in its animation (plain engine seconds, the game's time scale left
// out), then sends the ball off gravity-free toward the aiming point, or
// straight ahead while the player faces the camera. The ball's own ball2
// brings gravity back when its flight time runs out. The ball keeps the
// collider its template gives it.
#include <string>

#include "engine/math/quaternion.h"
#include "engine/physics/rigidbody.h"
#include "engine/routine/routine.h"
#include "engine/scene/object.h"
#include "game/character/character.h"
#include "game/manager/main.h"
#include "game/manager/scene_util.h"
#include "game/world/ball2.h"

namespace game {

namespace {

constexpr float kReleaseHeight = 1;
constexpr float kBallSpeed = 10;
constexpr float kServeFlight = 3;

struct Flight {
  float timer;  // negative: the ball's own flight time stays
  float speedFactor;
};

Flight flightOf(const std::string& ball) {
  if (ball == "sball") return {4, 1};
  if (ball == "vball") return {3, 1};
  if (ball == "bball") return {3, 0.5f};
  return {-1, 1};
}

eng::Vector3 launchDirection(const Character& p) {
  const eng::Vector3 forward = p.transform().forward();
  const eng::SceneObject* camera = p.cameraTransform.get();
  const eng::SceneObject* target = p.gunTarget.get();
  if (!target || (camera && eng::Vector3::dot(forward, camera->transform().forward()) < 0)) return forward;
  const eng::Vector3 from = p.transform().position() + eng::Vector3::up() * kReleaseHeight;
  return (target->transform().position() - from).normalized();
}

// Off the hand's gravity-free flight: the thrower owns the ball for `flight`.
void launch(eng::SceneObject& ball, const Character& p, float speed, float flight) {
  auto* body = ball.getComponent<eng::Rigidbody>();
  if (!body) return;
  body->setUseGravity(false);
  body->setKinematic(false);
  if (auto* b = ball.getComponent<ball2>()) {
    b->owner = p.no;
    if (flight >= 0) b->timer = flight;
  }
  body->setVelocity(launchDirection(p) * speed);
}

}  // namespace

eng::Routine Character::serveTennis(float delay) {
  co_await eng::seconds(delay);
  if (!holdItem || !main) co_return;
  playSound(main->se27);
  eng::ObjectRef ball = instantiateNamed("tball", transform().position() + eng::Vector3::up() * kReleaseHeight,
                                         eng::Quaternion::identity());
  co_await eng::nextFrame();
  if (eng::SceneObject* b = ball.get()) launch(*b, *this, kBallSpeed, kServeFlight);
}

eng::Routine Character::shootBall(float delay) {
  co_await eng::seconds(delay);
  eng::SceneObject* ball = holdItem.get();
  if (!ball || !main) co_return;
  playSound(main->se27);
  ball->transform().setParent(nullptr);
  const Flight flight = flightOf(ball->name());
  launch(*ball, *this, kBallSpeed * flight.speedFactor, flight.timer);
  AimWeaponOff();
  isItemHave = -1;
  holdItem = {};
}

}  // namespace game
