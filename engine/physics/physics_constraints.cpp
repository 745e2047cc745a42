// Joints and wheeled vehicles on Bullet's constraints and raycast vehicle.
#include <btBulletDynamicsCommon.h>
#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/physics/character_joint.h"
#include "engine/physics/hinge_joint.h"
#include "engine/physics/physics_internal.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"

namespace eng {

using namespace physics_detail;

namespace {

const char* jointName(JointKind kind) {
  switch (kind) {
    case JointKind::Fixed: return "FixedJoint";
    case JointKind::Hinge: return "HingeJoint";
    case JointKind::Character: return "CharacterJoint";
  }
  return "Joint";
}

// A right-handed basis with the given columns.
btMatrix3x3 basisOf(const btVector3& x, const btVector3& y, const btVector3& z) {
  return btMatrix3x3(x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z());
}

// A length of 1e-6 or less counts as no direction; normalizing a zero vector would divide by zero
// and put NaN into a joint frame.
btVector3 unitOr(const btVector3& v, const btVector3& fallback) {
  return v.length2() > 1e-12f ? v.normalized() : fallback;
}

// The hinge axis in world space (the z column of the joint's frame on its own body).
btVector3 hingeAxisWorld(const btHingeConstraint& h) {
  // The frame is stored relative to body A, so A's rotation carries it into the world. Column 2 is
  // the axis because buildJoint passes it to basisOf third.
  return (h.getRigidBodyA().getWorldTransform().getBasis() * h.getAFrame().getBasis()).getColumn(2);
}

// Bullet compares the impulse of one step, so the force is multiplied by the step length: 500 at
// 0.02 s gives 10. A non-finite force gives a joint that does not break, and a negative one counts
// as zero.
float breakImpulse(const Joint& j, float dt) {
  return std::isfinite(j.breakForce()) ? std::max(0.0f, j.breakForce()) * dt : SIMD_INFINITY;
}

}  // namespace

// ---- joints ----

void PhysicsWorld::Impl::buildJoint(JointRecord& r) {
  // Expects a record without a constraint, since the pointer is overwritten below. An early return
  // leaves it null, and the step functions skip such a record.
  Joint& j = *r.joint;
  // afterStepJoints marks a joint broken before destroying it; this check keeps a rebuild from
  // restoring it in between.
  if (j.broken()) return;
  SceneObject& object = j.gameObject();
  Rigidbody* own = object.getComponent<Rigidbody>();
  BodyRecord* a = own ? own->record() : nullptr;
  if (!a || !a->body) {
    // A Rigidbody that exists but has no built body is passed over silently; a missing one is
    // reported once per record.
    if (!own && !r.warnedNoBody) {
      r.warnedNoBody = true;
      logWarning(std::string(jointName(j.kind())) + " on \"" + object.name() +
                 "\" needs a Rigidbody on its object; it does nothing");
    }
    return;
  }
  BodyRecord* b = nullptr;
  if (Rigidbody* other = j.connectedBody()) {
    b = other->record();
    // A connected body out of the world: the joint waits for it.
    if (!b || !b->body) return;
    if (b == a) {
      if (!r.warnedNoBody) {
        r.warnedNoBody = true;
        logWarning(std::string(jointName(j.kind())) + " on \"" + object.name() + "\" is connected to its own body");
      }
      return;
    }
  }
  btRigidBody& bodyA = *a->body;
  // With no connected body the joint holds to Bullet's shared fixed body. Its pose is taken as
  // identity, so frames on that side are plain world coordinates.
  btRigidBody& bodyB = b ? *b->body : btTypedConstraint::getFixedBody();
  const btTransform poseA = bodyA.getWorldTransform();
  const btTransform poseB = b ? bodyB.getWorldTransform() : btTransform::getIdentity();
  const Transform& t = j.transform();
  const Quaternion rotation = t.rotation();
  // Pivot and axis are found in world space, then moved into each body's frame with the inverse
  // poses. Both frames coincide at build time, so the present pose becomes a hinge's zero angle,
  // and a rebuild measures from a new zero.
  const btVector3 pivot = toBt(t.transformPoint(j.anchor()));
  const btVector3 axis = unitOr(toBt(rotation * j.axis()), toBt(rotation * Vector3::right()));

  btTypedConstraint* c = nullptr;
  switch (j.kind()) {
    case JointKind::Fixed:
      // Freezes the present offset: with B at x = 2 and A at x = 5, both unrotated, the frame on B
      // sits at x = 3.
      c = new btFixedConstraint(bodyA, bodyB, btTransform::getIdentity(), poseB.inverse() * poseA);
      break;
    case JointKind::Hinge: {
      btVector3 x, y;
      btPlaneSpace1(axis, x, y);
      const btTransform frame(basisOf(x, y, axis), pivot);
      c = new btHingeConstraint(bodyA, bodyB, poseA.inverse() * frame, poseB.inverse() * frame, false);
      break;
    }
    case JointKind::Character: {
      const auto& cj = static_cast<const CharacterJoint&>(j);
      btVector3 swing = toBt(rotation * cj.swingAxis());
      // Removes the part of the swing axis along the twist axis, as the basis needs right angles:
      // axis (1,0,0) and swing (1,1,0) leave (0,1,0). If the two are parallel nothing is left, and
      // x stands in.
      swing -= axis * axis.dot(swing);
      btVector3 x, y;
      btPlaneSpace1(axis, x, y);
      swing = unitOr(swing, x);
      // The column order gives the angular limits their meaning: twist turns about x, swing1 about
      // y, swing2 about z.
      const btTransform frame(basisOf(axis, swing, axis.cross(swing)), pivot);
      auto* g = new btGeneric6DofSpring2Constraint(bodyA, bodyB, poseA.inverse() * frame, poseB.inverse() * frame);
      g->setLinearLowerLimit(btVector3(0, 0, 0));
      g->setLinearUpperLimit(btVector3(0, 0, 0));
      c = g;
      break;
    }
  }
  // Bullet's flag switches collisions between the linked bodies off, hence the negation.
  world->addConstraint(c, !j.enableCollision());
  r.constraint = c;
  r.bodyA = a;
  r.bodyB = b;
  applyJointSettings(r);
}

void PhysicsWorld::Impl::tearDownJoint(JointRecord& r) {
  // The world keeps a raw pointer to the constraint, so it must be removed there before it is
  // deleted.
  if (r.constraint) {
    world->removeConstraint(r.constraint);
    delete r.constraint;
    r.constraint = nullptr;
  }
  // A sleeping body that hung from this joint would otherwise stay frozen in the air.
  for (BodyRecord* b : {r.bodyA, r.bodyB})
    if (b && b->body && !b->kinematic) b->body->activate(true);
  r.bodyA = nullptr;
  r.bodyB = nullptr;
}

void PhysicsWorld::Impl::tearDownJointsOf(BodyRecord& body) {
  // The constraint refers to both Bullet bodies and must go before either does. Marking the joint
  // for a rebuild lets it take hold again once a body is back.
  for (auto& j : joints)
    if (j->bodyA == &body || j->bodyB == &body) {
      tearDownJoint(*j);
      markJoint(*j, true);
    }
}

void PhysicsWorld::Impl::applyJointSettings(JointRecord& r) {
  if (!r.constraint) return;
  const Joint& j = *r.joint;
  r.constraint->setBreakingImpulseThreshold(breakImpulse(j, stepSeconds));
  switch (j.kind()) {
    case JointKind::Hinge: {
      const auto& hj = static_cast<const HingeJoint&>(j);
      auto* h = static_cast<btHingeConstraint*>(r.constraint);
      if (hj.useLimits())
        h->setLimit(hj.limits().min * kDeg2Rad, hj.limits().max * kDeg2Rad);
      else
        h->setLimit(1, -1);  // low above high: free
      // Bullet wants the motor's strength as an impulse per step: force 100 at 0.02 s gives 2.
      // beforeStepJoints sets it again with the actual step length.
      h->enableAngularMotor(hj.useMotor(), hj.motor().targetVelocity * kDeg2Rad,
                            std::max(0.0f, hj.motor().force) * stepSeconds);
      break;
    }
    case JointKind::Character: {
      const auto& cj = static_cast<const CharacterJoint&>(j);
      auto* g = static_cast<btGeneric6DofSpring2Constraint*>(r.constraint);
      // A negative limit would put the lower bound above the upper one, which Bullet reads as
      // free. With fabs, -30 and 30 both mean 30 degrees either way.
      const float s1 = std::fabs(cj.swing1Limit()), s2 = std::fabs(cj.swing2Limit());
      g->setAngularLowerLimit(btVector3(cj.lowTwistLimit(), -s1, -s2) * kDeg2Rad);
      g->setAngularUpperLimit(btVector3(cj.highTwistLimit(), s1, s2) * kDeg2Rad);
      break;
    }
    case JointKind::Fixed:
      break;
  }
  for (BodyRecord* b : {r.bodyA, r.bodyB})
    if (b && !b->kinematic) b->body->activate(true);
}

void PhysicsWorld::Impl::beforeStepJoints(float dt) {
  for (auto& rp : joints) {
    JointRecord& r = *rp;
    if (!r.constraint) continue;
    const Joint& j = *r.joint;
    r.constraint->setBreakingImpulseThreshold(breakImpulse(j, dt));
    if (j.kind() != JointKind::Hinge) continue;
    const auto& hj = static_cast<const HingeJoint&>(j);
    auto* h = static_cast<btHingeConstraint*>(r.constraint);
    if (hj.useMotor()) h->setMaxMotorImpulse(std::max(0.0f, hj.motor().force) * dt);
    if (!hj.useSpring()) continue;
    // Spring and damper work in degrees: spring 2 with 10 degrees to go, less damper 0.5 at 4
    // degrees per second, gives 20 - 2 = 18.
    const float torque = hj.spring().spring * deltaAngle(hingeAngle(r), hj.spring().targetPosition) -
                         hj.spring().damper * hingeVelocity(r);
    const btVector3 axis = hingeAxisWorld(*h);
    h->getRigidBodyA().applyTorque(axis * torque);
    h->getRigidBodyB().applyTorque(-axis * torque);
    // Applying torque does not wake a body in Bullet, so a sleeping door would ignore its spring.
    // Without a connected body the other side is the shared fixed body, which is left alone.
    h->getRigidBodyA().activate(true);
    if (r.bodyB) h->getRigidBodyB().activate(true);
  }
}

void PhysicsWorld::Impl::afterStepJoints() {
  // Bullet disables a constraint whose impulse reaches its threshold. Broken joints are collected
  // first because destroying a component may change the joints list during the loop.
  std::vector<JointRecord*> broken;
  for (auto& r : joints)
    if (r->constraint && !r->constraint->isEnabled()) broken.push_back(r.get());
  for (JointRecord* r : broken) {
    tearDownJoint(*r);
    Joint& j = *r->joint;
    j.markBroken();
    j.gameObject().scene().destroy(&j);
  }
}

float physics_detail::hingeAngle(const JointRecord& r) {
  // The cast is unchecked: the caller must pass a record whose built constraint is a hinge. The
  // same holds for hingeVelocity.
  auto* h = static_cast<btHingeConstraint*>(r.constraint);
  return h->getHingeAngle() * kRad2Deg;
}

float physics_detail::hingeVelocity(const JointRecord& r) {
  const auto* h = static_cast<const btHingeConstraint*>(r.constraint);
  // A's spin less B's has the same sign as the change in hingeAngle, which the damper in
  // beforeStepJoints relies on.
  const btVector3 spin = h->getRigidBodyA().getAngularVelocity() - h->getRigidBodyB().getAngularVelocity();
  return spin.dot(hingeAxisWorld(*h)) * kRad2Deg;
}

// ---- vehicles ----

namespace {

// Wheels stand on every solid collider (Bullet's own caster sees only rigid
// bodies, and the town is mostly plain static objects), never on the chassis.
class WheelRaycaster : public btVehicleRaycaster {
 public:
  WheelRaycaster(WorldImpl& world, VehicleRecord& vehicle) : world_(world), vehicle_(vehicle) {}

