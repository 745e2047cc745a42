/*
 * Drives a car from two input axes and makes its visible wheels follow the physics. At the start,
 * colliders and models are paired into `wheels`; each physics step then sets steering and torque
 * on the colliders and afterwards poses the models from those pairs. Torque and steering go to the
 * collider lists directly, so a collider without a model still drives or steers.
 */
#include "game/testscenes/car_controller.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/app/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/data/fields.h"
#include "engine/input/input.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "engine/scene/object.h"

namespace game::testscene {

void WheelData::fields(eng::FieldVisitor& v) {
  v("wheelTransform", wheelTransform);
  v("col", col);
  v("wheelStartPos", wheelStartPos);
  v("rotation", rotation);
}

void CarController::fields(eng::FieldVisitor& v) {
  v("WheelColForward", WheelColForward);
  v("WheelColBack", WheelColBack);
  v("wheelsMeshF", wheelsMeshF);
  v("wheelsMeshB", wheelsMeshB);
  v("wheelOffset", wheelOffset);
  v("wheelRadius", wheelRadius);
  v("maxAngle", maxAngle);
  v("maxAccelerate", maxAccelerate);
  v("maxBrake", maxBrake);
  v("MassCenter", MassCenter);
  v("wheels", wheels);
}

void CarController::onStart() {
  if (auto* body = gameObject().getComponent<eng::Rigidbody>(); body && MassCenter)
    body->setCenterOfMass(MassCenter->transform().localPosition());
  // `wheels` is also a visited data field, so entries loaded from data are dropped here and
  // rebuilt from the four arrays.
  wheels.clear();
  addWheels(WheelColForward, wheelsMeshF, "front");
  addWheels(WheelColBack, wheelsMeshB, "rear");
}

void CarController::addWheels(const std::vector<eng::Ref<eng::WheelCollider>>& colliders,
                              const std::vector<eng::ObjectRef>& visible, const char* axle) {
  const std::size_t pairs = std::min(colliders.size(), visible.size());
  if (colliders.size() != visible.size()) {
    std::string line = "CarController on " + gameObject().name() + ": ";
    line += std::to_string(colliders.size());
    line += std::string(" ") + axle + " colliders but ";
    line += std::to_string(visible.size());
    line += " visible wheels; only the first ";
    line += std::to_string(pairs);
    line += " are set up";
    eng::logWarning(line);
  }
  for (std::size_t i = 0; i < pairs; ++i) {
    if (!colliders[i] || !visible[i]) {
      eng::logWarning("CarController on " + gameObject().name() + ": a " + axle + " wheel lacks its collider or model");
      continue;
    }
    wheels.push_back(SetupWheels(visible[i].get(), colliders[i].get()));
  }
}

WheelData CarController::SetupWheels(eng::SceneObject* wheel, eng::WheelCollider* col) const {
  WheelData data;
  data.wheelTransform = wheel;
  data.col = col;
  if (wheel) data.wheelStartPos = wheel->transform().localPosition();
  return data;
}

void CarController::onPhysicsStep() {
  CarMove(eng::input().getAxis("Vertical"), eng::input().getAxis("Horizontal"));
  // Comes after CarMove, so the models show the steer angle set in this same step.
  UpdateWheels();
}

void CarController::CarMove(float accel, float steer) {
  for (const auto& front : WheelColForward)
    if (front) front->steerAngle = maxAngle * steer;
  for (const auto& rear : WheelColBack) {
    if (!rear) continue;
    if (accel == 0) {
      rear->brakeTorque = maxBrake;
    } else {
      // Clears the brake left from a released axis, which would otherwise work against the motor.
      rear->brakeTorque = 0;
      rear->motorTorque = maxAccelerate * accel;
    }
  }
}

void CarController::UpdateWheels() {
  const float step = eng::engineTime().fixedDeltaTime;
  const eng::Vector3 up = transform().up();
  for (WheelData& w : wheels) {
    eng::SceneObject* wheel = w.wheelTransform.get();
    eng::WheelCollider* col = w.col.get();
    if (!wheel || !col) continue;
    eng::Transform& t = wheel->transform();
    eng::Vector3 p = t.localPosition();
    eng::WheelHit hit;
    // Measures along the car's up axis how far the wheel's centre is above the contact, less the
    // radius: 0.45 with a radius of 0.38 lowers the wheel by 0.07.
    if (col->getGroundHit(hit))
      p.y -= eng::Vector3::dot(t.position() - hit.point, up) - wheelRadius;
    else
      p.y = w.wheelStartPos.y - wheelOffset;
    t.setLocalPosition(p);
    // One rpm is 6 degrees per second, so 100 rpm over a 0.02 s step adds 12 degrees, and 358
    // becomes 10.
    w.rotation = std::fmod(w.rotation + step * col->rpm() * 360.0f / 60.0f, 360.0f);
    // fmod keeps the sign, so rolling backwards can give -10, which becomes 350.
    if (w.rotation < 0) w.rotation += 360.0f;
    t.setLocalRotation(eng::Quaternion::euler(w.rotation, col->steerAngle, 90));
  }
}

}  // namespace game::testscene
