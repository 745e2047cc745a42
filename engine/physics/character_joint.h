#pragma once
// A character joint, for ragdoll limbs: a ball joint at `anchor` whose twist
// about `axis` stays within [lowTwistLimit, highTwistLimit] and whose swing
// stays within swing1Limit about `swingAxis` and swing2Limit about the axis
// at right angles to both (degrees; a limit of 0 locks that swing). See joint.h.
// Scene data fields: those of every joint, "swingAxis", "lowTwistLimit",
// "highTwistLimit", "swing1Limit", "swing2Limit".
#include "engine/physics/joint.h"

namespace eng {

class CharacterJoint : public Joint {
 public:
  JointKind kind() const override { return JointKind::Character; }

  const Vector3& swingAxis() const { return swingAxis_; }
  void setSwingAxis(const Vector3& local);
  float lowTwistLimit() const { return lowTwist_; }
  void setLowTwistLimit(float degrees);
  float highTwistLimit() const { return highTwist_; }
  void setHighTwistLimit(float degrees);
  float swing1Limit() const { return swing1_; }
  void setSwing1Limit(float degrees);
  float swing2Limit() const { return swing2_; }
  void setSwing2Limit(float degrees);

  void fields(FieldVisitor& v) override;

 private:
  Vector3 swingAxis_{0, 1, 0};
  float lowTwist_ = -20;
  float highTwist_ = 70;
  float swing1_ = 40;
  float swing2_ = 40;
};

}  // namespace eng
