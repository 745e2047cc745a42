/*
 * Ties a joint to its record in the physics world and sorts changes into those that remake the
 * joint and those applied in place. Without a record both kinds are only stored.
 */
#include "engine/physics/joint.h"

#include "engine/data/fields.h"
#include "engine/physics/physics_internal.h"
#include "engine/physics/rigidbody.h"

namespace eng {

using namespace physics_detail;

Joint::~Joint() = default;

Rigidbody* Joint::connectedBody() const { return connectedBody_.get(); }

void Joint::setConnectedBody(Rigidbody* body) {
  connectedBody_ = body;
  rebuild();
}

void Joint::setAnchor(const Vector3& local) {
  anchor_ = local;
  rebuild();
}

void Joint::setAxis(const Vector3& local) {
  axis_ = local;
  rebuild();
}

void Joint::setBreakForce(float newtons) {
  breakForce_ = newtons;
  settingsChanged();
}

void Joint::setEnableCollision(bool on) {
  enableCollision_ = on;
  rebuild();
}

void Joint::rebuild() {
  // True makes the joint take hold where the bodies stand now: a hinge turned to 30 degrees reads
  // 0 afterwards.
  if (record_) record_->world->markJoint(*record_, true);
}

void Joint::settingsChanged() {
  if (record_) record_->world->markJoint(*record_, false);
}

void Joint::fields(FieldVisitor& v) {
  v("connectedBody", connectedBody_);
  v("anchor", anchor_);
  v("axis", axis_);
  v("breakForce", breakForce_);
  v("enableCollision", enableCollision_);
}

void Joint::onObjectActiveChanged(bool activeInHierarchy) {
  if (activeInHierarchy)
    joinWorld();
  else
    leaveWorld();
}

void Joint::onDetach() { leaveWorld(); }

void Joint::joinWorld() {
  if (record_) return;
  if (PhysicsWorld* w = findWorld(*this)) record_ = w->impl().addJoint(*this);
}

void Joint::leaveWorld() {
  // removeJoint gets the joint itself, so it can reset record_ through setRecord; joinWorld skips
  // a joint whose record_ is still set.
  if (record_) record_->world->removeJoint(*this);
}

}  // namespace eng
