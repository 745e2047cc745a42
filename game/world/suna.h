#pragma once
// suna: a sand pile the player digs in and fills again. `count` is the depth
// dug in steps (0..5) and `flag` is set while the hole is fully dug; every
// pile starts untouched. The player's dig-and-fill action changes both.
#include "engine/data/fields.h"
#include "engine/scene/component.h"

namespace game {

class suna : public eng::Behaviour {
 public:
  int count = 0;
  bool flag = false;

  void fields(eng::FieldVisitor& v) override {
    v("count", count);
    v("flag", flag);
  }
  void onStart() override {
    flag = false;
    count = 0;
  }
};

}  // namespace game
