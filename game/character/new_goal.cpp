#include "game/character/character.h"
#include "game/character/walk_support.h"
#include "game/manager/main.h"

namespace game {

namespace {

// The player's own body is driven by the player unless autopilot is on.
bool drivenByPlayer(const Character& c) { return c.no == c.playerNo && !Main::Auto; }

}  // namespace

void Character::newGoal() {
  if (isDead || isExit || drivenByPlayer(*this)) return;
  if (isCommunicate) stopTaklingEachOther();
  stopAllRoutines();
  startRoutine(eventSystem().named("eventSystem"));
}

void Character::newGoal0(int state0, eng::ObjectRef goal0) {
  const Character* player = rosterCharacter(playerNo);
  if (freeze && player && player->isDakko == no) return;
  if (sleep || isDead || isExit || drivenByPlayer(*this)) return;
  // Fleeing, going to a body and pursuing are never cut short by the timetable.
  if (state == static_cast<int>(st::escape) || state == static_cast<int>(st::gotoAccident) ||
      state == static_cast<int>(st::gotoCapture))
    return;
  goalNo = -1;
  state = state0;
  goal = goal0;
  newGoal();
}

void Character::goCatchBall() {
  state = static_cast<int>(st::catchball);
  stopAllRoutines();
  startRoutine(eventSystem().named("eventSystem"));
}

}  // namespace game
