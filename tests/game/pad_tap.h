#pragma once
// A tap on one of the player's on-screen pads ("PadA", "PadB", "PadX",
// "PadY", "PadL", "PadR") as a finger makes it: pressed in one frame and let
// go in the next, whose own input poll clicks the pad before the player's
// frame reads it.
#include <gtest/gtest.h>

#include <string>

#include "engine/input/input.h"
#include "engine/math/vector.h"
#include "engine/scene/object.h"
#include "engine/ui/ui_system.h"
#include "game/game_fixture.h"

namespace pad_tap {

// The HUD with its pads shown, as play shows it (fixtures that begin play
// with the clock held leave it hidden).
inline void showHud(game_test::GameRun& run) {
  if (eng::SceneObject* hud = run.find("/Canvas/Game")) hud->setActive(true);
}

inline void tapPad(game_test::GameRun& run, const std::string& pad) {
  eng::Vector2 at;
  ASSERT_TRUE(eng::ui().elementCenter("/Canvas/Game/Joypad/" + pad, at)) << pad;
  eng::input().setMouse(at, eng::Input::kMouseLeftBit);
  run.runFrames(1);
  eng::input().setMouse(at, 0);
  run.runFrames(1);
}

}  // namespace pad_tap
