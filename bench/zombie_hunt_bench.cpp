// The zombies' hunt with the whole cast of a new game.
//   BM_HuntingFrame/N  one engine frame with N zombies hunting among the cast
//                      (20 is the wave cap: 15 wave zombies and 5 zombie
//                      girls), each put a metre from a member of the cast and
//                      run 10 s (past its 4 s opening) before the count: the median
//                      of 600 frames. N = 0 is the same school without them.
#include <benchmark/benchmark.h>

#include <cstddef>

#include "bench/frame_median.h"
#include "bench/new_game_school.h"
#include "engine/scene/object.h"
#include "game/character/character.h"
#include "game/manager/main.h"

namespace {

using game::Main;
constexpr int kFrames = 600;
constexpr int kGirlsPerWave = 5;

struct HuntSchool : bench_support::NewGameSchool {
  HuntSchool() : NewGameSchool("campus_zombie_hunt_bench") {}
};

// Zombie i goes beside cast member 3 i (mod the cast), facing the way it faces.
void releaseZombies(HuntSchool& school, int count) {
  const std::size_t cast = Main::chcc.size();
  for (int i = 0; i < count; ++i) {
    const game::Character* near = nullptr;
    for (std::size_t k = 0; k < cast && !near; ++k) {
      const game::Character* c = Main::chcc[(3 * static_cast<std::size_t>(i) + k) % cast].get();
      if (c && !c->isExit && c->type < static_cast<int>(game::CharacterType::zombie)) near = c;
    }
    school.main->chIndex = static_cast<int>(Main::ch.size());
    school.main->spawn(i < count - kGirlsPerWave ? 50 : 54);
    game::Character* z = Main::chcc.back().get();
    if (!z || !near) continue;
    const eng::Transform& at = near->transform();
    z->transform().setPositionAndRotation(at.position() + at.forward(), at.rotation());
  }
}

void BM_HuntingFrame(benchmark::State& state) {
  Main::ZombieSpawn = 0;
  HuntSchool school;
  if (!school.populated()) {
    state.SkipWithError("the population did not finish");
    return;
  }
  releaseZombies(school, static_cast<int>(state.range(0)));
  school.engine->runSeconds(10);
  bench_support::timeFramesMedian(state, *school.engine, kFrames);
  int hunting = 0;
  for (const eng::Ref<game::Character>& ref : Main::chcc)
    if (const game::Character* c = ref.get(); c && !c->isDead && c->type >= 50) ++hunting;
  state.counters["zombies"] = hunting;
  Main::ZombieSpawn = 1;
}

BENCHMARK(BM_HuntingFrame)->Arg(0)->Arg(20)->Iterations(kFrames)->Unit(benchmark::kMillisecond);

}  // namespace
