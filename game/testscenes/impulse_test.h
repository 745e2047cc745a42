#pragma once
// `RagdollTest`: the space key gives the scene's rigid body an impulse of
// `force` straight up.
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace eng {
class Rigidbody;
}

namespace game::testscene {

class RagdollTest : public eng::Behaviour {
 public:
  eng::Ref<eng::Rigidbody> rb;
  float force = 0;  // N·s

  void fields(eng::FieldVisitor& v) override;
  void onFrame() override;
};

}  // namespace game::testscene