  // Called by Bullet's vehicle for a wheel's suspension ray. rayTest filters whole objects through
  // needsCollision, then single shapes through addSingleResult; a null return tells the vehicle
  // that the wheel hangs in the air.
  void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
    GroundRay ray(from, to, world_, *vehicle_.body);
    world_.world->rayTest(from, to, ray);
    WheelState* wheel = wheelAt(from);
    if (!ray.record) {
      if (wheel) wheel->groundCollider.reset();
      return nullptr;
    }
    btVector3 normal = ray.m_hitNormalWorld.normalized();
    // Turns the normal against the ray, as a mesh triangle may be hit from behind: for a ray
    // straight down, (0,-1,0) becomes (0,1,0), and the suspension pushes the car up.
    if (normal.dot(to - from) > 0) normal = -normal;
    result.m_hitPointInWorld = ray.m_hitPointWorld;
    result.m_hitNormalInWorld = normal;
    result.m_distFraction = ray.m_closestHitFraction;
    if (wheel) wheel->groundCollider = ray.record->collider;
    return const_cast<btCollisionObject*>(ray.m_collisionObject);
  }

 private:
  struct GroundRay : btCollisionWorld::ClosestRayResultCallback {
    GroundRay(const btVector3& from, const btVector3& to, const WorldImpl& w, const BodyRecord& chassis)
        : ClosestRayResultCallback(from, to), world(w), chassis(chassis) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      const ObjectTag* tag = tagOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
      return tag && !tag->trigger && tag->bodyKey != &chassis && world.layersMeet(chassis.tag.layer, tag->layer);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& hit, bool normalInWorldSpace) override {
      const auto* info = hit.m_localShapeInfo;
      ColliderRecord* r = recordOf(hit.m_collisionObject, info ? info->m_shapePart : -1, info ? info->m_triangleIndex : -1);
      // Parts of one body can differ in layer, so the object-level filter is repeated for the part
      // hit. Returning the current fraction ignores the hit and leaves the ray's reach unchanged.
      if (!r || r->tag.trigger || !world.layersMeet(chassis.tag.layer, r->tag.layer)) return m_closestHitFraction;
      // Bullet reports just hits nearer than the closest so far, so the last record stored is the
      // nearest.
      record = r;
      return ClosestRayResultCallback::addSingleResult(hit, normalInWorldSpace);
    }
    const WorldImpl& world;
    const BodyRecord& chassis;
    ColliderRecord* record = nullptr;
  };

