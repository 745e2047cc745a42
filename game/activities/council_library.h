#pragma once
// The council room and the library: a visitor alternates between strolls
// about the room and a seat on a free chair of the room's pool. What each
// turn does is a plain function of the draws, so it can be checked draw by
// draw; the chair search is its own step.
#include "engine/routine/routine.h"
#include "game/activities/free_time_decision.h"

namespace game {

class Character;

enum class ChairRoom { council, library };

enum class RoomTurn {
  leave,                 // library only: back to free time
  lookForChair,          // try the room's chairs
  strollAskingForBooks,  // library only: a stroll saying "Any good book?"
  stroll,                // a stroll, the balloon cleared
};

// One turn: in the library first a roll of 0..9999 below 500 leaves; then a
// roll above 7999 looks for a chair; otherwise a stroll, in the library with
// a further roll below 5000 asking for books.
RoomTurn decideRoomTurn(ChairRoom room, const FreeTimeDraw& draw);

// Tries the room's chairs in pool order, one chair per frame: a chair whose
// owner cell is taken is passed over; a free one is walked to, and passed over
// when the walk falls short or somebody claims it first. On arrival the
// visitor claims it (even over a claim of the same frame), sits 0.13 m
// forward of the chair for 10-25 game seconds and stands up; the claim stays
// until the pool gives it back once the visitor is 1 m away. Ends after the
// seat, or after the last chair.
eng::Routine lookForChair(Character* c, ChairRoom room);

}  // namespace game
