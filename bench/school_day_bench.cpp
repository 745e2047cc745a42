// The school day with the whole cast of a new game without zombies.
//   BM_FullCastLunchFrame  one engine frame at lunch (the warp panel's skip to
//                          11:30, 30 s later): the median of 600 frames, with
//                          the physics step (arg 1) and without it (arg 0:
//                          the physics step made longer than the span)
//   BM_FullCastIkPasses    the same lunch: the time one frame's IK passes of the
//                          whole cast take (every Character on a root animator
//                          and every IK component), run once more after each
//                          frame; "median_ms" is what the passes add a frame
//   BM_SchoolDay           one game day at speed 1, from the click to the
//                          next morning's ladder step: wall time and frames
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <vector>

#include "bench/frame_median.h"
#include "bench/new_game_school.h"
#include "engine/anim/animator.h"
#include "engine/scene/scene.h"
#include "game/body/ik.h"
#include "game/character/character.h"
#include "game/manager/main.h"

namespace {

using game::Main;
using Clock = std::chrono::steady_clock;
constexpr int kLunchFrames = 600;

struct CastSchool : bench_support::NewGameSchool {
  CastSchool() : NewGameSchool("campus_school_day_bench") {}
};

// The populated school 30 s into lunch; false (the benchmark skipped) when
// the population did not finish.
bool atLunch(benchmark::State& state, CastSchool& school) {
  if (!school.populated()) {
    state.SkipWithError("the population did not finish");
    return false;
  }
  school.main->lunchTime();
  school.engine->runSeconds(30);
  return true;
}

void BM_FullCastLunchFrame(benchmark::State& state) {
  CastSchool school;
  if (!atLunch(state, school)) return;
  if (state.range(0) == 0) school.engine->time().fixedDeltaTime = 1e6f;
  bench_support::timeFramesMedian(state, *school.engine, kLunchFrames);
}

void BM_FullCastIkPasses(benchmark::State& state) {
  CastSchool school;
  if (!atLunch(state, school)) return;
  std::vector<eng::Behaviour*> passes;
  for (game::Character* c : school.engine->scene().findAllComponents<game::Character>())
    if (c->gameObject().getComponent<eng::Animator>()) passes.push_back(c);
  for (game::IK* ik : school.engine->scene().findAllComponents<game::IK>()) passes.push_back(ik);
  std::vector<double> passMs;
  passMs.reserve(kLunchFrames);
  for (auto _ : state) {
    school.engine->frame();
    const auto start = Clock::now();
    for (eng::Behaviour* pass : passes)
      if (pass->enabled() && pass->gameObject().activeInHierarchy()) pass->onIK(0);
    passMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  state.counters["passes"] = static_cast<double>(passes.size());
  if (passMs.empty()) return;
  std::nth_element(passMs.begin(), passMs.begin() + static_cast<long>(passMs.size() / 2), passMs.end());
  state.counters["median_ms"] = passMs[passMs.size() / 2];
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
BENCHMARK(BM_FullCastIkPasses)->Iterations(kLunchFrames)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SchoolDay)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