  // Bullet casts each wheel's ray from that wheel's suspension top.
  WheelState* wheelAt(const btVector3& from) {
    // Exact comparison works because Bullet passes this very hard point as the start of the ray.
    for (int i = 0; i < vehicle_.vehicle->getNumWheels(); ++i)
      if (vehicle_.vehicle->getWheelInfo(i).m_raycastInfo.m_hardPointWS == from) return &vehicle_.wheels[i];
    return nullptr;
  }

  WorldImpl& world_;
  VehicleRecord& vehicle_;
};

}  // namespace

void PhysicsWorld::Impl::buildVehicle(BodyRecord& body) {
  if (!body.body) return;
  std::vector<ColliderRecord*> wheels;
  for (ColliderRecord* a : body.attached)
    if (a->mode == ColliderMode::Wheel) wheels.push_back(a);
  if (wheels.empty()) return;
  auto* v = new VehicleRecord;
  v->body = &body;
  // The raycaster comes first because the vehicle takes its pointer; tearDownVehicle deletes them
  // in the opposite order.
  v->raycaster = new WheelRaycaster(*this, *v);
  btRaycastVehicle::btVehicleTuning tuning;
  v->vehicle = new btRaycastVehicle(tuning, body.body, v->raycaster);
  v->vehicle->setCoordinateSystem(0, 1, 2);  // right x, up y, forward z
  const btTransform chassis = body.body->getWorldTransform();
  for (ColliderRecord* w : wheels) {
    const auto& wc = static_cast<const WheelCollider&>(*w->collider);
    // Bullet wants the mount in the chassis frame: with an unrotated chassis at (10,0,0), a wheel
    // at (11,-0.5,2) mounts at (1,-0.5,2).
    const btVector3 mount = chassis.invXform(toBt(wc.transform().transformPoint(wc.center())));
    // The axle points left so that Bullet's forward (up x axle) is +z.
    v->vehicle->addWheel(mount, btVector3(0, -1, 0), btVector3(-1, 0, 0), std::max(0.0f, wc.suspensionDistance()),
                         std::max(0.01f, wc.radius()), tuning, false);
    // Wheels enter Bullet's vehicle and this list in step, so one index serves both; wheelAt and
    // the wheel queries depend on that.
    w->childIndex = static_cast<int>(v->wheels.size());
    v->wheels.push_back({w, {}});
  }
  // A car waiting at a light must still answer its pedals.
  body.body->forceActivationState(DISABLE_DEACTIVATION);
  body.vehicle = v;
}

