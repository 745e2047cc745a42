#pragma once
// TimeBomb: a carried bomb ("TimeBomb", "BigTimeBomb"). Setting `trigger`
// arms it (dropping it, taking it out of a desk, handing it over, a blow that
// strikes it); an armed bomb's fuse burns by the frame time and the bomb
// goes off when it runs out, 6 s after arming (the fuse counts only while
// armed). Explore() sets it off at once, armed or not (a bullet, a rocket);
// a bomb goes off once. The blast: game/combat/blast.h (2 m, 6 m for
// "BigTimeBomb").
#include "engine/data/fields.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace eng {
class ComponentRegistry;
}  // namespace eng

namespace game {

class Main;

class TimeBomb : public eng::Behaviour {
 public:
  eng::Ref<Main> main;
  float timer = 6;  // seconds of fuse once armed
  bool trigger = false;

  void fields(eng::FieldVisitor& v) override;
  // Finds the manager; the fuse is full.
  void onStart() override;
  void onFrame() override;
  void Explore();

 private:
  bool wentOff_ = false;
};

void registerTimeBomb(eng::ComponentRegistry& registry);

}  // namespace game
