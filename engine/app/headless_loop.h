#pragma once
// The headless main loop: fixed-step frames until the command line's limit
// (--frames, else --seconds of unscaled time, else until quit).
#include <functional>

namespace eng {

class Engine;
struct CommandLine;

// Called at every frame boundary, before the frame (the --click schedule).
using FrameBoundaryHook = std::function<void()>;

// Returns the process exit code (0).
int runHeadlessLoop(Engine& engine, const CommandLine& cli, const FrameBoundaryHook& beforeFrame);

}  // namespace eng
