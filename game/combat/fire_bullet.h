#pragma once
// FireBullet: the flamegun's shot. The shooter sets `fw` (unit flight
// direction) and `owner` right after creating it. It flies along fw at 15 m/s
// for its first second, passing through the player's own bodies, and comes to
// rest at the first thing it touches that is not a body; it is gone 30 s
// after the shot. Every character whose body it touches, flying or at rest,
// burns to death without blood (the player's own once it rests), except one
// frozen in ice, whom it thaws, and one held still or riding, whom it leaves
// alone (game/combat/burning.h). A body root without a character is nobody.
#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace eng {
class ComponentRegistry;
}  // namespace eng

namespace game {

class Main;

class FireBullet : public eng::Behaviour {
 public:
  static constexpr float kFlightSeconds = 1;
  static constexpr float kLifeSeconds = 30;
  static constexpr float kMetresPerSecond = 15;

  eng::Vector3 fw;
  int owner = -1;
  float timer = kFlightSeconds;   // flight left; 0 once at rest
  float timer2 = kLifeSeconds;    // life left
  eng::Ref<Main> main;

  void fields(eng::FieldVisitor& v) override;
  void onStart() override;
  void onFrame() override;
  void onTriggerEnter(eng::Collider& other) override;

 private:
  int thawedNo_ = -1;
};

void registerFireBullet(eng::ComponentRegistry& registry);

}  // namespace game
