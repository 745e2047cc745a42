#pragma once
// Engine-internal bookkeeping of the physics world, shared by the .cpp files
// of engine/physics. Bullet appears here only as forward-declared pointers;
// Bullet headers are included by those .cpp files alone.
//
// Every registered component (on an active object) has one record for as long
// as it is registered; the record holds the Bullet objects built for it, if
// any. Structural changes mark records dirty and are applied by flush(), at
// the start of each step and of each query. Records live in vectors in
// registration order, so that every run builds and steps the same way.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/scene/object.h"

class btVector3;
class btQuaternion;
class btTransform;
class btCollisionObject;
class btCollisionShape;
class btCompoundShape;
class btRigidBody;
class btTypedConstraint;
class btRaycastVehicle;
class btDefaultCollisionConfiguration;
class btCollisionDispatcher;
class btBroadphaseInterface;
class btSequentialImpulseConstraintSolver;
class btDiscreteDynamicsWorld;
class btOverlapFilterCallback;
class btTriangleIndexVertexArray;
class btBvhTriangleMeshShape;
struct btVehicleRaycaster;

namespace eng {

class Collider;
class Rigidbody;
class Behaviour;
class Joint;
class SceneObject;

namespace physics_detail {

btVector3 toBt(const Vector3& v);
Vector3 toEngine(const btVector3& v);
btQuaternion toBt(const Quaternion& q);
Quaternion toEngine(const btQuaternion& q);
btTransform makeTransform(const Vector3& position, const Quaternion& rotation);

struct BodyRecord;
struct VehicleRecord;
struct MeshData;
using WorldImpl = PhysicsWorld::Impl;

// What a Bullet object's user pointer leads to: the broadphase filter and the
// queries read it.
struct ObjectTag {
  int layer = 0;
  bool trigger = false;
  bool dynamic = false;            // a non-kinematic rigid body
  bool hasBody = false;            // on a rigid body or a controller: may meet triggers
  bool empty = false;              // a body without solid parts: nothing to pair
  std::uint8_t hears = 0;          // contact hooks heard on its side(s) (Behaviour::ContactHook)
  const void* bodyKey = nullptr;   // parts of one body never pair
};

inline constexpr std::uint8_t kTriggerHooks =
    Behaviour::kTriggerEnterHook | Behaviour::kTriggerStayHook | Behaviour::kTriggerExitHook;
inline constexpr std::uint8_t kCollisionHooks =
    Behaviour::kCollisionEnterHook | Behaviour::kCollisionStayHook | Behaviour::kCollisionExitHook;

enum class ColliderMode : std::uint8_t {
  Off,          // nothing built: disabled, no shape, or waiting for a flush
  Static,       // its own static object
  BodyPart,     // a child of its body's compound shape
  BodyTrigger,  // a trigger moving with its body, as its own object
  Controller,   // a character controller's capsule
  Wheel,        // a wheel of its body's vehicle (no collision object)
};

struct ColliderRecord {
  WorldImpl* world = nullptr;
  Collider* collider = nullptr;
  std::size_t slot = 0;
  std::size_t dirtySlot = 0;
  ObjectTag tag;
  ColliderMode mode = ColliderMode::Off;
  BodyRecord* body = nullptr;
  btCollisionObject* object = nullptr;  // Static, BodyTrigger, Controller
  btCollisionShape* shape = nullptr;    // owned
  std::shared_ptr<MeshData> mesh;       // the triangles a mesh shape reads
  int childIndex = -1;                  // BodyPart: index in the compound; Wheel: in the vehicle
  Vector3 localPosition;                // BodyPart: pose in the body object's frame
  Quaternion localRotation;
  Vector3 builtScale{1, 1, 1};
  std::uint64_t poseStamp = 0;
  bool dirty = false;
  bool warnedUnusable = false;
};

struct BodyRecord {
  WorldImpl* world = nullptr;
  Rigidbody* rigidbody = nullptr;
  std::size_t slot = 0;
  std::size_t dirtySlot = 0;
  ObjectTag tag;
  btRigidBody* body = nullptr;
  btCompoundShape* compound = nullptr;
  std::vector<ColliderRecord*> parts;     // compound order
  std::vector<ColliderRecord*> attached;  // parts, triggers and wheels moving with it
  Vector3 centerOfMass;                   // in use, object-local
  Vector3 velocityBeforeStep;             // a collision's relative velocity is the one it met with
  std::uint64_t poseStamp = 0;
  bool kinematic = false;  // as built
  bool dirty = false;      // build, or switch kinematic
  bool massDirty = false;  // parts changed: mass, inertia and centre again
  bool vehicleDirty = false;
  VehicleRecord* vehicle = nullptr;
};

struct JointRecord {
  WorldImpl* world = nullptr;
  Joint* joint = nullptr;
  std::size_t slot = 0;
  std::size_t dirtySlot = 0;
  btTypedConstraint* constraint = nullptr;
  BodyRecord* bodyA = nullptr;
  BodyRecord* bodyB = nullptr;  // none: held to the world
  bool queued = false;
  bool rebuild = false;  // take hold again, rather than only new settings
  bool warnedNoBody = false;
};

struct WheelState {
  ColliderRecord* record = nullptr;
  Ref<Collider> groundCollider;
};

struct VehicleRecord {
  BodyRecord* body = nullptr;
  btRaycastVehicle* vehicle = nullptr;
  btVehicleRaycaster* raycaster = nullptr;
  std::vector<WheelState> wheels;
};

// A pair of colliders, by their handles: stable across runs and never reused.
struct PairKey {
  std::uint64_t a = 0, b = 0;
  friend bool operator<(const PairKey& x, const PairKey& y) { return x.a != y.a ? x.a < y.a : x.b < y.b; }
};

struct ContactPair {
  Ref<Collider> a, b;
  Ref<SceneObject> aBodyObject, bBodyObject;  // objects of their bodies, when on another object
  std::uint64_t seenStep = 0;
  std::uint8_t hears = 0;  // hooks heard on either side
  bool fresh = true;    // not yet told (enter pending)
  bool asleep = false;  // both bodies sleep: no stay
  // Collisions only: this step's contacts, seen from a.
  std::vector<ContactPoint> contacts;
  Vector3 relativeVelocity;  // b's velocity minus a's
  Vector3 impulse;           // toward a
};

}  // namespace physics_detail

struct PhysicsWorld::Impl {
  Impl();
  ~Impl();
  Impl(const Impl&) = delete;
  Impl& operator=(const Impl&) = delete;

