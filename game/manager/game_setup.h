#pragma once
// Registers the game's component types with the engine; runs once before the
// first scene loads.
namespace eng {
class Engine;
}

namespace game {

void setupGame(eng::Engine& engine);

// The final save of the process: the store and the preferences, once. False
// when either was not written (each has logged why).
bool saveOnQuit();

}  // namespace game
