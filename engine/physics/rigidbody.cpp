/*
 * Gives a rigid body two states and answers each call according to which one holds. While record_
 * is set, the body belongs to a world: accessors go through builtRecord, which applies pending
 * changes before they touch the simulated body. Otherwise they fall back on members, where
 * velocities wait until the body joins. Property setters store the value first and then notify the
 * world, while mass and kinematic changes only mark the body for later work. Activation,
 * deactivation and detaching switch between the states.
 */
#include "engine/physics/rigidbody.h"

#include <algorithm>

#include "engine/data/fields.h"
#include "engine/physics/physics_internal.h"
#include "engine/scene/object.h"

namespace eng {

using namespace physics_detail;

// Does not take the body out of the world; that happens earlier, through deactivation or onDetach.
Rigidbody::~Rigidbody() = default;

BodyRecord* Rigidbody::builtRecord() const {
  if (!record_) return nullptr;
  record_->world->flush();
  // record_ is read again because the flush may have changed it or left it without a body.
  return record_ && record_->body ? record_ : nullptr;
}

void Rigidbody::propertiesChanged() {
  if (record_ && record_->body) record_->world->applyBodyProperties(*record_);
}

void Rigidbody::massChanged() {
  if (!record_) return;
  // Only flags the work, so several mass or centre changes in a row are settled together.
  record_->massDirty = true;
  record_->world->bodiesNeedUpdate = true;
}

void Rigidbody::setMass(float kg) {
  // The floor keeps the division by mass in addForce finite when zero or a negative mass is
  // passed.
  mass_ = std::max(kg, 1e-4f);
  massChanged();
}

void Rigidbody::setKinematic(bool on) {
  if (isKinematic_ == on) return;
  isKinematic_ = on;
  if (record_) record_->world->markBody(*record_);
}

void Rigidbody::setUseGravity(bool on) {
  useGravity_ = on;
  propertiesChanged();
}

void Rigidbody::setDrag(float drag) {
  drag_ = drag;
  propertiesChanged();
}

void Rigidbody::setAngularDrag(float drag) {
  angularDrag_ = drag;
  propertiesChanged();
}

void Rigidbody::setConstraints(int freezeFlags) {
  // Drops bits that are no freeze flag: 3 becomes 2, since bit 0 is unused.
  constraints_ = freezeFlags & kFreezeAll;
  propertiesChanged();
}

void Rigidbody::setMaxAngularVelocity(float degreesPerSecond) { maxAngularVelocity_ = std::max(0.0f, degreesPerSecond); }

Vector3 Rigidbody::centerOfMass() const {
  if (customCenterOfMass_) return centerOfMass_;
  // Out of the world no centre has been computed from colliders, so the object's origin stands in.
  const BodyRecord* r = builtRecord();
  return r ? r->centerOfMass : Vector3{};
}

void Rigidbody::setCenterOfMass(const Vector3& local) {
  customCenterOfMass_ = true;
  centerOfMass_ = local;
  massChanged();
}

void Rigidbody::resetCenterOfMass() {
  customCenterOfMass_ = false;
  massChanged();
}

Vector3 Rigidbody::worldCenterOfMass() const {
  if (const BodyRecord* r = builtRecord()) return bodyWorldCenterOfMass(*r);
  return transform().position() + transform().rotation() * centerOfMass();
}

Vector3 Rigidbody::velocity() const {
  const BodyRecord* r = builtRecord();
  return r ? bodyVelocity(*r) : velocity_;
}

void Rigidbody::setVelocity(const Vector3& v) {
  if (BodyRecord* r = builtRecord())
    setBodyVelocity(*r, v);
  else if (!isKinematic_)
    velocity_ = v;
}

Vector3 Rigidbody::angularVelocity() const {
  const BodyRecord* r = builtRecord();
  return r ? bodyAngularVelocity(*r) : angularVelocity_;
}

void Rigidbody::setAngularVelocity(const Vector3& degreesPerSecond) {
  if (BodyRecord* r = builtRecord())
    setBodyAngularVelocity(*r, degreesPerSecond);
  else if (!isKinematic_)
    angularVelocity_ = degreesPerSecond;
}

Vector3 Rigidbody::pointVelocity(const Vector3& worldPoint) const {
  // Cross product needs radians: 90 degrees per second about y is 1.571, so a point 2 m along x
  // from the centre gains 3.14 m/s along -z.
  const Vector3 spin = angularVelocity() * kDeg2Rad;
  return velocity() + Vector3::cross(spin, worldPoint - worldCenterOfMass());
}

void Rigidbody::addForce(const Vector3& force, ForceMode mode) {
  if (BodyRecord* r = builtRecord()) {
    bodyAddForce(*r, force, mode, nullptr);
  } else if (!isKinematic_) {
    // Out of the world only the instant kinds take effect, on joining.
    if (mode == ForceMode::Impulse) velocity_ += force / mass_;
    // Mass plays no part here, whereas an impulse of 10 N·s on 2 kg adds 5 m/s.
    if (mode == ForceMode::VelocityChange) velocity_ += force;
  }
}

void Rigidbody::addForceAtPosition(const Vector3& force, const Vector3& worldPoint, ForceMode mode) {
  if (BodyRecord* r = builtRecord())
    bodyAddForce(*r, force, mode, &worldPoint);
  else
    addForce(force, mode);
}

void Rigidbody::addTorque(const Vector3& torque, ForceMode mode) {
  // Out of the world a torque is dropped in every mode, unlike an instant force, which is stored
  // as velocity.
  if (BodyRecord* r = builtRecord()) bodyAddTorque(*r, torque, mode);
}

Vector3 Rigidbody::position() const { return transform().position(); }
Quaternion Rigidbody::rotation() const { return transform().rotation(); }
void Rigidbody::movePosition(const Vector3& position) { transform().setPosition(position); }
void Rigidbody::moveRotation(const Quaternion& rotation) { transform().setRotation(rotation); }

void Rigidbody::sleep() {
  if (BodyRecord* r = builtRecord()) bodySleep(*r);
}

void Rigidbody::wakeUp() {
  if (BodyRecord* r = builtRecord()) bodyWake(*r);
}

bool Rigidbody::isSleeping() const {
  const BodyRecord* r = builtRecord();
  return r && bodySleeping(*r);
}

void Rigidbody::fields(FieldVisitor& v) {
  v("mass", mass_);
  v("drag", drag_);
  v("angularDrag", angularDrag_);
  v("useGravity", useGravity_);
  v("isKinematic", isKinematic_);
  v("constraints", constraints_);
  v("maxAngularVelocity", maxAngularVelocity_);
  v("customCenterOfMass", customCenterOfMass_);
  v("centerOfMass", centerOfMass_);
}

void Rigidbody::onObjectActiveChanged(bool activeInHierarchy) {
  if (activeInHierarchy)
    joinWorld();
  else
    leaveWorld();
}

void Rigidbody::onDetach() { leaveWorld(); }

void Rigidbody::joinWorld() {
  // Joining twice would register the body again, so an existing record ends the call.
  if (record_) return;
  if (PhysicsWorld* w = findWorld(*this)) record_ = w->impl().addBody(*this);
}

void Rigidbody::leaveWorld() {
  if (record_) record_->world->removeBody(*this);
}

}  // namespace eng
