#pragma once
// `Player`: the test scenes' keyboard walker (not the game's player): the
// "Vertical" axis walks it along its forward at 3 units per second, the
// "Horizontal" axis turns it about its own up axis at 10 degrees per second.
#include "engine/scene/component.h"

namespace game::testscene {

class Player : public eng::Behaviour {
 public:
  static constexpr float kWalkSpeed = 3;   // units per second
  static constexpr float kTurnSpeed = 10;  // degrees per second

  float ax = 0;
  float ay = 0;

  void onFrame() override;
};

}  // namespace game::testscene
