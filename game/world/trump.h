#pragma once
// trump: the four-player card table on "/Main" (the manager's trumpGame).
// For now it only records who sits at it: member holds the players' roster
// numbers (member[0] the player's own body while a game runs, -1 an empty
// place); the game itself comes with the mini-games. suteba and yama are the
// scene's pile and deck spots; state is the table's phase (0 no game).
#include <array>

#include "engine/data/fields.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace game {

class trump : public eng::Behaviour {
 public:
  static constexpr int playerMax = 4;
  std::array<int, playerMax> member{-1, -1, -1, -1};
  int state = 0;
  eng::ObjectRef suteba;
  eng::ObjectRef yama;

  void fields(eng::FieldVisitor& v) override {
    v("member", member);
    v("suteba", suteba);
    v("yama", yama);
    v("state", state);
  }
  // Ends a running game: the table back to state 0 and the manager's
  // MiniGameMode (on the same object) to 0.
  void endGame();
};

}  // namespace game
