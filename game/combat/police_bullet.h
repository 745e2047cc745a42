#pragma once
// PoliceBullet: a guard's shot. The shooter sets `fw` (unit flight direction)
// and `owner` (its roster number) right after creating it. From its first step
// it lives `timer` seconds (12), flying along fw at 5 m/s, and is destroyed
// when the time is up. It delivers one hit of 20 by the body part touched to
// a character or the player (never "Sakura", and not through the victim's own
// held or stowed object of the touched name); shields ("shield") and helmets
// ("Soldier_helmet") stop it unhurt. It passes the water volumes, the guard's
// rifle and other police bullets; anything else ends it with an "Explosion"
// puff (gone after 2 s).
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
  static constexpr float kDamage = 20;

  eng::Vector3 fw;
  int owner = -1;
  float timer = 0;
  std::string ps;         // the hit effect's template
  bool firstFlag = true;  // the one hit not yet delivered

  void fields(eng::FieldVisitor& v) override;
  void onStart() override;
  void onFrame() override;
  void onTriggerEnter(eng::Collider& other) override;
};

void registerPoliceBullet(eng::ComponentRegistry& registry);

}  // namespace game
