#pragma once
// fire: one flame of the fire the player lights with a spray can
// (Main::FireSystem). Main::FireCount counts the flames alive, never more
// than kMaxCount: a flame made while that many burn removes itself uncounted
// at its first step, and one that has burnt its 60 s goes out and is
// uncounted. From 5 s on, every 5 s until it succeeds, a flame tries to light
// one neighbour 1 m away in a random upward direction; the line there must be
// clear of everything on layer "Default", and fewer than kMaxCount may burn.
// Each flame lights at most one. A character whose body it touches burns, is
// thawed or is left alone as the flame shot does (game/combat/burning.h).
// All times are engine seconds.
#include <optional>

#include "engine/physics/physics_world.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace eng {
class ComponentRegistry;
}  // namespace eng

namespace game {

class Main;

class fire : public eng::Behaviour {
 public:
  static constexpr int kMaxCount = 20;
  static constexpr float kLifeSeconds = 60;
  static constexpr float kSpreadSeconds = 5;

  float timer = 0;   // since lit
  float timer2 = 0;  // since the last try to spread
  std::optional<eng::RaycastHit> hit;  // the last spread test
  eng::Ref<Main> main;
  bool flag = true;  // until it has lit its neighbour

  void fields(eng::FieldVisitor& v) override;
  void onStart() override;
  void onFrame() override;
  void onTriggerEnter(eng::Collider& other) override;

 private:
  void spread();
  bool counted_ = false;
  int thawedNo_ = -1;
};

void registerFire(eng::ComponentRegistry& registry);

}  // namespace game
