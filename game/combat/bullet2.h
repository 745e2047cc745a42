#pragma once
// bullet2: an explosive shot carried by a template whose own body moves it.
// Its first contact with anything ends it with an "Explosion" puff (gone
// after 2 s): a car ("Car", "Car2") with a `Car` record takes a hit of 5
// along the shot, a window ("win", "bigWin") shatters. Every contact logs
// "b2 other=" and the name.
#include <string>

#include "engine/data/fields.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace eng {
class ComponentRegistry;
}  // namespace eng

namespace game {

class Main;

class bullet2 : public eng::Behaviour {
 public:
  std::string ps;     // the hit effect's template
  eng::ObjectRef gm;  // the last hit effect made
  eng::Ref<Main> main;

  void fields(eng::FieldVisitor& v) override;
  void onStart() override;
  void onTriggerEnter(eng::Collider& other) override;
};

void registerBullet2(eng::ComponentRegistry& registry);

}  // namespace game
