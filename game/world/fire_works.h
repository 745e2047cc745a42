#pragma once
// FireWorks: a fireworks item. `timer` is the fuse (seconds left, 0 while
// unlit), set when the item is put down; `type` the size of its show. The
// burning fuse and the show come with the manager's effects.
#include "engine/data/fields.h"
#include "engine/scene/component.h"

namespace game {

class FireWorks : public eng::Behaviour {
 public:
  float timer = 0;
  int type = 1;

  void fields(eng::FieldVisitor& v) override {
    v("timer", timer);
    v("type", type);
  }
};

}  // namespace game
