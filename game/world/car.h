#pragma once
// Car: a traffic car ("Car", "Car2" templates). For now it stands where it is
// and only takes hits: fire lowers its health. Driving, braking, smoke and
// the wreck come with the traffic.
#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace eng {
class ComponentRegistry;
}  // namespace eng

namespace game {

class Car : public eng::Behaviour {
 public:
  float hp = 20;  // damage left

  void fields(eng::FieldVisitor& v) override;
  // A hit from outside along `fw` of strength `pow` (melee 5 or 20, bullets
  // 5, a rocket's blast 30).
  void fire(eng::Vector3 fw, float pow);
};

void registerCar(eng::ComponentRegistry& registry);

}  // namespace game
