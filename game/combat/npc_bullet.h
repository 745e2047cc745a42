#pragma once
// NPCbullet: the shot of an armed character. The shooter sets `fw` (unit
// flight direction) and `owner` (its roster number) right after creating it.
// It flies along fw at 12 m/s for up to 20 s. It passes humans, its shooter,
// its shooter's gun ("Pistol", "M4_Rifle") and the water volumes; the first
// zombie (kind 50 and up) it touches takes 30 by the body part touched and
// the bullet flies on, ending at the next thing it touches with an
// "Explosion" puff that lasts its particle duration.
#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace eng {
class ComponentRegistry;
}  // namespace eng

namespace game {

class NPCbullet : public eng::Behaviour {
 public:
  static constexpr float kLifeSeconds = 20;
  static constexpr float kMetresPerSecond = 12;
  static constexpr float kDamage = 30;

  eng::Vector3 fw;
  int owner = -1;
  float timer = 0;
  bool firstFlag = true;

  void fields(eng::FieldVisitor& v) override;
  void onStart() override;
  void onFrame() override;
  void onTriggerEnter(eng::Collider& other) override;
};

void registerNPCbullet(eng::ComponentRegistry& registry);

}  // namespace game
