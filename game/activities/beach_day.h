#pragma once
// What a day at the beach decides, as plain functions of who the beach-goer
// is and the draws, so each choice can be checked draw by draw: the swimwear,
// the activity of one cycle, whether the lover is on the beach too; and the
// search for a free place of the beach's pool.
#include "engine/routine/routine.h"
#include "game/activities/free_time_decision.h"

namespace game {

class Character;

// The beach area: z at most -182 in world coordinates.
inline constexpr float kBeachEdgeZ = -182;

// The costume (Character::cosNo) worn on the beach: 1 for boys and men of
// kinds 0-5; 34 for women of the staff (kinds 1-5); 32 for a girl with body
// model 1; any other girl 3 on a roll of 0..9999 up to 3999, else 32, 33 or 35
// by a second draw; anyone else keeps `current`. Draws are taken only when
// the choice needs them.
int swimwearFor(int kind, int sex, int model, int current, const FreeTimeDraw& draw);

enum class BeachActivity {
  joinLover,  // draw below 3500 with the lover on the beach
  stand,      // below 1000: standing still 5-30 s
  seiza,      // 1000-1499: kneeling 30-60 s
  bath,       // 1500-1999: sitting in the water 30-60 s
  sleepPose,  // 2000-2499: lying ("Sleep2") 30-60 s
  sleepFlag,  // 2500-2999: lying (flag "Sleep") 30-60 s
  seekPlace,  // a student from 9000: a free place of the pool
  stroll,     // anything else: a walk within 5 m
};

// The activity of one cycle for a draw of 0..9999.
BeachActivity beachActivityFor(int draw, bool student, bool loverOnBeach);

// The lover (a roster number, -1 none) stands on the beach; a number outside
// the roster or an empty entry counts as away.
bool loverOnTheBeach(int lover);

// The search for a place among the first ten of the beach's pool (fewer when
// the pool is smaller): none free, and it ends at once; else a place is
// drawn, a frame waited, and a free one walked to; a place taken meanwhile or
// a walk that ends short counts as a failed draw, and the 100th failed draw
// ends the search. On arrival the place is claimed: `claimed` is its index,
// -1 when the search gave up.
eng::Routine seekBeachPlace(Character* c, int* claimed);

}  // namespace game
