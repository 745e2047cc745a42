/*
 * Runs the goat as a state machine in one endless routine, with two callers from outside steering
 * it through shared fields. The feed sensor stores the feed and raises `state` from 0 to 1, and
 * the routine does the rest. A hit changes `hp`, `speed` and `timer`, and can set the final state
 * 3. Meals and idling are nested routines that wait on the same `timer`, so the main loop stands
 * still until they return.
 */
#include "game/world/goat.h"

#include <cmath>

#include "engine/anim/animator.h"
#include "engine/app/engine.h"
#include "engine/core/random.h"
#include "engine/data/fields.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/object.h"
#include "engine/scene/registry.h"
#include "engine/scene/scene.h"
#include "game/character/character.h"
#include "game/character/walk_support.h"
#include "game/manager/main.h"
#include "game/world/creature_random.h"
#include "game/world/esa.h"

namespace game {

namespace {

constexpr float kHitSpeedUp = 1.3f;
constexpr float kNoticeSpeedUp = 2.5f;
constexpr float kGoalReach = 0.2f;
constexpr int kIdleChance = 200;  // in 1000 arrivals
constexpr int kRange = 10;        // metres of a new goal, each axis
constexpr int kRedraws = 100;
constexpr float kBloodSeconds = 3;

}  // namespace

void Goat::fields(eng::FieldVisitor& v) {
  v("speed", speed);
  v("goal", goal);
  v("hp", hp);
  v("hpMax", hpMax);
  v("timer", timer);
  v("esa", esa);
  v("state", state);
}

void Goat::onStart() {
  seedCreatureRandom(random_, transform().position(), 2);
  timer = 0;
  hp = hpMax;
  if (eng::SceneObject* o = gameObject().scene().find("/Main")) main = o->getComponent<Main>();
  eng::Random& random = random_;
  const int x = random.range(-kRange, kRange - 1);
  const int z = random.range(-kRange, kRange - 1);
  goal = transform().position() + eng::Vector3{static_cast<float>(x), 0, static_cast<float>(z)};
  anim = gameObject().getComponent<eng::Animator>();
  esa = {};
  state = 0;
  startRoutine(stateGoat());
}

// A clip already playing goes on (the walk is asked for every frame).
void Goat::play(const char* clip) {
  if (eng::Animator* a = anim.get(); a && !a->getCurrentState(0).isName(clip)) a->play(clip);
}

// Damage and the sound of the hit apply only to a living goat, while the blood below is outside
// that test. Speed gains multiply: two hits at speed 1 give 1.3, then 1.69, until a meal or death
// resets it to 1.
void Goat::getDamage(float damage, eng::Vector3 pos) {
  Main* m = main.get();
  if (state != 3) {
    play("hit");
    hp -= damage;
    speed *= kHitSpeedUp;
    // Zeroing the timer is what ends a running eat() or idle(), whose loops wait for it to run
    // out.
    timer = 0;
    if (hp <= 0) {
      state = 3;
      hp = 0;
      speed = 1;
      play("die");
    }
    if (m && random_.range(0, 999) < 500) m->playSound(m->se16);
  }
  if (m && Main::BloodOk) {
    m->playSound(m->se6);
    if (eng::SceneObject* blood = gameObject().scene().instantiate(m->bloodEffect, pos, eng::Quaternion::identity()))
      gameObject().scene().destroy(blood, kBloodSeconds);
  }
}

void Goat::newGoal() {
  eng::Random& random = random_;
  auto* physics = physicsWorld();
  const eng::Vector3 at = transform().position();
  // One draw plus up to 100 redraws, all in the same frame; if none has a clear line, the last
  // goal stands.
  for (int draw = 0; draw <= kRedraws; ++draw) {
    const int x = random.range(-kRange, kRange - 1);
    const int z = random.range(-kRange, kRange - 1);
    goal = at + eng::Vector3{static_cast<float>(x), 0, static_cast<float>(z)};
    if (!physics || !physics->linecast(at, goal, 1)) return;
  }
}

void Goat::takeFeedFromHolder() {
  eng::SceneObject* feed = esa.get();
  if (!feed) return;
  // The holder is found from the top of the feed's hierarchy, so this works only while the feed is
  // still parented under the character.
  Character* holder = feed->transform().root().gameObject().getComponent<Character>();
  if (!holder) return;
  // Both hands are checked separately, and the reference and its item number are cleared together
  // so that they agree the hand is empty.
  if (holder->holdItem.get() == feed) {
    holder->holdItem = {};
    holder->isItemHave = -1;
  }
  if (holder->holdItem2.get() == feed) {
    holder->holdItem2 = {};
    holder->isItemHave2 = -1;
  }
}

void Goat::walk() {
  const float dt = eng::engineTime().deltaTime;
  eng::Transform& self = transform();
  const eng::Vector3 to = goal - self.position();
  if (to.sqrMagnitude() > 0) {
    // The share of the turn made per frame is speed * 2 * dt: at speed 2.5 and a 0.02 s frame, a
    // tenth of it. Only the yaw is kept, so the goat stays level.
    const eng::Quaternion turned =
        eng::Quaternion::slerp(self.rotation(), eng::Quaternion::lookRotation(to), speed * 2 * dt);
    self.setRotation(eng::Quaternion::euler(0, turned.eulerAngles().y, 0));
  }
  self.setPosition(self.position() + self.forward() * (speed * dt));
  play("Arm_goatwalk");
}

eng::Routine Goat::eat() {
  while (timer > 0) {
    co_await eng::nextFrame();
    timer -= eng::engineTime().deltaTime;
  }
  // A goat killed during its meal must not be healed or set back to wandering.
  if (state == 3) co_return;
  // Someone may have picked the feed up during the meal, so the hands are emptied again before it
  // is destroyed.
  takeFeedFromHolder();
  if (eng::SceneObject* feed = esa.get()) gameObject().scene().destroy(feed);
  esa = {};
  hp = hpMax;
  state = 0;
  // With the goal at its own position the goat counts as arrived, so the caller picks its next
  // move at once instead of walking to the old feed spot.
  goal = transform().position();
  speed = 1;
}

// `state` is not looked at while waiting, so feed noticed during an idle is acted on only after
// the idle ends.
eng::Routine Goat::idle() {
  while (timer > 0) {
    co_await eng::nextFrame();
    timer -= eng::engineTime().deltaTime;
  }
  newGoal();
}

eng::Routine Goat::stateGoat() {
  eng::Random& random = random_;
  Main* m = main.get();
  while (true) {
    co_await eng::nextFrame();
    if (state == 3) continue;
    // State 1 lasts for a single pass: it gives the bleat and the speed-up once, then falls
    // through to state 2 in the same frame.
    if (state == 1) {
      if (m) m->playSound(m->se16);
      state = 2;
      speed *= kNoticeSpeedUp;
    }
    if (state == 2) {
      eng::SceneObject* feed = esa.get();
      if (!feed) {
        state = 0;
      } else {
        const eng::Vector3 at = transform().position();
        const eng::Vector3 feedAt = feed->transform().position();
        // The goal takes the goat's own height, so the distance below is purely horizontal and
        // height is judged apart. Feed 0.5 m away and 0.8 m up is eaten; at 1.2 m up the goat
        // keeps walking.
        goal = {feedAt.x, at.y, feedAt.z};
        if (std::fabs(feedAt.y - at.y) < kEatHeight && eng::Vector3::distance(at, goal) < kEatReach) {
          // Must come before the feed is unparented, because the holder is looked up through the
          // feed's parents.
          takeFeedFromHolder();
          feed->transform().setParent(nullptr);
          // The feed goes to where the goat stood, the goat steps back 0.6 m along its facing, and
          // the feed is raised 0.2 m, which leaves it just in front of the goat.
          feed->transform().setPosition(at);
          transform().setPosition(feed->transform().position() - transform().forward() * kEatReach);
          feed->transform().setPosition(feed->transform().position() + eng::Vector3{0, 0.2f, 0});
          play("eat");
          if (m) m->playSound(m->se16);
          timer = kMealSeconds;
          co_await eat();
          // A finished meal goes on wandering in the same frame.
          if (state != 0) continue;
        }
      }
    }
    if (state == 0 && eng::Vector3::distance(transform().position(), goal) < kGoalReach) {
      if (random.range(0, 999) < kIdleChance) {
        play("Idle_1.001");
        timer = random.range(4.0f, 15.0f);
        co_await idle();
        continue;
      }
      newGoal();
    }
    walk();
  }
}

void esa::onStart() { goat = gameObject().transform().root().gameObject().getComponent<Goat>(); }

// The collider named "esa" is a child of the feed, so its parent is what gets stored. Only a
// wandering goat reacts, which keeps it from switching feed midway or rising from state 3.
void esa::onTriggerEnter(eng::Collider& other) {
  Goat* g = goat.get();
  if (!g || g->state != 0 || other.gameObject().name() != "esa") return;
  eng::Transform* feed = other.gameObject().transform().parent();
  if (!feed) return;
  g->esa = &feed->gameObject();
  g->state = 1;
}

void registerGoat(eng::ComponentRegistry& registry) {
  registry.add<Goat>("Goat");
  registry.add<esa>("esa");
}

}  // namespace game
