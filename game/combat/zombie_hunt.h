#pragma once
// What the zombies' two hunting routines share with their tests.

namespace game {

// The hunting zombie's speed factor on day `day` (days since the start):
// 1.0 up to day 1, 1.1 on days 2-3, 1.2 on 4-5, 1.3 on 6-7, 1.5 on 8-9,
// 1.7 on 10-11 and 1.9 from day 12 on.
float zombieDayFactor(int day);

}  // namespace game
