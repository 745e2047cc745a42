// Straight-line wandering: a character roams about where it is without the
// navigation mesh, walking straight at a random nearby point, turning
// smoothly towards it and now and then standing still for a while. It moves
// itself every frame and never hands over. Beside it, the holiday starter
// that only sends its character to the first bus stop.
#include "game/activities/straight_wander.h"

#include <cstdint>

#include "engine/anim/animator.h"
#include "engine/app/engine.h"
#include "engine/core/random.h"
#include "engine/math/quaternion.h"
#include "engine/scene/layers.h"
#include "engine/scene/object.h"
#include "game/activities/routine_steps.h"
#include "game/character/character.h"
#include "game/character/walk_support.h"
#include "game/manager/main.h"

namespace game {

namespace {

using st = Character::st;

constexpr float kArrivedMetres = 0.6f;
constexpr float kPauseChance = 200;  // of a real draw 0..1000
constexpr int kWaitFrames = 3;
constexpr std::uint32_t kDefaultLayerMask = 1u << eng::kDefaultLayer;

void setWalkAnimation(Character& c, float value) {
  if (eng::Animator* animator = animatorOf(c)) animator->setFloat("speed", value);
}

// One frame of walking straight: the walking animation at the walk's pace,
// a smooth turn towards the target and a step along the facing.
void stepTowardsTarget(Character& c) {
  const float dt = eng::engineTime().deltaTime;
  const float pace = c.speed * Main::speed2 * Main::speed4;
  setWalkAnimation(c, pace);
  eng::Transform& self = c.transform();
  const eng::Quaternion facing = yawFacing(self.position(), c.goalPos, self.rotation());
  self.setRotation(eng::Quaternion::slerp(self.rotation(), facing, c.speed * dt));
  self.setPosition(self.position() + self.forward() * (pace * dt));
}

}  // namespace

eng::Vector3 drawWanderTarget(const eng::Vector3& from, const FreeTimeDraw& draw) {
  const int x = draw(-10, 9);
  const int z = draw(-10, 9);
  return from + eng::Vector3(static_cast<float>(x), 0, static_cast<float>(z));
}

eng::Vector3 chooseWanderTarget(const eng::Vector3& from, const FreeTimeDraw& draw,
                                const std::function<bool(const eng::Vector3& target)>& blocked) {
  for (int test = 0; test < kWanderLineTests; ++test) {
    const eng::Vector3 target = drawWanderTarget(from, draw);
    if (!blocked(target)) return target;
  }
  return drawWanderTarget(from, draw);
}

bool wanderLineBlocked(const Character& c, const eng::Vector3& target) {
  const eng::Vector3 from = c.transform().position();
  const eng::Vector3 line = target - from;
  const float length = line.magnitude();
  if (length <= 0) return false;
  return firstHitOutside(&c.gameObject(), from, line / length, length, kDefaultLayerMask).has_value();
}

eng::Routine Character::stateInBox() {
  // The routine moves the body itself: the walk step stands aside.
  isGoal = true;
  speed = 1;
  goalPos = drawWanderTarget(transform().position(), drawFromGame);
  co_await eng::nextFrame();
  const auto blocked = [this](const eng::Vector3& target) { return wanderLineBlocked(*this, target); };
  for (;;) {
    if (wait) {
      setWalkAnimation(*this, 0);
      co_await eng::frames(kWaitFrames);
      continue;
    }
    bool paused = false;
    if (eng::Vector3::distance(transform().position(), goalPos) < kArrivedMetres) {
      if (eng::gameRandom().range(0.0f, 1000.0f) < kPauseChance) {
        // The driver counts the same timer down, so the pause lasts about
        // half of what is drawn.
        timer = eng::gameRandom().range(4.0f, 15.0f);
        setWalkAnimation(*this, 0);
        while (timer > 0) {
          timer -= eng::engineTime().deltaTime;
          co_await eng::nextFrame();
        }
        paused = true;
      }
      goalPos = chooseWanderTarget(transform().position(), drawFromGame, blocked);
    }
    if (!paused) stepTowardsTarget(*this);
    co_await eng::nextFrame();
  }
}

eng::Routine Character::stateHoliday() {
  co_await eng::nextFrame();
  handOver(*this, st::busStop1);
}

}  // namespace game
