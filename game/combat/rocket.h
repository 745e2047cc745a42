#pragma once
// Rocket: the rocket launcher's and the helicopter's shot. The shooter sets
// `fw` (unit flight direction) and `owner` right after creating it. It flies
// along fw at 15 m/s for up to 20 s and explodes at its first hit (the blast
// of game/combat/blast.h, 3 m, and fire 30 on every car within 4.5 m of it).
// It flies through the water and pool volumes, its launcher and four of the
// player's bodies ("f05_h_satomi" is struck like anyone). Until it has struck
// a character it passes time bombs and mines, setting them off (a mine only
// when armed and past its safety time).
#include <string>

#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace eng {
class ComponentRegistry;
}  // namespace eng

namespace game {

class CarAI;
class Main;

class Rocket : public eng::Behaviour {
 public:
  eng::Vector3 fw;
  int owner = -1;
  float timer = 0;  // life left, seconds
  std::string ps;
  bool firstFlag = false;
  eng::Ref<Main> main;
  eng::Ref<CarAI> carAI;

  void fields(eng::FieldVisitor& v) override;
  // Finds the manager and the traffic manager ("/CarAI"); 20 s of life.
  void onStart() override;
  void onFrame() override;
  void onTriggerEnter(eng::Collider& other) override;
  void onCollisionEnter(const eng::Collision& collision) override;
  void Explore();
};

void registerRocket(eng::ComponentRegistry& registry);

}  // namespace game
