#pragma once
// What the situations beside another character share: whether the frame's
// target stands close (strictly between 0.1 m and 1 m), and the L button's
// info sheet toggle for that character (the talk's L closes it the same way).
#include "game/player/action_rows.h"

namespace game {

class Character;

// The frame's target, a living person of a human kind standing close;
// nullptr otherwise.
Character* closePerson(const ActionFrame& f);
// The sheet of no2 closed when it is the one shown, else shown for no2.
void toggleInfoSheetOf(Character& player, int no2);
// The sheet closed and its text emptied.
void closeInfoSheet(Character& player);

}  // namespace game
