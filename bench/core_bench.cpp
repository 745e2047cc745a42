// Frame cost of many behaviours waiting in routines, and routine start/stop.
#include <benchmark/benchmark.h>

#include "engine/app/engine.h"
#include "engine/core/log.h"
#include "engine/routine/routine.h"

namespace {

class Waiter : public eng::Behaviour {
 public:
  int wakes = 0;
  // Never returns: it sleeps half a second, counts a wake and sleeps again, so at most frames it
  // is only waiting.
  eng::Routine wait() {
    for (;;) {
      co_await eng::seconds(0.5);
      ++wakes;
    }
  }
  // Needs a frame to finish, and RoutineStartStop runs none, so the routine is still pending when
  // it is stopped.
  eng::Routine once() { co_await eng::nextFrame(); }
  void onFrame() override { ++frames; }
  int frames = 0;
};

void FrameWithWaitingBehaviours(benchmark::State& state) {
  eng::setLogEcho(false);
  eng::Engine engine;
  const auto count = state.range(0);
  for (std::int64_t i = 0; i < count; ++i) {
    auto* w = engine.scene().createObject(std::to_string(i))->addComponent<Waiter>();
    w->startRoutine(w->wait());
  }
  // The first frame after the objects are made is left out of the timing.
  engine.frame();
  for (auto _ : state) engine.frame();
  state.counters["behaviours"] = static_cast<double>(count);
}
BENCHMARK(FrameWithWaitingBehaviours)->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);

void RoutineStartStop(benchmark::State& state) {
  eng::setLogEcho(false);
  eng::Engine engine;
  auto* w = engine.scene().createObject("w")->addComponent<Waiter>();
  for (auto _ : state) {
    eng::Routine r = w->startRoutine(w->once());
    r.stop();
    // No frame runs in this loop, so collect() is called by hand and its cost is part of each
    // iteration.
    engine.routines().collect();
  }
}
BENCHMARK(RoutineStartStop)->Unit(benchmark::kNanosecond);

}  // namespace
