/*
 * Steps the engine frame after frame without waiting between them.
 */
#include "engine/app/headless_loop.h"

#include <cstdint>

#include "engine/app/cli.h"
#include "engine/app/engine.h"

namespace eng {

int runHeadlessLoop(Engine& engine, const CommandLine& cli, const FrameBoundaryHook& beforeFrame) {
  // The 1e-9 keeps rounding in the summed time from adding one frame too many.
  const double end = engine.time().unscaledTime + cli.seconds - 1e-9;
  for (std::int64_t ran = 0; !engine.quitRequested(); ++ran) {
    if (cli.frames > 0 ? ran >= cli.frames : cli.seconds > 0 && engine.time().unscaledTime >= end) break;
    if (beforeFrame) beforeFrame();
    engine.frame();
  }
  return 0;
}

}  // namespace eng
