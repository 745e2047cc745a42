#pragma once
// tray: the fast-food tray the player builds a burger on. The counts are the
// parts placed by kind and in all (`step`); `food` is the first part placed,
// the meal the later parts stack on (none until one is placed); `preFood`,
// `preFood2` and `preFood3` the last three parts placed. The counter that
// fills it comes with the café actions; the item window's meal eats `food`.
#include "engine/data/fields.h"
#include "engine/scene/component.h"

namespace game {

class tray : public eng::Behaviour {
 public:
  int steak = 0;
  int chease = 0;
  int fish = 0;
  int bun = 0;
  int bun2 = 0;
  int step = 0;
  eng::ObjectRef food;
  eng::ObjectRef preFood;
  eng::ObjectRef preFood2;
  eng::ObjectRef preFood3;

  void fields(eng::FieldVisitor& v) override {
    v("steak", steak);
    v("chease", chease);
    v("fish", fish);
    v("bun", bun);
    v("bun2", bun2);
    v("step", step);
    v("food", food);
    v("preFood", preFood);
    v("preFood2", preFood2);
    v("preFood3", preFood3);
  }
};

}  // namespace game
