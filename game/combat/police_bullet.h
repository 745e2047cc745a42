#pragma once
// PoliceBullet: a guard's shot. The shooter sets `fw` (unit flight direction)
// and `owner` (its roster number) right after creating it. From its first step
// it lives `timer` seconds (12), flying along fw at 5 m/s, and is destroyed
// when the time is up. What it hits comes with the bullets' hit code.
#include <string>

#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace eng {
class ComponentRegistry;
}  // namespace eng

namespace game {

class PoliceBullet : public eng::Behaviour {
 public:
  static constexpr float kLifeSeconds = 12;
  static constexpr float kMetresPerSecond = 5;

  eng::Vector3 fw;
  int owner = -1;
  float timer = 0;
  std::string ps;         // the hit effect's template
  bool firstFlag = true;  // the one hit not yet delivered

  void fields(eng::FieldVisitor& v) override;
  void onStart() override;
  void onFrame() override;
};

void registerPoliceBullet(eng::ComponentRegistry& registry);

}  // namespace game
