#pragma once
// EnableDepthBuffer: at its first step, asks the camera on its object to
// render a depth texture too (its other texture modes stay).
#include "engine/data/fields.h"
#include "engine/scene/component.h"

namespace game {

class EnableDepthBuffer : public eng::Behaviour {
 public:
  bool enable = true;

  void fields(eng::FieldVisitor& v) override { v("enable", enable); }
  void onStart() override;
};

}  // namespace game