  // Registration (components on active objects) — physics_world.cpp.
  physics_detail::ColliderRecord* addCollider(Collider& c);
  void removeCollider(Collider& c, bool destroying);
  void markCollider(physics_detail::ColliderRecord& r);
  physics_detail::BodyRecord* addBody(Rigidbody& b);
  void removeBody(Rigidbody& b);
  void markBody(physics_detail::BodyRecord& r);
  void applyBodyProperties(physics_detail::BodyRecord& r);
  physics_detail::JointRecord* addJoint(Joint& j);
  void removeJoint(Joint& j);
  void markJoint(physics_detail::JointRecord& r, bool rebuild);

  // Applies every pending structural change.
  void flush();
  // Moves Bullet objects whose transforms changed since they were last placed.
  void syncPoses();
  void syncColliderPose(physics_detail::ColliderRecord& r, bool force);
  void syncBodyPose(physics_detail::BodyRecord& r, bool force);
  // The bodies and colliders of one hierarchy, now (a controller riding a vehicle).
  void syncTree(SceneObject& root);
  void step(float dt);

  // Building — physics_world.cpp.
  btCollisionShape* buildShape(physics_detail::ColliderRecord& r, const Vector3& scale);
  void buildCollider(physics_detail::ColliderRecord& r);
  void tearDownCollider(physics_detail::ColliderRecord& r);
  void processBody(physics_detail::BodyRecord& r);
  void buildBody(physics_detail::BodyRecord& r);
  void switchKinematic(physics_detail::BodyRecord& r);
  void writeBackBodies();
  void tearDownBody(physics_detail::BodyRecord& r);
  void updateMass(physics_detail::BodyRecord& r);
  void addObject(btCollisionObject* object, bool isBody);
  void removeObject(btCollisionObject* object, bool isBody);
  void placeCollider(physics_detail::ColliderRecord& r);
  physics_detail::BodyRecord* bodyFor(const Collider& c) const;
  // Who hears contacts: a collider's side and a body's parts, looked at
  // again when a listener may have come (contactHookStamp); a side that
  // gained one has its pairs found anew.
  std::uint8_t hearingOf(const physics_detail::ColliderRecord& r) const;
  void updateHearing();
  bool updateBodyHearing(physics_detail::BodyRecord& r);  // true when it hears more than before
  void refindPairs(btCollisionObject* object);
  bool layersMeet(int a, int b) const { return (layerMasks[a & 31] >> (b & 31)) & 1u; }

