/*
 * Keeps a collider's entry in the physics world in step with its object and settings. Activation
 * adds a record through joinWorld, deactivation or detaching takes it out through leaveWorld, and
 * changes in between only mark the record for the world to pick up. A null record_ means the
 * collider is in no world, so a change made then is just stored.
 */
#include "engine/physics/collider.h"

#include "engine/app/engine.h"
#include "engine/data/fields.h"
#include "engine/physics/physics_internal.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"

namespace eng {

using namespace physics_detail;

void PhysicMaterial::fields(FieldVisitor& v) {
  v("dynamicFriction", dynamicFriction);
  v("staticFriction", staticFriction);
  v("bounciness", bounciness);
}

Collider::~Collider() = default;

void Collider::setEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  shapeChanged();
}

void Collider::setTrigger(bool on) {
  if (isTrigger_ == on) return;
  isTrigger_ = on;
  shapeChanged();
}

void Collider::setMaterial(const PhysicMaterial& material) { material_ = material; }

Rigidbody* Collider::attachedRigidbody() const {
  // The record's body wins while there is one. Otherwise the hierarchy is searched, except for a
  // controller, which has no body even below a Rigidbody.
  if (record_ && record_->body) return record_->body->rigidbody;
  if (role() == ColliderRole::Controller) return nullptr;
  return gameObject().getComponentInParent<Rigidbody>();
}

Bounds Collider::bounds() const {
  Bounds b;
  if (record_) {
    record_->world->flush();
    // record_ is tested again because the flush may have changed it through setRecord.
    if (record_ && colliderBounds(*record_, b)) return b;
  }
  b.center = transform().position();
  return b;
}

void Collider::fields(FieldVisitor& v) {
  v("enabled", enabled_);
  v("isTrigger", isTrigger_);
  v("material", material_);
}

void Collider::onObjectActiveChanged(bool activeInHierarchy) {
  if (activeInHierarchy)
    joinWorld();
  else
    leaveWorld(false);
}

void Collider::onDetach() { leaveWorld(true); }

void Collider::shapeChanged() {
  if (record_) record_->world->markCollider(*record_);
}

void Collider::joinWorld() {
  if (record_) return;
  if (PhysicsWorld* w = findWorld(*this)) record_ = w->impl().addCollider(*this);
}

void Collider::leaveWorld(bool destroying) {
  if (record_) {
    record_->world->removeCollider(*this, destroying);
  } else if (destroying) {
    // Deactivated earlier: pairs it was in still wait for their exit.
    if (PhysicsWorld* w = gameObject().scene().engine().service<PhysicsWorld>()) w->impl().forgetPairsOf(*this);
  }
}

}  // namespace eng
