// Cleaning the school at 14:30: students walk to their own classroom chair,
// take a deck brush and scrub the floor around their desk spot by spot until
// the next phase of the day sends them on (the dispatcher then throws the
// brush away and stops the scrubbing motion). Everybody else has free time.
#include <string>

#include "engine/core/random.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "game/activities/game_wait.h"
#include "game/activities/routine_steps.h"
#include "game/character/character.h"
#include "game/manager/scene_util.h"

namespace game {

namespace {

using st = Character::st;

constexpr float kScrubAreaMetres = 2;  // each axis around the chair

// The brush the student scrubs with, in the right hand and kept as the
// temporary item the dispatcher destroys at the next restart. A missing
// template leaves the student scrubbing with empty hands.
void takeDeckBrush(Character& c) {
  if (c.tempItem) {
    c.gameObject().scene().destroy(c.tempItem.get());
    c.tempItem = {};
  }
  eng::SceneObject* brush =
      instantiateNamed("deckbrush", c.transform().position(), c.transform().rotation());
  if (!brush) return;
  c.itemEquipRightHand(brush);
  c.tempItem = brush;
}

}  // namespace

eng::Routine Character::stateCleanSchool() {
  if (type != static_cast<int>(CharacterType::student)) {
    handOver(*this, st::freetime);
    co_return;
  }
  sayLine(*this, "Let's clean", "打扫");
  isSitdown = false;
  setAnimBool(*this, "SitDown", false);

  // Without a chair of its own the student waits and looks again, as after
  // a walk that fell short.
  bool chairMissingLogged = false;
  eng::ObjectRef chair;
  for (;;) {
    chair = getMyDesk(no);
    if (chair) {
      goal = chair;
      goalNo = -1;
      eng::Routine walk = walkToTarget(this);
      co_await walk;
      if (isGoal && chair) break;
    } else if (!chairMissingLogged) {
      logNotFound("studentChair[" + std::to_string(no) + "]");
      chairMissingLogged = true;
    }
    co_await gameWaitPlusOne(3);
  }

  const eng::Vector3 base = chair->transform().position();
  takeDeckBrush(*this);

  for (;;) {
    goal = {};
    goalNo = -1;
    goalPos = getEscapePos(base, kScrubAreaMetres);
    speed = eng::gameRandom().range(0.3f, 1.0f);
    eng::Routine walk = walkToTarget(this);
    co_await walk;
    while (!isGoal) {
      setAnimBool(*this, "Sanity", true);
      const float scrub = eng::gameRandom().range(3.0f, 5.0f);
      co_await gameWait(scrub);
      setAnimBool(*this, "Sanity", false);
      eng::Routine again = walkToTarget(this);
      co_await again;
    }
    setAnimBool(*this, "Sanity", true);
    const float scrub = eng::gameRandom().range(5.0f, 15.0f);
    co_await gameWait(scrub);
    setAnimBool(*this, "Sanity", false);
  }
}

}  // namespace game
