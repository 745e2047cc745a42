#pragma once
// Re-seeding the game's one generator at the points where start-up asks for a
// fresh sequence. The value the game would seed with (seconds since start, a
// millisecond of the clock) is mixed with the run's own seed, so one command
// line always gives the same cast while different seeds give different casts.
#include <cstdint>

namespace game {

// Seeds eng::gameRandom() with the run's seed (Engine config) mixed with `value`.
void reseedGameRandom(std::uint32_t value);

// The millisecond (0-999) of the current time: of the simulated clock in a
// headless run, of the local wall clock in a window.
int currentMillisecond();

}  // namespace game