void PhysicsWorld::Impl::tearDownVehicle(BodyRecord& body) {
  VehicleRecord* v = body.vehicle;
  if (!v) return;
  delete v->vehicle;
  delete v->raycaster;
  for (WheelState& w : v->wheels) w.record->childIndex = -1;
  delete v;
  body.vehicle = nullptr;
  // Bullet's plain setActivationState does not leave DISABLE_DEACTIVATION, so the state is forced
  // to let the body sleep again.
  if (body.body && !body.kinematic) body.body->forceActivationState(ACTIVE_TAG);
}

void PhysicsWorld::Impl::beforeStepVehicles(float dt) {
  for (auto& b : bodies) {
    VehicleRecord* v = b->vehicle;
    if (!v) continue;
    // Wheel settings are copied from the components before each step, so edits to radius, spring
    // or travel need no rebuild; the mount point stays as built. The floor keeps the divisions by
    // mass finite.
    const float mass = std::max(b->rigidbody->mass(), 1e-3f);
    for (std::size_t i = 0; i < v->wheels.size(); ++i) {
      const auto& wc = static_cast<const WheelCollider&>(*v->wheels[i].record->collider);
      const int index = static_cast<int>(i);
      btWheelInfo& info = v->vehicle->getWheelInfo(index);
      const float radius = std::max(0.01f, wc.radius());
      const float travel = std::max(0.0f, wc.suspensionDistance());
      info.m_wheelsRadius = radius;
      info.m_suspensionRestLength1 = travel;
      // Bullet takes this one in centimetres: 0.3 m becomes 30.
      info.m_maxSuspensionTravelCm = travel * 100;
      // Bullet's spring and damper are per kilogram of chassis.
      info.m_suspensionStiffness = std::max(0.0f, wc.suspensionSpring().spring) / mass;
      info.m_wheelsDampingCompression = std::max(0.0f, wc.suspensionSpring().damper) / mass;
      info.m_wheelsDampingRelaxation = info.m_wheelsDampingCompression;
      info.m_maxSuspensionForce = 1e9f;
      // Brake torque first cancels motor torque; what is left of it brakes the
      // wheel (Bullet brakes only an undriven wheel).
      const float brake = std::max(0.0f, wc.brakeTorque);
      // Motor -300 with brake 100 drives at -200 and leaves no brake; motor 100 with brake 300
      // drives at 0 and leaves 200.
      const float drive = std::copysign(std::max(0.0f, std::fabs(wc.motorTorque) - brake), wc.motorTorque);
      const float leftover = std::max(0.0f, brake - std::fabs(wc.motorTorque));
      v->vehicle->applyEngineForce(drive / radius, index);
      // Torque over radius is force at the tyre, and Bullet's brake is an impulse, hence dt: 200 /
      // 0.4 * 0.02 = 10.
      v->vehicle->setBrake(leftover / radius * dt, index);
      v->vehicle->setSteeringValue(wc.steerAngle * kDeg2Rad, index);
    }
    // Run before the step rather than as Bullet's action after it, so the
    // springs' push is part of the step like any force: a car at rest then
    // reads as resting.
    v->vehicle->updateVehicle(dt);
  }
}

