#pragma once
// house: the doorway of a town house. The houses have no interiors in the
// scene; the player's first visit to each is remembered (first), and the
// manager numbers the houses tagged "House" 0, 1, 2 ... in the order it finds
// them (no).
#include "engine/data/fields.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace game {

class Main;

class house : public eng::Behaviour {
 public:
  eng::Ref<Main> main;  // "/Main", found at the first step
  bool first = true;    // no visit yet
  int no = 0;

  void fields(eng::FieldVisitor& v) override {
    v("first", first);
    v("no", no);
  }
  void onStart() override;
};

}  // namespace game
