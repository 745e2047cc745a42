#pragma once
// `ClickMessage`: the click listener of a test scene's canvas button. Each
// click of the Button on its object sends the method `method` to the
// behaviours of `target` (the character test's expression and blink buttons).
#include <string>

#include "engine/data/fields.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace game::testscene {

class ClickMessage : public eng::Behaviour {
 public:
  eng::ObjectRef target;
  std::string method;

  void fields(eng::FieldVisitor& v) override;
  // Listens from the start; a button or target the scene lacks is logged.
  void onCreate() override;
};

}  // namespace game::testscene
