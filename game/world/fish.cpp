/*
 * Moves a sea animal with one endless routine that onStart launches. Each pass waits a frame, then
 * either picks a new goal, if the animal has reached the old one, or takes a single swim step
 * toward it. The routine and the step share `goal`, and `timer` spaces out the arrival checks.
 * While the player is away from the sea the routine idles and the timer stands still.
 */
#include "game/world/fish.h"

#include <algorithm>
#include <string>

#include "engine/app/engine.h"
#include "engine/core/random.h"
#include "engine/data/fields.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/object.h"
#include "game/character/character.h"
#include "game/character/walk_support.h"
#include "game/manager/main.h"
#include "game/world/creature_random.h"

namespace game {

namespace {

constexpr float kGoalRange = 15;
constexpr float kGoalRise = 0.5f;
constexpr int kRedraws = 100;
constexpr int kPauseChance = 100;  // in 1000 arrivals

Character* player() { return Main::rosterCharacter(2); }

bool playerAtSea() {
  Character* p = player();
  return p && p->transform().position().z <= fish::kSeaZ;
}

}  // namespace

void fish::fields(eng::FieldVisitor& v) {
  v("speed", speed);
  v("goal", goal);
  v("timer", timer);
}

float fish::speedOf(const std::string& name) {
  if (name == "Dolphin" || name == "Tuna" || name == "Shark") return 1.5f;
  if (name == "Orca") return 1.3f;
  return 1;
}

void fish::onStart() {
  seedCreatureRandom(random_, transform().position(), 3);
  eng::Random& random = random_;
  const int x = random.range(-10, 9);
  const int z = random.range(-10, 9);
  // The first goal lies at the animal's own height and is not tested for rock; later ones come
  // from stateMove.
  goal = transform().position() + eng::Vector3{static_cast<float>(x), 0, static_cast<float>(z)};
  rb = gameObject().getComponent<eng::Rigidbody>();
  timer = kCheckSeconds;
  speed = speedOf(gameObject().name());
  startRoutine(stateMove());
}

bool fish::inWater() const { return transform().position().y <= kSurface; }

bool fish::heldByPlayer() const {
  const Character* p = player();
  if (!p) return false;
  const eng::SceneObject* self = &gameObject();
  return p->holdItem.get() == self || p->holdItem2.get() == self;
}

void fish::swim(float dt) {
  if (!inWater() || heldByPlayer()) return;
  eng::Transform& self = transform();
  // Only a body still under physics enters here, so the upright reset happens once after a return
  // to the water and does not undo the turning of later frames.
  if (eng::Rigidbody* body = rb.get(); body && !body->isKinematic()) {
    body->setKinematic(true);
    self.setRotation(eng::Quaternion::identity());
  }
  const eng::Vector3 to = goal - self.position();
  // A zero vector gives no direction to look in, so the turn is skipped when the animal is exactly
  // on its goal.
  if (to.sqrMagnitude() > 0)
    self.setRotation(eng::Quaternion::slerp(self.rotation(), eng::Quaternion::lookRotation(to), speed * dt));
  self.setPosition(self.position() + self.forward() * (speed * dt));
}

eng::Routine fish::stateMove() {
  eng::Random& random = random_;
  auto* physics = physicsWorld();
  while (true) {
    co_await eng::nextFrame();
    if (!playerAtSea()) continue;
    const float dt = eng::engineTime().deltaTime;
    timer -= dt;
    const eng::Vector3 at = transform().position();
    // The timer is reset only on arrival, so once it has run out the distance is tested every
    // frame until the goal is reached.
    if (timer <= 0 && inWater() && eng::Vector3::distance(at, goal) < kReach) {
      timer = kCheckSeconds;
      if (random.range(0, 999) < kPauseChance) co_await eng::seconds(random.range(0.0f, 1.0f));
      for (int draw = 0; draw <= kRedraws; ++draw) {
        const eng::Vector3 from = transform().position();
        goal = from + eng::Vector3{random.range(-kGoalRange, kGoalRange), random.range(-kGoalRise, kGoalRise),
                                   random.range(-kGoalRange, kGoalRange)};
        // A clear line ends the draws. After the first draw and 100 redraws the last goal is kept
        // even if blocked, so the loop cannot run on forever.
        if (!physics || !physics->linecast(from, goal, 1)) break;
        co_await eng::nextFrame();
      }
      // The random rise can leave the swimming band: from -1.4 a draw of -0.5 gives -1.9, which
      // becomes -1.5.
      goal.y = std::clamp(goal.y, kDeepest, kSurface);
      continue;
    }
    swim(dt);
  }
}

}  // namespace game
