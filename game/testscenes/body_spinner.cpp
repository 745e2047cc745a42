/*
 * Keeps a rigid body turning: the start finds the body and zeroes the angle, then each physics
 * step advances it.
 */
#include "game/testscenes/body_spinner.h"

#include "engine/app/engine.h"
#include "engine/core/time.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/object.h"

namespace game::testscene {

void rotate::onStart() {
  rb = gameObject().getComponent<eng::Rigidbody>();
  angle = 0;
}

void rotate::onPhysicsStep() {
  // A 0.02 s step adds 1.4 degrees.
  angle += eng::engineTime().fixedDeltaTime * kDegreesPerSecond;
  if (eng::Rigidbody* body = rb.get()) body->moveRotation(eng::Quaternion::angleAxis(angle, eng::Vector3::up()));
}

}  // namespace game::testscene
