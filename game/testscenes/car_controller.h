#pragma once
// `CarController`: the test car on wheel colliders. The "Vertical" axis
// drives the rear wheels (released: they brake, keeping their last motor
// torque), the "Horizontal" axis steers the front ones, and every physics
// step the visible wheels follow their colliders: resting on the ground or
// hanging `wheelOffset` below their start, rolling with the collider's rpm
// and turned by its steer angle.
//
// Colliders and visible wheels pair up by index; when an array is longer than
// its partner, the unpaired entries are logged once and left out.
#include <vector>

#include "engine/data/fields.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace eng {
class WheelCollider;
}

namespace game::testscene {

struct WheelData {
  eng::ObjectRef wheelTransform;    // the visible wheel
  eng::Ref<eng::WheelCollider> col;  // its collider
  eng::Vector3 wheelStartPos;       // the wheel's local position at the start
  float rotation = 0;               // rolling angle, degrees 0..360

  void fields(eng::FieldVisitor& v);
};

class CarController : public eng::Behaviour {
 public:
  std::vector<eng::Ref<eng::WheelCollider>> WheelColForward;
  std::vector<eng::Ref<eng::WheelCollider>> WheelColBack;
  std::vector<eng::ObjectRef> wheelsMeshF;
  std::vector<eng::ObjectRef> wheelsMeshB;
  float wheelOffset = 0.1f;   // metres a wheel in the air hangs below its start
  float wheelRadius = 0.38f;  // metres
  float maxAngle = 40;        // degrees of steering
  float maxAccelerate = 130;  // N·m of motor torque
  float maxBrake = 50;        // N·m of brake torque
  eng::ObjectRef MassCenter;
  std::vector<WheelData> wheels;

  void fields(eng::FieldVisitor& v) override;
  void onStart() override;
  void onPhysicsStep() override;

  WheelData SetupWheels(eng::SceneObject* wheel, eng::WheelCollider* col) const;
  void CarMove(float accel, float steer);
  void UpdateWheels();

 private:
  void addWheels(const std::vector<eng::Ref<eng::WheelCollider>>& colliders, const std::vector<eng::ObjectRef>& visible,
                 const char* axle);
};

}  // namespace game::testscene
