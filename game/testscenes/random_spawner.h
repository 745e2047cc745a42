#pragma once
// `Test`: each press of the space key makes a copy of the template
// `testObject` at a random whole-numbered spot (x -20..19, y -15..14,
// z 0..29), unturned, and destroys it 5 s later.
#include <string>

#include "engine/scene/component.h"

namespace game::testscene {

class Test : public eng::Behaviour {
 public:
  static constexpr float kLifetime = 5;  // seconds

  std::string testObject;  // template path

  void fields(eng::FieldVisitor& v) override;
  void onFrame() override;
};

}  // namespace game::testscene