  // Joints and vehicles — physics_constraints.cpp.
  void buildJoint(physics_detail::JointRecord& r);
  void tearDownJoint(physics_detail::JointRecord& r);
  void applyJointSettings(physics_detail::JointRecord& r);
  void beforeStepJoints(float dt);
  void afterStepJoints();
  void tearDownJointsOf(physics_detail::BodyRecord& body);
  void buildVehicle(physics_detail::BodyRecord& body);
  void tearDownVehicle(physics_detail::BodyRecord& body);
  void beforeStepVehicles(float dt);

  // Contacts — physics_contacts.cpp.
  void gatherContacts();
  void deliverContacts();
  void forgetPairsOf(Collider& c);
  void clearPairs();

  std::unique_ptr<btDefaultCollisionConfiguration> configuration;
  std::unique_ptr<btCollisionDispatcher> dispatcher;
  std::unique_ptr<btBroadphaseInterface> broadphase;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
  std::unique_ptr<btOverlapFilterCallback> filter;
  std::unique_ptr<btDiscreteDynamicsWorld> world;

  std::array<std::uint32_t, 32> layerMasks{};
  Vector3 gravity{0, -9.81f, 0};

  std::vector<std::unique_ptr<physics_detail::ColliderRecord>> colliders;
  std::vector<std::unique_ptr<physics_detail::BodyRecord>> bodies;
  std::vector<std::unique_ptr<physics_detail::JointRecord>> joints;
  // Pending changes; removed records leave a null behind.
  std::vector<physics_detail::ColliderRecord*> dirtyColliders;
  std::vector<physics_detail::BodyRecord*> dirtyBodies;
  std::vector<physics_detail::JointRecord*> dirtyJoints;
  bool refilterAll = false;
  std::uint64_t hearingStamp = 0;
  bool bodiesNeedUpdate = false;  // some body's massDirty or vehicleDirty is set
  std::uint64_t hierarchyStamp = 0;
  // The transform and layer stamps the last full pose pass saw.
  std::uint64_t syncedPoseStamp = 0;
  std::uint64_t syncedLayerStamp = static_cast<std::uint64_t>(-1);
  float stepSeconds = 0.02f;

  // Shared meshes by name, built once (a name not found is looked up again
  // next time: the renderer may serve it later).
  std::map<std::string, std::shared_ptr<physics_detail::MeshData>> meshes;

  // Bodies written back in a step, parents first (kept to save allocations).
  std::vector<std::pair<int, physics_detail::BodyRecord*>> movedBodies;

