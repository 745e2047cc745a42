#pragma once
// A hinge joint: its body turns about `axis` through `anchor` relative to the
// connected body (see joint.h). The angle is 0 where the joint took hold and
// positive in the engine's rotation sense about the axis (degrees).
//   limits   keep the angle within [min, max] when useLimits is on
//   spring   pulls toward targetPosition (degrees) with `spring` N·m per degree
//            and `damper` N·m per degree per second, when useSpring is on
//   motor    drives the angular speed toward targetVelocity (degrees per
//            second) with at most `force` N·m, when useMotor is on
// Scene data fields: those of every joint, "useLimits", "limits" {"min",
// "max"}, "useSpring", "spring" {"spring", "damper", "targetPosition"},
// "useMotor", "motor" {"targetVelocity", "force"}.
#include "engine/physics/joint.h"

namespace eng {

struct HingeLimits {
  float min = 0;
  float max = 0;
  void fields(FieldVisitor& v);
};

struct HingeSpring {
  float spring = 0;
  float damper = 0;
  float targetPosition = 0;
  void fields(FieldVisitor& v);
};

struct HingeMotor {
  float targetVelocity = 0;
  float force = 0;
  void fields(FieldVisitor& v);
};

class HingeJoint : public Joint {
 public:
  JointKind kind() const override { return JointKind::Hinge; }

  bool useLimits() const { return useLimits_; }
  void setUseLimits(bool on);
  const HingeLimits& limits() const { return limits_; }
  void setLimits(const HingeLimits& limits);
  bool useSpring() const { return useSpring_; }
  void setUseSpring(bool on);
  const HingeSpring& spring() const { return spring_; }
  void setSpring(const HingeSpring& spring);
  bool useMotor() const { return useMotor_; }
  void setUseMotor(bool on);
  const HingeMotor& motor() const { return motor_; }
  void setMotor(const HingeMotor& motor);

  // Current angle (degrees) and angular speed about the axis (degrees per
  // second); 0 while the joint is not in a world.
  float angle() const;
  float velocity() const;

  void fields(FieldVisitor& v) override;

 private:
  bool useLimits_ = false;
  HingeLimits limits_;
  bool useSpring_ = false;
  HingeSpring spring_;
  bool useMotor_ = false;
  HingeMotor motor_;
};

}  // namespace eng
