#pragma once
// Goat: the goat in its pen ("/goat"). For now it only takes hits: each
// lowers its health, which starts full (hpMax) and stops at 0. Grazing,
// feeding and its animations come with the animals.
#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace eng {
class ComponentRegistry;
}  // namespace eng

namespace game {

class Goat : public eng::Behaviour {
 public:
  float hp = 30;
  float hpMax = 30;

  void fields(eng::FieldVisitor& v) override;
  void onStart() override;
  // A hit of `damage` at `pos` (melee 5 or 10, bullets 5).
  void getDamage(float damage, eng::Vector3 pos);
};

void registerGoat(eng::ComponentRegistry& registry);

}  // namespace game
