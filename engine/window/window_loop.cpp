#include "engine/window/window_loop.h"

#include <SDL.h>

#include <algorithm>
#include <string>

#include "engine/app/cli.h"
#include "engine/app/engine.h"
#include "engine/core/log.h"
#include "engine/window/window_service.h"

namespace eng {

int runWindowLoop(Engine& engine, WindowService& window, const CommandLine& cli, const FrameBoundaryHook& beforeFrame) {
  const double ticksPerSecond = static_cast<double>(SDL_GetPerformanceFrequency());
  const Uint64 started = SDL_GetPerformanceCounter();
  Uint64 before = started;
  float wall = 1.0f / 60.0f;  // the first frame has no measured predecessor
  bool shot = false;
  while (!engine.quitRequested()) {
    const Time& time = engine.time();
    if (cli.frames > 0 && time.frameCount >= cli.frames) break;
    if (cli.seconds > 0 && time.unscaledTime >= cli.seconds - 1e-9) break;
    // The engine advances by exactly this (clamped) step, so the last frame is known before it runs.
    const float step = std::clamp(wall, 0.0f, engine.config().maxDeltaTime);
    const bool last = (cli.frames > 0 && time.frameCount + 1 >= cli.frames) ||
                      (cli.seconds > 0 && time.unscaledTime + step >= cli.seconds - 1e-9);
    if (last && !cli.screenshot.empty()) {
      window.captureNextFrame(cli.screenshot);
      shot = true;
    }
    if (beforeFrame) beforeFrame();
    engine.frame(wall);
    const Uint64 now = SDL_GetPerformanceCounter();
    wall = static_cast<float>(static_cast<double>(now - before) / ticksPerSecond);
    before = now;
  }
  // Set beside the game time of the engine's last line: they agree while the
  // window keeps up with the clock (frames longer than the longest step fall behind).
  logMessage("window: " + std::to_string(engine.time().frameCount) + " frames in " +
             std::to_string(static_cast<double>(SDL_GetPerformanceCounter() - started) / ticksPerSecond) +
             " s of wall time");
  if (!cli.screenshot.empty() && !shot) {
    logError("campus: stopped before the last frame; no screenshot written to " + cli.screenshot);
    return 1;
  }
  return window.lastPngWritten() ? 0 : 1;
}

}  // namespace eng