  std::map<physics_detail::PairKey, physics_detail::ContactPair> triggerPairs;
  std::map<physics_detail::PairKey, physics_detail::ContactPair> collisionPairs;
  std::uint64_t stepCount = 0;
  bool unloading = false;
  PhysicsWorld::ContactWatch contactWatch;
};

namespace physics_detail {

// Engine-internal queries for the character controller (physics_queries.cpp).
struct SweepHit {
  float distance = 0;  // along the sweep
  Vector3 point;
  Vector3 normal;
  Collider* collider = nullptr;
};
// Sweeps the controller's capsule, centred at `from`, toward `to`. Solid
// colliders whose layer meets the controller's block it, except those of its
// own object; touches it is moving away from do not count.
bool sweepController(WorldImpl& world, const ColliderRecord& self, const Vector3& from, const Vector3& to,
                     SweepHit& hit);
// The nearest solid surface straight below `from` within `distance`, for the same colliders.
bool rayBelowController(WorldImpl& world, const ColliderRecord& self, const Vector3& from, float distance,
                        SweepHit& hit);
// Moves the controller's capsule to `center` and pushes it out of what it
// overlaps; returns the push.
Vector3 pushOutController(WorldImpl& world, ColliderRecord& self, const Vector3& center);
// Puts the controller's capsule at `center` at once.
void placeController(WorldImpl& world, ColliderRecord& self, const Vector3& center);

// Records behind a Bullet object: the collider or body whose user pointer it
// carries, and for a body the part a contact or hit names (Bullet's part id
// and index: -1 and the child index for a compound's child).
const ObjectTag* tagOf(const btCollisionObject* object);
ColliderRecord* colliderOf(const btCollisionObject* object);
BodyRecord* bodyOf(const btCollisionObject* object);
ColliderRecord* recordOf(const btCollisionObject* object, int partId, int index);
// The world transform of a built collider's shape.
btTransform shapeTransform(const ColliderRecord& r);

// Where a collider's shape stands in the world (centre offset applied).
void colliderWorldPose(const Collider& c, Vector3& position, Quaternion& rotation);
// The world scale a collider is built with (absolute values).
Vector3 colliderScale(const Collider& c);
// Exact world bounds of a built collider; false when it has none.
bool colliderBounds(const ColliderRecord& r, Bounds& out);

// Wheels (physics_constraints.cpp).
bool wheelGroundHit(const ColliderRecord& wheel, WheelHit& hit);
float wheelRpm(const ColliderRecord& wheel);
bool wheelPose(const ColliderRecord& wheel, Vector3& position, Quaternion& rotation);

// Hinge state (physics_constraints.cpp), degrees and degrees per second.
float hingeAngle(const JointRecord& r);
float hingeVelocity(const JointRecord& r);

// Rigid body state (physics_world.cpp), for a built body.
Vector3 bodyVelocity(const BodyRecord& r);
void setBodyVelocity(BodyRecord& r, const Vector3& v);
Vector3 bodyAngularVelocity(const BodyRecord& r);
void setBodyAngularVelocity(BodyRecord& r, const Vector3& degreesPerSecond);
void bodyAddForce(BodyRecord& r, const Vector3& force, ForceMode mode, const Vector3* worldPoint);
void bodyAddTorque(BodyRecord& r, const Vector3& torque, ForceMode mode);
void bodySleep(BodyRecord& r);
void bodyWake(BodyRecord& r);
bool bodySleeping(const BodyRecord& r);
Vector3 bodyWorldCenterOfMass(const BodyRecord& r);

// The physics world of the engine a component's scene belongs to, or nullptr
// (said once per process).
PhysicsWorld* findWorld(const Component& c);

// Whether the behaviours of `object` receive contacts now: it is active and
// neither it nor an ancestor is being destroyed.
bool receivesContacts(const SceneObject& object);

// Calls `fn` on every behaviour of `object` that receives contacts (see
// physics_world.h); stops if the object goes away meanwhile.
template <class Fn>
void forEachContactReceiver(SceneObject& object, Fn&& fn) {
  if (!receivesContacts(object)) return;
  Ref<SceneObject> alive(&object);
  for (std::size_t i = 0; i < object.components().size(); ++i) {
    Behaviour* b = object.components()[i]->asBehaviour();
    if (!b || !b->created() || b->destroyPending()) continue;
    fn(*b);
    if (!alive || !object.activeInHierarchy()) return;
  }
}

}  // namespace physics_detail
}  // namespace eng
