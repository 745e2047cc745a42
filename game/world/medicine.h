#pragma once
// Medicine: a medicine bottle. `no` is the medicine number, set on the
// template or by the shop that sells it: 0 poison, 1 survive, 2 sleeping,
// 3 zombie, 4 diuretic, 5 anti-zombie, 6 hunger, 7 HP recovery, 8 frozen,
// 9 petrified; any other number is an unknown liquid. On its first step the
// bottle takes the shown name of its number in the language of the moment
// and is full.
#include <string>

#include "engine/data/fields.h"
#include "engine/scene/component.h"

namespace game {

// The shown name of medicine `no` in English or Chinese.
const std::string& medicineName(int no, bool english);

class Medicine : public eng::Behaviour {
 public:
  std::string name;
  int no = 0;
  bool empty = false;

  void fields(eng::FieldVisitor& v) override {
    v("name", name);
    v("no", no);
    v("empty", empty);
  }
  void onStart() override;
};

}  // namespace game
