#pragma once
// The waits of the activity routines. A game wait follows the game clock's
// speed (Main::speed4: at 2 it lasts half as long); a fixed wait (plain
// eng::seconds) does not.
#include "engine/routine/routine.h"
#include "game/manager/main.h"

namespace game {

// x seconds of game time.
inline eng::WaitAwaiter gameWait(float x) { return eng::seconds(x / Main::speed4); }
// x seconds of game time and one more fixed second.
inline eng::WaitAwaiter gameWaitPlusOne(float x) { return eng::seconds(x / Main::speed4 + 1); }

}  // namespace game
