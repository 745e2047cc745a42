#pragma once
// desk: a classroom desk. `owner` is the roster number of the student who
// sits at it (-1 none); `item` is what the player has put into it (none when
// empty), which its student takes out on sitting down.
#include "engine/data/fields.h"
#include "engine/scene/component.h"

namespace game {

class desk : public eng::Behaviour {
 public:
  int owner = -1;
  eng::ObjectRef item;

  void fields(eng::FieldVisitor& v) override {
    v("owner", owner);
    v("item", item);
  }
};

}  // namespace game
