#pragma once
// Mime: the land mine ("Mine", "BigMine"). A mine is an item characters can
// carry; it is armed (`trigger`) when it is put down, and once armed its
// safety time (seconds) runs out by the frame time. Explore() sets it off: an
// armed mine past its safety time blows up (game/combat/blast.h: 2 m, 6 m for
// "BigMine"), any other stays as it is. The zone sensor calls it when someone
// other than the player treads on the mine; bullets and rockets call it too.
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace eng {
class ComponentRegistry;
}

namespace game {

class Main;

class Mime : public eng::Behaviour {
 public:
  eng::Ref<Main> main;
  float safetyTimer = 2;
  bool trigger = false;  // armed

  void fields(eng::FieldVisitor& v) override;
  // Finds the manager; every mine starts unarmed.
  void onStart() override;
  void onFrame() override;
  void Explore();
};

void registerMime(eng::ComponentRegistry& registry);

}  // namespace game
