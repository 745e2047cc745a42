#pragma once
// What the phase functions of the school day, the weekend and the school
// events share when they hand the cast its activities.
#include "game/character/character.h"
#include "game/manager/main.h"

namespace game {

inline bool inState(const Character& c, Character::st s) { return c.state == static_cast<int>(s); }

// Fleeing, going to a body or pursuing: the timetable leaves them alone.
inline bool inUrgentState(const Character& c) {
  return inState(c, Character::st::escape) || inState(c, Character::st::gotoAccident) ||
         inState(c, Character::st::gotoCapture);
}

// Kinds below 40 follow the school day; the others keep their own routines.
inline bool followsSchoolDay(const Character& c) { return c.type < static_cast<int>(CharacterType::crowd); }

// Every roster entry whose character still exists, with its roster number.
template <class Visit>
void forEachCharacter(Visit visit) {
  for (int no = 0; no < static_cast<int>(Main::chcc.size()); ++no)
    if (Character* c = Main::rosterCharacter(no)) visit(*c, no);
}

// A character at the beach puts its uniform back on and takes the bus back
// first; `after` is the activity it takes once it has arrived.
void takeBusBackFromBeach(Character& c, int after);

}  // namespace game
