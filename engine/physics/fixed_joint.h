#pragma once
// A fixed joint: holds its body to the connected body (or to the world) in the
// relative pose they had when it took hold. See joint.h.
#include "engine/physics/joint.h"

namespace eng {

class FixedJoint : public Joint {
 public:
  JointKind kind() const override { return JointKind::Fixed; }
};

}  // namespace eng
