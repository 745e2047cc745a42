#pragma once
// `rotate`: turns its rigid body about the world's up axis at 70 degrees per
// second, through the physics engine, one physics step at a time.
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace eng {
class Rigidbody;
}

namespace game::testscene {

class rotate : public eng::Behaviour {
 public:
  static constexpr float kDegreesPerSecond = 70;

  eng::Ref<eng::Rigidbody> rb;
  float angle = 0;  // degrees

  void onStart() override;
  void onPhysicsStep() override;
};

}  // namespace game::testscene
