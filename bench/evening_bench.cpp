// One engine frame of the school at 18:30 with the whole cast of a new game
// without zombies: the day's ladder past club time and the after-school
// step, everyone's slow ticks (sightings, errands, umbrellas) and witness
// sight tests. The median of 600 frames.
//   arg 0  a dry evening, nothing for the witnesses to see
//   arg 1  rain (every slow tick casts its roof ray) and the player swinging
//          a weapon all along (every witness's sight test runs each frame)
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "bench/new_game_school.h"
#include "game/character/character.h"
#include "game/manager/main.h"

namespace {

using game::Main;
using Clock = std::chrono::steady_clock;
constexpr int kFrames = 600;
// The ladder's after-school step sets the clock to 18:00 when it runs, so the
// clock is put forward once the ladder has caught up; 30 s of play then end
// near 18:30.
constexpr float kTwentyFivePastSix = 18 * 3600 + 25 * 60;

struct EveningSchool : bench_support::NewGameSchool {
  EveningSchool() : NewGameSchool("campus_evening_bench") {}
};

void BM_EveningFrame(benchmark::State& state) {
  EveningSchool school;
  if (!school.populated()) {
    state.SkipWithError("the population did not finish");
    return;
  }
  const bool busy = state.range(0) == 1;
  school.main->ClubTime();
  school.main->datetime = kTwentyFivePastSix;
  school.engine->runSeconds(5);
  school.main->datetime = kTwentyFivePastSix;
  if (busy) school.main->whether = 1;
  school.engine->runSeconds(30);
  state.counters["start_h"] = school.main->datetime / 3600;
  game::Character* player = Main::rosterCharacter(school.main->playerNo);
  std::vector<double> frameMs;
  frameMs.reserve(kFrames);
  for (auto _ : state) {
    if (busy && player) {
      player->nowSwing = true;
      player->timer4 = 1;
    }
    const auto start = Clock::now();
    school.engine->frame();
    frameMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  std::nth_element(frameMs.begin(), frameMs.begin() + static_cast<long>(frameMs.size() / 2), frameMs.end());
  state.counters["median_ms"] = frameMs[frameMs.size() / 2];
}

BENCHMARK(BM_EveningFrame)->Arg(0)->Arg(1)->Iterations(kFrames)->Unit(benchmark::kMillisecond);

}  // namespace
