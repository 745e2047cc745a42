#pragma once
// bullet: a shot of the player's guns and the helicopter's. The shooter sets
// `fw` (unit flight direction), `owner` (roster number), `damage` and
// `speed` (m/s) right after creating it. It flies along fw for up to 16 s;
// its capsule widens from 0.05 to 0.2 m over the first 0.15 s. It delivers
// one hit: a character ("npc", "Sakura", "Naoko") not riding a vehicle takes
// `damage` by the body part touched, by the far rule when the player stood
// 30 m or more from the character at the shot; time bombs go off, mines are
// set off (an unarmed one stays), windows shatter, the goat loses 5, a cut-off
// zombie head and any loose body are knocked. It passes the player's bodies,
// guns, shells, its own effects and the water volumes; anything else ends it
// with an "Explosion" puff. Every contact logs "b other=" and the name.
#include <string>

#include "engine/math/vector.h"
#include "engine/data/fields.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace eng {
class CapsuleCollider;
class ComponentRegistry;
}  // namespace eng

namespace game {

class Main;

class bullet : public eng::Behaviour {
 public:
  static constexpr float kLifeSeconds = 16;
  static constexpr float kFarShot = 30;  // metres from the player at the shot

  eng::Vector3 fw;
  int owner = -1;
  float damage = 0;
  float timer = 0;
  std::string ps;  // the hit effect's template
  bool firstFlag = true;
  eng::Vector3 shootPos;  // where the player stood when the bullet started
  eng::Ref<Main> main;
  eng::ObjectRef gm;  // the last hit effect made
  float speed = 0;
  eng::Ref<eng::CapsuleCollider> col;

  void fields(eng::FieldVisitor& v) override;
  void onStart() override;
  void onFrame() override;
  void onTriggerEnter(eng::Collider& other) override;

 private:
  void strike();
};

void registerBullet(eng::ComponentRegistry& registry);

}  // namespace game
