#pragma once
// Who can notice what happens around it and go along with it: the watchers
// of a confession or a kiss, the crowd round a remarkable deed and those the
// phone's commands reach.
#include "game/character/character.h"
#include "engine/scene/object.h"
#include "game/manager/main.h"

namespace game {

// A living, present person, awake and neither petrified nor iced.
inline bool canTakeNotice(const Character& c) {
  return isHumanKind(c.type) && !c.isDead && !c.isExit && !c.isSleep && !c.sleep && !c.isRocked && !c.isIced;
}

// The body the player holds in its arms: it notices, but stays carried.
inline bool carriedByPlayer(const Character& c) {
  const Character* player = Main::rosterCharacter(c.playerNo);
  return player && player->isDakko == c.no;
}

// `c` comes over to stand by `caller`, at the caller's present place.
inline void comeOver(Character& c, const Character& caller) {
  c.reportNo = caller.no;
  c.state = static_cast<int>(Character::st::Call);
  c.goal = {};
  c.goalPos = caller.transform().position();
  c.goalNo = -1;
  c.newGoal();
}

}  // namespace game
