#pragma once
// Start-up shared by the executable and the tests: registers the engine's
// component types and runs an engine from a command line.
#include <functional>

#include "engine/app/cli.h"

namespace eng {

class Engine;

// Registers every component type of the engine layer (idempotent).
void registerEngineComponents();

// Adds the engine's services (input, UI, physics, navigation, animation,
// rendering, audio) in their hook order; the window, when there is one, comes
// after them. Headless runs and tests open no audio device.
void installEngineServices(Engine& engine, bool openAudioDevice = false);

// A hook that registers the game's own types and services; runs before the
// first scene loads.
using GameSetup = std::function<void(Engine&)>;

// Builds an engine from the command line, loads the scene and runs it until
// the time or frame limit, or until a stop (stop_rule.h: quit or a stop
// signal), playing the --click list (click_schedule.h). Returns the run's exit
// code: 1 when a click failed or never came (exitStatusAfterStop then weighs
// it against the final save).
int runEngine(const CommandLine& cli, const GameSetup& gameSetup = nullptr);

// The scene a run loads when none is named.
const char* defaultSceneName();

}  // namespace eng
