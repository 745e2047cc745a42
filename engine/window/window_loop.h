#pragma once
// The window build's main loop: wall-clock frames until quit or the command
// line's limit (--seconds of unscaled time, --frames), writing the
// --screenshot PNG from the last frame. Logs the wall time the frames took.
#include "engine/app/headless_loop.h"

namespace eng {

class Engine;
class WindowService;
struct CommandLine;

// `beforeFrame` runs at every frame boundary, before the frame. Returns the
// process exit code: 1 when the screenshot could not be written.
int runWindowLoop(Engine& engine, WindowService& window, const CommandLine& cli,
                  const FrameBoundaryHook& beforeFrame = nullptr);

}  // namespace eng
