#pragma once
// SpringManager: lets a body's spring chains (eng::SpringBoneChains on the
// same object) swing only where it is worth it. The settings gate it every
// frame: with hair physics off or the lowest graphics quality no body swings.
// Past that, every 2 s it measures the distance to the player's body
// (Main::ch[2]): more than 8 m away, or no player body at all, the body is
// paused until the next check. A body therefore hangs still for its first
// 2 s. Without a manager at "/Main" the chains swing every frame.
//
// A body that stops swinging is put back on its pose (reset), and so is one
// that starts again, so that it neither freezes mid-swing nor whips.
// The chains advance in the late step, after the pose and the IK pass, on the
// engine's frame time.
#include "engine/data/fields.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace eng {
class ComponentRegistry;
class SpringBoneChains;
}  // namespace eng

namespace game {

class Main;

class SpringManager : public eng::Behaviour {
 public:
  static constexpr float kCheckSeconds = 2.0f;
  static constexpr float kReach = 8.0f;

  eng::Ref<Main> main;
  float countdown = kCheckSeconds;
  bool paused = true;

  void fields(eng::FieldVisitor& v) override;
  void onStart() override;
  void onLateFrame() override;

  // Whether the chains advanced in the last late step.
  bool simulating() const { return simulating_; }

 private:
  bool mayRun();

  eng::Ref<eng::SpringBoneChains> chains_;
  bool simulating_ = false;
};

// Registers "SpringManager" and "SpringSetup" (game/body/spring_setup.h).
void registerSpringComponents(eng::ComponentRegistry& registry);

}  // namespace game
