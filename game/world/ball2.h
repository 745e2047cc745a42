#pragma once
// ball2: a thrown ball ("sball", "bball", "vball"), arrow or knife. `owner` is
// the roster number of its thrower while it flies (-1 otherwise) and `timer`
// the seconds of straight flight it has left. For now it only records them:
// the flight and the catch come with the ball games.
#include "engine/data/fields.h"
#include "engine/scene/component.h"

namespace game {

class ball2 : public eng::Behaviour {
 public:
  int owner = -1;
  float timer = 0;
  int zansu = 0;  // pieces it stands for: knives left in a held stack, arrows in a bow; 1 in flight

  void fields(eng::FieldVisitor& v) override {
    v("owner", owner);
    v("timer", timer);
    v("zansu", zansu);
  }
};

}  // namespace game
