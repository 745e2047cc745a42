// The cast walking and looking in the school: a new game without zombies,
// run until the whole cast (roster 0-70) is in the world, then each of them
// planned from where the population put it to its desk or post.
//   CastCalcPath    one plan for each of the cast
//   CastGetNearest  GetNearest0(0) for each, everyone at the end of its walk
//   CastWalkFrame   one whole engine frame with the whole cast walking
#include <benchmark/benchmark.h>

#include <cstddef>
#include <string>
#include <vector>

#include "bench/new_game_school.h"
#include "engine/scene/scene.h"
#include "game/character/character.h"
#include "game/manager/main.h"

namespace {

using game::Character;
using game::Main;

struct CastSchool : bench_support::NewGameSchool {
  std::vector<Character*> cast;
  std::vector<eng::Vector3> starts;

  // The whole cast where the population put it (at home, in the flats, at the posts).
  CastSchool() : NewGameSchool("campus_cast_walking_bench") {
    for (int no = 0; no < static_cast<int>(Main::chcc.size()); ++no)
      if (Character* c = Main::rosterCharacter(no)) {
        cast.push_back(c);
        starts.push_back(c->transform().position());
      }
  }

  void planAll() {
    for (Character* c : cast) {
      c->goalNo = -1;
      c->goalBias = eng::Vector3::zero();
      c->goal = c->getMyDesk(c->no);
      if (!c->goal) {
        const std::string way = (c->no % 5 == 0) ? "/WayPoint/way" : "/WayPoint/way" + std::to_string(c->no % 5 + 1);
        c->goal = engine->scene().find(way);
      }
      c->calcPath();
      c->isGoal = false;
      c->isGoal2 = false;
    }
  }
  void backToStart() {
    for (std::size_t i = 0; i < cast.size(); ++i) cast[i]->transform().setPosition(starts[i]);
  }
};

void CastCalcPath(benchmark::State& state) {
  CastSchool school;
  for (auto _ : state) {
    state.PauseTiming();
    school.backToStart();
    state.ResumeTiming();
    school.planAll();
  }
  state.counters["plans"] = static_cast<double>(school.cast.size());
}

void CastGetNearest(benchmark::State& state) {
  CastSchool school;
  school.planAll();
  for (Character* c : school.cast) {
    c->transform().setPosition(c->goalPos);
    c->isGoal = true;
  }
  school.engine->frame();
  int seen = 0;
  for (auto _ : state) {
    seen = 0;
    for (Character* c : school.cast) {
      c->lookableNearestNo = -1;
      seen += c->GetNearest0(0) >= 0;
    }
    benchmark::DoNotOptimize(seen);
  }
  state.counters["searches"] = static_cast<double>(school.cast.size());
  state.counters["found"] = seen;
}

void CastWalkFrame(benchmark::State& state) {
  CastSchool school;
  school.planAll();
  int frames = 0;
  for (auto _ : state) {
    if (++frames % 240 == 0) {
      state.PauseTiming();
      school.backToStart();
      school.planAll();
      state.ResumeTiming();
    }
    school.engine->frame();
  }
  int walking = 0;
  for (Character* c : school.cast) walking += !c->isGoal && !c->isGoal2;
  state.counters["walkingAtEnd"] = walking;
}

BENCHMARK(CastCalcPath)->Unit(benchmark::kMillisecond);
BENCHMARK(CastGetNearest)->Unit(benchmark::kMicrosecond);
BENCHMARK(CastWalkFrame)->Unit(benchmark::kMillisecond);

}  // namespace
