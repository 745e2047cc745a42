// State basement: a captive wanders a little in the basement, calls for
// help now and then, and sits or stands a while between moves. The player's
// own body (no autopilot) only calls out once.
#include "engine/core/random.h"
#include "engine/routine/routine.h"
#include "game/activities/game_wait.h"
#include "game/activities/routine_steps.h"
#include "game/character/character.h"
#include "game/manager/main.h"

namespace game {

eng::Routine Character::stateBasement() {
  sayLine(*this, "help me", "快来帮忙");
  eng::Random& random = eng::gameRandom();
  for (;;) {
    if (no == playerNo && !Main::Auto) {
      showTalkText("");
      co_return;
    }
    isSitdown = false;
    setAnimBool(*this, "Bath", false);
    speed = random.range(0.4f, 1.3f);
    goal = {};
    goalNo = -1;
    goalPos = getEscapePos(2);
    co_await walkToTarget(this);
    const int say = random.range(0, 9999);
    if (say < 1000)
      sayLine(*this, "help me", "快来帮忙");
    else if (say < 2000)
      sayLine(*this, "I want to go home", "想回家");
    else if (say < 3000)
      sayLine(*this, "I'm scared!", "我很害怕!");
    else
      showTalkText("");
    if (random.range(0, 9999) < 2000) {
      isSitdown = true;
      setAnimBool(*this, "Bath", true);
      co_await gameWait(random.range(10.0f, 20.0f));
    } else {
      co_await gameWait(random.range(1.0f, 20.0f));
    }
  }
}

}  // namespace game
