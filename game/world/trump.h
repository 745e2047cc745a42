#pragma once
// trump: the four-player card table on "/Main" (the manager's trumpGame).
// For now it only records who sits at it: member holds the players' roster
// numbers (member[0] the player's own body while a game runs, -1 an empty
// place); the game itself comes with the mini-games. suteba and yama are the
// scene's pile and deck spots.
#include <array>

#include "engine/data/fields.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace game {

class trump : public eng::Behaviour {
 public:
  static constexpr int playerMax = 4;
  std::array<int, playerMax> member{-1, -1, -1, -1};
  eng::ObjectRef suteba;
  eng::ObjectRef yama;

  void fields(eng::FieldVisitor& v) override {
    v("member", member);
    v("suteba", suteba);
    v("yama", yama);
  }
};

}  // namespace game
