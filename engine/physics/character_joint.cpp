/*
 * Stores each changed setting and then tells the base joint how much must be redone: a new swing
 * axis makes the joint take hold again, while new twist and swing limits are applied in place and
 * keep its zero.
 */
#include "engine/physics/character_joint.h"

#include "engine/data/fields.h"

namespace eng {

void CharacterJoint::setSwingAxis(const Vector3& local) {
  swingAxis_ = local;
  rebuild();
}

void CharacterJoint::setLowTwistLimit(float degrees) {
  lowTwist_ = degrees;
  settingsChanged();
}

void CharacterJoint::setHighTwistLimit(float degrees) {
  highTwist_ = degrees;
  settingsChanged();
}

void CharacterJoint::setSwing1Limit(float degrees) {
  swing1_ = degrees;
  settingsChanged();
}

void CharacterJoint::setSwing2Limit(float degrees) {
  swing2_ = degrees;
  settingsChanged();
}

void CharacterJoint::fields(FieldVisitor& v) {
  Joint::fields(v);
  v("swingAxis", swingAxis_);
  v("lowTwistLimit", lowTwist_);
  v("highTwistLimit", highTwist_);
  v("swing1Limit", swing1_);
  v("swing2Limit", swing2_);
}

}  // namespace eng
