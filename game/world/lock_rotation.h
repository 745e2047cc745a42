#pragma once
// LockRotation: holds its object at the world rotation it was created with,
// late in every frame, whatever its parent does.
#include "engine/data/fields.h"
#include "engine/math/quaternion.h"
#include "engine/scene/component.h"

namespace game {

class LockRotation : public eng::Behaviour {
 public:
  eng::Quaternion rotation;  // the kept world rotation

  void onCreate() override;
  void onLateFrame() override;
};

}  // namespace game
