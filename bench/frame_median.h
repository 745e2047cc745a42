#pragma once
// One engine frame per benchmark iteration, timed on the wall clock; the
// median of the frames goes to the "median_ms" counter.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <vector>

#include "engine/app/engine.h"

namespace bench_support {

inline void timeFramesMedian(benchmark::State& state, eng::Engine& engine, std::size_t expectedFrames) {
  using Clock = std::chrono::steady_clock;
  std::vector<double> frameMs;
  frameMs.reserve(expectedFrames);
  for (auto _ : state) {
    const auto start = Clock::now();
    engine.frame();
    frameMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  if (frameMs.empty()) return;
  std::nth_element(frameMs.begin(), frameMs.begin() + static_cast<long>(frameMs.size() / 2), frameMs.end());
  state.counters["median_ms"] = frameMs[frameMs.size() / 2];
}

}  // namespace bench_support
