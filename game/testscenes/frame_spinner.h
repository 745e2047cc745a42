#pragma once
// `Rotate`: turns its object by `speed` degrees about its own z axis every
// frame, so the turning rate follows the frame rate.
#include "engine/scene/component.h"

namespace game::testscene {

class Rotate : public eng::Behaviour {
 public:
  float speed = 5;  // degrees per frame

  void fields(eng::FieldVisitor& v) override;
  void onFrame() override;
};

}  // namespace game::testscene
