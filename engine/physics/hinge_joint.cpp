/*
 * Stores the hinge's limits, spring and motor, and reads its motion back from the physics world.
 * The setters use settingsChanged rather than rebuild, so tuning a turning hinge keeps the angle's
 * zero. Values set while their use flag is off are stored all the same.
 */
#include "engine/physics/hinge_joint.h"

#include "engine/data/fields.h"
#include "engine/physics/physics_internal.h"

namespace eng {

using namespace physics_detail;

void HingeLimits::fields(FieldVisitor& v) {
  v("min", min);
  v("max", max);
}

void HingeSpring::fields(FieldVisitor& v) {
  v("spring", spring);
  v("damper", damper);
  v("targetPosition", targetPosition);
}

void HingeMotor::fields(FieldVisitor& v) {
  v("targetVelocity", targetVelocity);
  v("force", force);
}

void HingeJoint::setUseLimits(bool on) {
  useLimits_ = on;
  settingsChanged();
}

void HingeJoint::setLimits(const HingeLimits& limits) {
  limits_ = limits;
  settingsChanged();
}

void HingeJoint::setUseSpring(bool on) {
  useSpring_ = on;
  settingsChanged();
}

void HingeJoint::setSpring(const HingeSpring& spring) {
  spring_ = spring;
  settingsChanged();
}

void HingeJoint::setUseMotor(bool on) {
  useMotor_ = on;
  settingsChanged();
}

void HingeJoint::setMotor(const HingeMotor& motor) {
  motor_ = motor;
  settingsChanged();
}

float HingeJoint::angle() const {
  const JointRecord* r = record();
  // The record and its constraint are tested separately, since a record may hold no constraint. A
  // result of 0 can therefore mean no reading as well as the starting angle.
  return r && r->constraint ? hingeAngle(*r) : 0;
}

float HingeJoint::velocity() const {
  const JointRecord* r = record();
  return r && r->constraint ? hingeVelocity(*r) : 0;
}

void HingeJoint::fields(FieldVisitor& v) {
  Joint::fields(v);
  v("useLimits", useLimits_);
  v("limits", limits_);
  v("useSpring", useSpring_);
  v("spring", spring_);
  v("useMotor", useMotor_);
  v("motor", motor_);
}

}  // namespace eng
