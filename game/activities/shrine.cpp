// The town's shrine: a visit (walk up, stand, hold the prayer pose, back to
// free time) and the shrine maiden's day at her post.
#include <cstddef>

#include "engine/core/random.h"
#include "engine/math/quaternion.h"
#include "engine/scene/object.h"
#include "game/activities/game_wait.h"
#include "game/activities/routine_steps.h"
#include "game/character/character.h"

namespace game {

namespace {

using st = Character::st;

constexpr std::size_t kKeepersPost = 8;
constexpr std::size_t kShrine = 13;

}  // namespace

eng::Routine Character::stateShrine() {
  co_await eng::nextFrame();
  speed = eng::gameRandom().range(2.5f, 4.0f);
  sayLine(*this, "I'll go to\n the shrine", "去神社");
  // Without the shrine's way point the visit is held where the character stands.
  if (eng::SceneObject* shrine = wayPoint(this, kShrine)) {
    const eng::Vector3 spot = shrine->transform().position() +
                              eng::Vector3{eng::gameRandom().range(-3.0f, 3.0f), 0, eng::gameRandom().range(-3.0f, 0.0f)};
    eng::Routine walk = move(spot, eng::Quaternion::identity());
    co_await walk;
  }
  personalSpace();
  showTalkText("");
  transform().setRotation(eng::Quaternion::identity());
  setAnimFloat(*this, "speed", 0);
  crossFadeNow(*this, "idle");
  co_await gameWait(eng::gameRandom().range(1.0f, 5.0f));
  crossFadeNow(*this, "Pose7");
  co_await gameWait(eng::gameRandom().range(10.0f, 20.0f));
  crossFadeNow(*this, "idle");
  handOver(*this, st::freetime);
}

eng::Routine Character::stateReimu() {
  co_await eng::seconds(2);
  showTalkText("");
  speed = eng::gameRandom().range(1.0f, 2.0f);
  const eng::ObjectRef post = wayPoint(this, kKeepersPost);
  // Without her post she stays where she is.
  if (!post) co_return;
  for (;;) {
    goal = post;
    goalNo = -1;
    goalBias = getEscapePos(1) - transform().position();
    eng::Routine walk = walkToTarget(this);
    co_await walk;
    if (isGoal) break;
  }
  if (post) transform().setRotation(post->transform().rotation());
}

}  // namespace game
