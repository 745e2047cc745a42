#pragma once
// The swimwear a beach-goer changes into, as a plain function of who it is
// and the draws, so the choice can be checked draw by draw.
#include "game/activities/free_time_decision.h"

namespace game {

// The costume (Character::cosNo) worn on the beach: 1 for boys and men of
// kinds 0-5; 34 for women of the staff (kinds 1-5); 32 for a girl with body
// model 1; any other girl 3 on a roll of 0..9999 up to 3999, else 32, 33 or 35
// by a second draw; anyone else keeps `current`. Draws are taken only when
// the choice needs them.
int swimwearFor(int kind, int sex, int model, int current, const FreeTimeDraw& draw);

}  // namespace game
