#pragma once
// Wire: the grapple hook. Whatever launches it sets `fw` (unit direction) and
// `owner`. It flies along fw at 15 m/s until it touches a chair ("chair") or
// a body whose root is "f02_h": it takes that (kinematic, parented to the
// wire) and reels it towards the player's hips, closing five times the
// remaining distance per second and stopping within 1 m. Touching the
// player's body "f02_h_tomoka" or "m01_h_satosi" while reeling lets the
// target go (falling again) and ends the wire; the player's other bodies keep
// it on the wire. It has no life limit.
#include <string>

#include "engine/math/vector.h"
#include "engine/data/fields.h"
#include "engine/scene/component.h"

namespace eng {
class ComponentRegistry;
}  // namespace eng

namespace game {

class Wire : public eng::Behaviour {
 public:
  static constexpr float kMetresPerSecond = 15;
  static constexpr float kReelRate = 5;  // of the remaining distance, per second
  static constexpr float kReelStop = 1;  // metres from the hips

  eng::Vector3 fw;
  int owner = -1;
  float timer = 0;
  std::string ps;
  bool firstFlag = true;
  eng::ObjectRef target;
  bool rev = false;  // reeling in

  void fields(eng::FieldVisitor& v) override;
  void onStart() override;
  void onFrame() override;
  void onTriggerEnter(eng::Collider& other) override;

 private:
  void grab(eng::SceneObject& object);
};

void registerWire(eng::ComponentRegistry& registry);

}  // namespace game
