#pragma once
// house: the doorway of a town house. The houses have no interiors in the
// scene: the player walking into a doorway (and no interior standing) gets
// one made there, "room2" for an odd house number, else "room", the
// manager's targetRoom, and Main::inRoom is set; walking out clears it and
// removes the interior (things dropped inside stay). The first visit to each
// house (first) also leaves a coin 30 % of the time (value 50..149) and two
// random items of the manager's gameItems 13..38. The manager numbers the
// houses tagged "House" 0, 1, 2 ... in the order it finds them (no). Only the
// player's own body counts: a collider whose topmost object carries the
// Character of roster number 2.
#include "engine/data/fields.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace eng {
class Collider;
}  // namespace eng

namespace game {

class Main;

class house : public eng::Behaviour {
 public:
  static constexpr int kCoinChance = 3000;  // in 10000 first visits
  static constexpr int kFirstItem = 13, kLastItem = 38;

  eng::Ref<Main> main;  // "/Main", found at the first step
  bool first = true;    // no visit yet
  int no = 0;

  void fields(eng::FieldVisitor& v) override {
    v("first", first);
    v("no", no);
  }
  void onStart() override;
  void onTriggerEnter(eng::Collider& other) override;
  void onTriggerExit(eng::Collider& other) override;

 private:
  void furnish(eng::SceneObject& room);
};

}  // namespace game
