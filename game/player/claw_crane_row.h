#pragma once
// Row 39 of the player's situations: the console of a claw crane.
#include "game/player/action_rows.h"

namespace game {

// At a console ("toycraw", "toycraw2", "toycraw3": cranes 0, 1, 2 of
// Main::craw): idle, a paid start for 50 cents (refused with 49 or less);
// moving back, B turns it sideways; moving sideways, A drops the claw. Each of
// these takes the frame; a crane busy lowering, gripping or returning offers
// nothing and lets the later rows act.
RowOutcome clawCraneRow(ActionFrame& f);

}  // namespace game
