#pragma once
// Syringe: a syringe item and the medicine drawn into it: `mname` the
// medicine's shown name, `no` its medicine number (see medicine.h), `empty`
// while it holds none, as every syringe starts.
#include <string>

#include "engine/data/fields.h"
#include "engine/scene/component.h"

namespace game {

class Syringe : public eng::Behaviour {
 public:
  std::string mname;
  bool empty = true;
  int no = 0;

  void fields(eng::FieldVisitor& v) override {
    v("mname", mname);
    v("empty", empty);
    v("no", no);
  }
  void onStart() override { empty = true; }
};

}  // namespace game
