/*
 * Pushes a ball when particular figures touch it: a collision dribbles it forward, and a trigger
 * contact passes it to a character ahead of the kicker. Both handlers share one guard timer, which
 * onFrame runs down, so one touch cannot set off a second push straight away. preNo keeps the
 * number of the last character to send the ball.
 */
#include "game/world/ball.h"

#include <limits>

#include "engine/app/engine.h"
#include "engine/data/fields.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/object.h"
#include "game/character/character.h"
#include "game/manager/main.h"

namespace game {

namespace {
constexpr float kDribbleImpulse = 4;
constexpr float kPassImpulse = 5;
constexpr float kPassNear = 3, kPassFar = 10;
constexpr float kAheadDot = 0.6f;
}  // namespace

void ball::fields(eng::FieldVisitor& v) {
  v("preNo", preNo);
  v("timer", timer);
}

void ball::onStart() {
  rb = gameObject().getComponent<eng::Rigidbody>();
  timer = 0;
}

void ball::onFrame() {
  if (timer > 0) timer -= eng::engineTime().deltaTime;
}

void ball::onCollisionEnter(const eng::Collision& collision) {
  if (timer > 0 || !collision.gameObject) return;
  eng::Transform& root = collision.gameObject->transform().root();
  if (root.gameObject().name() != "f02_h_tomoka") return;
  // Normalising keeps the impulse at 4, and the added half unit of up lifts it at about 27
  // degrees.
  timer = kGuardSeconds;
  if (eng::Rigidbody* body = rb.get())
    body->addForce((root.forward() + eng::Vector3::up() * 0.5f).normalized() * kDribbleImpulse, eng::ForceMode::Impulse);
  if (auto* kicker = root.gameObject().getComponent<Character>()) preNo = kicker->no;
}

void ball::onTriggerEnter(eng::Collider& other) {
  if (timer > 0) return;
  eng::Transform& root = other.gameObject().transform().root();
  if (root.gameObject().name() != "f02_h_ragdoll") return;
  // The guard starts before the checks below, so a touch that leads to no pass also blocks the
  // next ones for a while.
  timer = kGuardSeconds;
  auto* kicker = root.gameObject().getComponent<Character>();
  if (!kicker || kicker->no == kicker->playerNo) return;
  const eng::Vector3 at = transform().position();
  const eng::Vector3 kickerAt = root.position();
  const eng::Vector3 facing = root.forward();
  Character* receiver = nullptr;
  float nearest = std::numeric_limits<float>::max();
  for (const eng::Ref<Character>& entry : Main::chcc) {
    Character* c = entry.get();
    if (!c || c->isDead) continue;
    const eng::Vector3 p = c->transform().position();
    const float d = eng::Vector3::distance(at, p);
    // Distances are measured from the ball, and both limits are exclusive. On a tie the earlier
    // entry in chcc stays.
    if (d <= kPassNear || d >= kPassFar || d >= nearest) continue;
    // The offset is not normalised, so this asks for more than 0.6 units ahead along the facing
    // direction. The kicker's own offset is zero, which rules it out as receiver.
    if (eng::Vector3::dot(facing, p - kickerAt) <= kAheadDot) continue;
    nearest = d;
    receiver = c;
  }
  if (!receiver) return;
  if (eng::Rigidbody* body = rb.get())
    body->addForce((receiver->transform().position() - at + eng::Vector3::up() * 0.5f).normalized() * kPassImpulse,
                   eng::ForceMode::Impulse);
  preNo = kicker->no;
}

}  // namespace game
