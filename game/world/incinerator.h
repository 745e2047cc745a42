#pragma once
// incinerator: the school's furnace behind the gym, two sliding doors and a
// fire. The player gives the commands from Main::points[22] (sw: 1 close,
// 2 open, 3 burn); state 0 closed, 1 open, 2 burning.
//   Opening / closing: each door eases toward its end (a linear blend by the
//   frame time, so it slows as it nears) and both snap there within 0.1 m.
//   The open doors stand 0.7 m aside along z (doorR back, doorL forward).
//   Burning (lit from closed or open; the doors stay where they are): 30 s,
//   the HUD counting down "Burning: remaining N sec". Once a second every
//   character's school bag within 0.8 m of `central` burns, and every living
//   character standing within 0.8 m screams and dies without blood; the
//   player dying there ends the game (game over, the music se20). At the end
//   the fire goes out, state 0 whatever the doors, and the dead within 1.7 m
//   are gone. Ticks and the countdown follow frame time.
#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace eng {
class SceneObject;
using ObjectRef = Ref<SceneObject>;
}  // namespace eng

namespace game {

class Character;
class Main;

class incinerator : public eng::Behaviour {
 public:
  static constexpr float kDoorTravel = 0.7f;
  static constexpr float kSnap = 0.1f;
  static constexpr float kBurnSeconds = 30;
  static constexpr float kFireReach = 0.8f;
  static constexpr float kDisposeReach = 1.7f;

  eng::ObjectRef doorL;
  eng::ObjectRef doorR;
  eng::Vector3 StartR, StartL, EndR, EndL;
  int sw = 0;
  int state = 0;
  eng::ObjectRef p1;
  eng::ObjectRef p2;
  float burnTimer = 0;
  eng::Ref<Main> main;
  eng::ObjectRef central;
  float timer = 0;

  void fields(eng::FieldVisitor& v) override;
  void onStart() override;
  void onFrame() override;

 private:
  void burnTick();
  void burnOut();
  // Both doors a frame's blend toward their ends; true once both snapped there.
  bool slideDoors(const eng::Vector3& toR, const eng::Vector3& toL, float dt);
  void setFire(bool on);
  bool bound_ = false;
};

}  // namespace game
