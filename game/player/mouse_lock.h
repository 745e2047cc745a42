#pragma once
// MouseLock: keeps the system mouse cursor hidden while its object is active.
#include "engine/scene/component.h"

namespace game {

class MouseLock : public eng::Behaviour {
 public:
  void onFrame() override;
};

}  // namespace game