namespace {
const btWheelInfo* wheelInfo(const ColliderRecord& wheel) {
  // The shared guard of the wheel queries: a wheel whose vehicle is not built, or was torn down
  // (childIndex -1), has no info.
  if (wheel.mode != ColliderMode::Wheel || !wheel.body || !wheel.body->vehicle || wheel.childIndex < 0) return nullptr;
  return &wheel.body->vehicle->vehicle->getWheelInfo(wheel.childIndex);
}
}  // namespace

bool physics_detail::wheelGroundHit(const ColliderRecord& wheel, WheelHit& hit) {
  const btWheelInfo* info = wheelInfo(wheel);
  if (!info || !info->m_raycastInfo.m_isInContact) return false;
  hit.point = toEngine(info->m_raycastInfo.m_contactPointWS);
  hit.normal = toEngine(info->m_raycastInfo.m_contactNormalWS);
  hit.force = info->m_wheelsSuspensionForce;
  hit.collider = wheel.body->vehicle->wheels[wheel.childIndex].groundCollider;
  return true;
}

float physics_detail::wheelRpm(const ColliderRecord& wheel) {
  const btWheelInfo* info = wheelInfo(wheel);
  if (!info || wheel.world->stepSeconds <= 0) return 0;
  // m_deltaRotation is the turn of one step in radians: 0.2 in 0.02 s is 10 radians per second,
  // about 95.5 rpm.
  return info->m_deltaRotation / wheel.world->stepSeconds * 60.0f / (2 * kPi);
}

bool physics_detail::wheelPose(const ColliderRecord& wheel, Vector3& position, Quaternion& rotation) {
  if (!wheelInfo(wheel)) return false;
  btRaycastVehicle& vehicle = *wheel.body->vehicle->vehicle;
  // Recomputes the wheel from the chassis pose as it is now; false asks for the simulated pose
  // instead of the interpolated one.
  vehicle.updateWheelTransform(wheel.childIndex, false);
  const btTransform& t = vehicle.getWheelTransformWS(wheel.childIndex);
  position = toEngine(t.getOrigin());
  rotation = toEngine(t.getRotation());
  return true;
}

}  // namespace eng
