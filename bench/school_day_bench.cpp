// The school day with the whole cast of a new game without zombies.
//   BM_FullCastLunchFrame  one engine frame at lunch (the warp panel's skip to
//                          11:30, 30 s later): the median of 600 frames, with
//                          the physics step (arg 1) and without it (arg 0:
//                          the physics step made longer than the span)
//   BM_SchoolDay           one game day at speed 1, from the click to the
//                          next morning's ladder step: wall time and frames
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>

#include "bench/frame_median.h"
#include "bench/new_game_school.h"
#include "game/manager/main.h"

namespace {

using game::Main;
using Clock = std::chrono::steady_clock;
constexpr int kLunchFrames = 600;

struct CastSchool : bench_support::NewGameSchool {
  CastSchool() : NewGameSchool("campus_school_day_bench") {}
};

void BM_FullCastLunchFrame(benchmark::State& state) {
  CastSchool school;
  if (!school.populated()) {
    state.SkipWithError("the population did not finish");
    return;
  }
  school.main->lunchTime();
  school.engine->runSeconds(30);
  if (state.range(0) == 0) school.engine->time().fixedDeltaTime = 1e6f;
  bench_support::timeFramesMedian(state, *school.engine, kLunchFrames);
}

void BM_SchoolDay(benchmark::State& state) {
  for (auto _ : state) {
    CastSchool school;
    if (!school.populated()) {
      state.SkipWithError("the population did not finish");
      return;
    }
    const std::int64_t firstFrame = school.engine->time().frameCount;
    const auto start = Clock::now();
    while (!(school.main->day == 1 && school.main->timeSchedule == 1)) school.engine->frame();
    state.counters["wall_s"] = std::chrono::duration<double>(Clock::now() - start).count();
    state.counters["frames"] = static_cast<double>(school.engine->time().frameCount - firstFrame);
  }
}

BENCHMARK(BM_FullCastLunchFrame)->Arg(1)->Arg(0)->Iterations(kLunchFrames)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SchoolDay)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
