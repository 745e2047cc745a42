#pragma once
// getAttacked: a knock-back receiver on a rigid body. A bat ("Bat") that
// touches it pushes it away with an impulse of 150 N s, a foot's kick
// hitbox ("RightFoot") with 200, along the line from the striker to it.
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace eng {
class ComponentRegistry;
class Rigidbody;
}  // namespace eng

namespace game {

class getAttacked : public eng::Behaviour {
 public:
  eng::Ref<eng::Rigidbody> rb;

  void fields(eng::FieldVisitor& v) override;
  void onCreate() override;
  void onTriggerEnter(eng::Collider& other) override;
};

void registerGetAttacked(eng::ComponentRegistry& registry);

}  // namespace game
