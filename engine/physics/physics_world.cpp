/*
 * Keeps a Bullet dynamics world in step with the scene: colliders, rigid bodies and joints each
 * get a record, owned by the world, that holds what was built in Bullet for them. Adding a
 * component only marks its record dirty; flush() does the building later, bodies before colliders,
 * masses before vehicles, joints last. step() flushes, carries moved transforms into Bullet with
 * syncPoses(), simulates once, and copies the result back with writeBackBodies(); change stamps
 * tell moves made by hand from the simulation's own. Bullet objects lead back to their records
 * through user pointers, and the ObjectTag in collider and body records decides which may pair.
 * Bullet places a body at its centre of mass and the scene at the object's origin, so poses are
 * shifted by centerOfMass in both directions.
 */
#include "engine/physics/physics_world.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/app/engine.h"
#include "engine/core/log.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/joint.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics_internal.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/contact_hook_stamp.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"

namespace eng {
namespace physics_detail {

btVector3 toBt(const Vector3& v) { return btVector3(v.x, v.y, v.z); }
Vector3 toEngine(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btQuaternion toBt(const Quaternion& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
// Normalized because rounding in repeated integration can leave a quaternion slightly off unit
// length.
Quaternion toEngine(const btQuaternion& q) { return Quaternion{q.x(), q.y(), q.z(), q.w()}.normalized(); }
btTransform makeTransform(const Vector3& position, const Quaternion& rotation) {
  return btTransform(toBt(rotation), toBt(position));
}

// A Bullet object's user index says which record its user pointer is.
enum : int { kColliderObject = 1, kBodyObject = 2 };

// Triangle data that one or more scaled mesh shapes refer to. The array points into the two
// vectors and the shape points to the array, so the vectors must not be resized once makeMesh has
// filled them. The declaration order matters as well: members are destroyed last to first, so the
// shape goes before the data it reads.
struct MeshData {
  std::vector<btScalar> vertices;  // x, y, z per vertex
  std::vector<int> indices;
  std::unique_ptr<btTriangleIndexVertexArray> array;
  std::unique_ptr<btBvhTriangleMeshShape> shape;
};

// The user index has to be checked before the cast, because the user pointer is untyped. An object
// whose index is neither of the two kinds yields null, which LayerFilter treats as a pair that may
// not meet.
const ObjectTag* tagOf(const btCollisionObject* object) {
  if (!object) return nullptr;
  switch (object->getUserIndex()) {
    case kColliderObject:
      return &static_cast<const ColliderRecord*>(object->getUserPointer())->tag;
    case kBodyObject:
      return &static_cast<const BodyRecord*>(object->getUserPointer())->tag;
    default:
      return nullptr;
  }
}

ColliderRecord* colliderOf(const btCollisionObject* object) {
  return object && object->getUserIndex() == kColliderObject ? static_cast<ColliderRecord*>(object->getUserPointer())
                                                             : nullptr;
}

BodyRecord* bodyOf(const btCollisionObject* object) {
  return object && object->getUserIndex() == kBodyObject ? static_cast<BodyRecord*>(object->getUserPointer())
                                                         : nullptr;
}

// Finds the collider behind a hit. A standalone object is its own record; a body needs the child
// index to choose among its parts. The result is null for a body without parts or an object of
// neither kind.
ColliderRecord* recordOf(const btCollisionObject* object, int partId, int index) {
  if (ColliderRecord* r = colliderOf(object)) return r;
  BodyRecord* body = bodyOf(object);
  if (!body || body->parts.empty()) return nullptr;
  // A part id of -1 means the index is a child of the compound. It can be used directly on parts
  // because the two lists are kept in the same order.
  if (partId == -1 && index >= 0 && index < static_cast<int>(body->parts.size())) return body->parts[index];
  // A triangle of a mesh part: Bullet names the triangle, not the part.
  for (ColliderRecord* part : body->parts)
    if (part->shape->isConcave()) return part;
  // With neither a usable child index nor a mesh part, the first part stands in, so a hit on a
  // body that has parts still yields a collider.
  return body->parts.front();
}

// World pose of the collider's shape. A body part has no Bullet object of its own, so its pose is
// the body's pose times its child transform, both relative to the centre of mass. The record must
// therefore have either an object or a body.
btTransform shapeTransform(const ColliderRecord& r) {
  if (r.object) return r.object->getWorldTransform();
  return r.body->body->getWorldTransform() * r.body->compound->getChildTransform(r.childIndex);
}

// The shape's centre goes through the full transform, but a controller's rotation is replaced by
// identity, so its shape stays upright however its object is turned.
void colliderWorldPose(const Collider& c, Vector3& position, Quaternion& rotation) {
  const Transform& t = c.transform();
  position = t.transformPoint(c.shape().center);
  rotation = c.role() == ColliderRole::Controller ? Quaternion::identity() : t.rotation();
}

// Mirrored objects have negative scale, which is no use as a size: (-2, 1, 1) is read as (2, 1,
// 1).
Vector3 colliderScale(const Collider& c) {
  const Vector3 s = c.transform().lossyScale();
  return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
}

// Gives the axis-aligned world box as centre and half extents: corners 1 and 4 on one axis give
// centre 2.5 and extent 1.5. Returns false and leaves out untouched for a collider without a
// shape, or one that is neither an object nor a body part, such as a wheel.
bool colliderBounds(const ColliderRecord& r, Bounds& out) {
  if (!r.shape || (!r.object && r.mode != ColliderMode::BodyPart)) return false;
  btVector3 lo, hi;
  r.shape->getAabb(shapeTransform(r), lo, hi);
  out.center = toEngine((lo + hi) * 0.5f);
  out.extents = toEngine((hi - lo) * 0.5f);
  return true;
}

// May return null, so callers have to check. The flag is static, so the warning appears once per
// run of the program and not once per component.
PhysicsWorld* findWorld(const Component& c) {
  PhysicsWorld* w = c.gameObject().scene().engine().service<PhysicsWorld>();
  if (!w) {
    static bool told = false;
    if (!told) {
      told = true;
      logWarning("physics: the engine has no PhysicsWorld service; colliders, bodies and joints stay inert");
    }
  }
  return w;
}

// ---- rigid body state ----

Vector3 bodyVelocity(const BodyRecord& r) { return toEngine(r.body->getLinearVelocity()); }

// Ignored for kinematic bodies, whose velocity comes from the motion of their transform. The
// activation is needed because Bullet does not integrate a sleeping body, so the new velocity
// would have no effect.
void setBodyVelocity(BodyRecord& r, const Vector3& v) {
  if (r.kinematic) return;
  r.body->setLinearVelocity(toBt(v));
  r.body->activate(true);
}

Vector3 bodyAngularVelocity(const BodyRecord& r) { return toEngine(r.body->getAngularVelocity()) * kRad2Deg; }

// The engine side speaks degrees per second and Bullet radians: 90 becomes about 1.571.
// bodyAngularVelocity converts the other way.
void setBodyAngularVelocity(BodyRecord& r, const Vector3& degreesPerSecond) {
  if (r.kinematic) return;
  r.body->setAngularVelocity(toBt(degreesPerSecond * kDeg2Rad));
  r.body->activate(true);
}

// The four modes differ in two ways: whether the push lasts a step (Force, Acceleration) or acts
// at once (Impulse, VelocityChange), and whether mass counts. Without a world point the push acts
// on the centre of mass and causes no spin.
void bodyAddForce(BodyRecord& r, const Vector3& force, ForceMode mode, const Vector3* worldPoint) {
  if (r.kinematic) return;
  btRigidBody& b = *r.body;
  // Bullet divides a push by the mass, so the modes that ignore mass multiply by it first. For a
  // mass of 2, an acceleration of 3 becomes a force of 6, which Bullet turns back into 3.
  const btScalar mass = b.getInvMass() > 0 ? 1 / b.getInvMass() : 0;
  btVector3 f = toBt(force);
  if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) f *= mass;
  // Bullet expects the arm from the centre of mass in world axes, not the world point itself.
  const btVector3 arm = worldPoint ? toBt(*worldPoint) - b.getCenterOfMassPosition() : btVector3(0, 0, 0);
  if (mode == ForceMode::Force || mode == ForceMode::Acceleration)
    b.applyForce(f, arm);
  else
    b.applyImpulse(f, arm);
  b.activate(true);
}

// Force and Impulse go through Bullet and its inertia. The other two modes ignore inertia, so they
// change the angular velocity directly and take their value in degrees.
void bodyAddTorque(BodyRecord& r, const Vector3& torque, ForceMode mode) {
  if (r.kinematic) return;
  btRigidBody& b = *r.body;
  switch (mode) {
    case ForceMode::Force:
      b.applyTorque(toBt(torque));
      break;
    case ForceMode::Impulse:
      b.applyTorqueImpulse(toBt(torque));
      break;
    case ForceMode::Acceleration:
      // One step's share is added at once, using the length of the latest step: 90 degrees per
      // second squared at 0.02 s adds 1.8 degrees per second. The angular factor is applied by
      // hand because setAngularVelocity does not apply it, and frozen axes would otherwise start
      // to turn.
      b.setAngularVelocity(b.getAngularVelocity() +
                           toBt(torque * (kDeg2Rad * r.world->stepSeconds)) * b.getAngularFactor());
      break;
    case ForceMode::VelocityChange:
      b.setAngularVelocity(b.getAngularVelocity() + toBt(torque * kDeg2Rad) * b.getAngularFactor());
      break;
  }
  b.activate(true);
}

// The velocities are cleared first so that the body does not resume its old motion when something
// wakes it. The state is forced because Bullet's plain setter refuses to leave a state in which
// deactivation is disabled.
void bodySleep(BodyRecord& r) {
  if (r.kinematic) return;
  r.body->setLinearVelocity(btVector3(0, 0, 0));
  r.body->setAngularVelocity(btVector3(0, 0, 0));
  r.body->forceActivationState(ISLAND_SLEEPING);
}

void bodyWake(BodyRecord& r) {
  if (!r.kinematic) r.body->activate(true);
}

// A kinematic body without solid parts has its simulation disabled, which Bullet also reports as
// not active; the first test keeps that from reading as sleep.
bool bodySleeping(const BodyRecord& r) { return !r.kinematic && !r.body->isActive(); }

Vector3 bodyWorldCenterOfMass(const BodyRecord& r) { return toEngine(r.body->getCenterOfMassPosition()); }

namespace {

// Whether two Bullet objects may pair (the rules in physics_world.h).
// Trigger pairs that nobody on either side hears are never followed, and a
// body without solid parts has nothing to touch with.
bool tagsMeet(const ObjectTag& a, const ObjectTag& b, const std::array<std::uint32_t, 32>& masks) {
  if (a.empty || b.empty) return false;
  // Looking at one direction is enough because setIgnoreLayerCollision changes both layers' masks
  // together. The & 31 keeps the index and the shift within 32 bits.
  if (!((masks[a.layer & 31] >> (b.layer & 31)) & 1u)) return false;
  // Parts and triggers of the same body never meet each other. A null key means no body, so two
  // such objects are not taken for the same one.
  if (a.bodyKey && a.bodyKey == b.bodyKey) return false;
  // A trigger pair needs a body or controller on one side and trigger hooks on at least one side.
  // Two static triggers therefore never pair.
  if (a.trigger || b.trigger) return (a.hasBody || b.hasBody) && ((a.hears | b.hears) & kTriggerHooks);
  // Solid pairs need a dynamic side, since two objects that no force can move have nothing to
  // resolve. A controller counts as not dynamic, so it does not pair with static colliders here.
  return a.dynamic || b.dynamic;
}

class LayerFilter : public btOverlapFilterCallback {
 public:
  explicit LayerFilter(const std::array<std::uint32_t, 32>& masks) : masks_(masks) {}
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    const ObjectTag* a = tagOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
    const ObjectTag* b = tagOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
    return a && b && tagsMeet(*a, *b, masks_);
  }

 private:
  // A reference to the world's own table, so mask changes count from the next pair test on. Pairs
  // already filed are not tested again until flush() puts the objects in anew.
  const std::array<std::uint32_t, 32>& masks_;
};

// Trigger pairs stay in the broadphase (they are read from its pair list) but
// never reach the narrow phase.
class ContactDispatcher : public btCollisionDispatcher {
 public:
  using btCollisionDispatcher::btCollisionDispatcher;
  bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
    const ObjectTag* ta = tagOf(a);
    const ObjectTag* tb = tagOf(b);
    if ((ta && ta->trigger) || (tb && tb->trigger)) return false;
    return btCollisionDispatcher::needsCollision(a, b);
  }
};

// Walks from the innermost shape outwards until one carries a record. Triangles and compounds
// carry none, so a mesh triangle resolves to its mesh collider and a body contact to the part that
// was touched.
const ColliderRecord* recordOfWrapper(const btCollisionObjectWrapper* w) {
  for (; w; w = w->m_parent)
    if (void* p = w->getCollisionShape()->getUserPointer()) return static_cast<const ColliderRecord*>(p);
  return colliderOf(w ? w->getCollisionObject() : nullptr);
}

// Touching colliders combine their materials by the average.
bool combineMaterials(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                      const btCollisionObjectWrapper* w1, int, int) {
  // Stands in when no record is found on one side, so the average below always has two materials.
  static const PhysicMaterial fallback;
  const ColliderRecord* a = recordOfWrapper(w0);
  const ColliderRecord* b = recordOfWrapper(w1);
  const PhysicMaterial& ma = a ? a->collider->material() : fallback;
  const PhysicMaterial& mb = b ? b->collider->material() : fallback;
  // Dynamic friction of 0.6 against 0.2 gives 0.4, and bounciness is averaged the same way. This
  // replaces the values that Bullet combined itself.
  cp.m_combinedFriction = 0.5f * (ma.dynamicFriction + mb.dynamicFriction);
  cp.m_combinedRestitution = 0.5f * (ma.bounciness + mb.bounciness);
  return true;
}

float component(const Vector3& v, int axis) { return axis == 0 ? v.x : (axis == 1 ? v.y : v.z); }

// Used only as a weight when updateMass averages the parts' positions.
float shapeVolume(const btCollisionShape* shape) {
  switch (shape->getShapeType()) {
    case BOX_SHAPE_PROXYTYPE: {
      const btVector3 h = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
      return 8 * h.x() * h.y() * h.z();
    }
    case SPHERE_SHAPE_PROXYTYPE: {
      const btScalar r = static_cast<const btSphereShape*>(shape)->getRadius();
      return 4.0f / 3.0f * kPi * r * r * r;
    }
    case CAPSULE_SHAPE_PROXYTYPE: {
      const auto* c = static_cast<const btCapsuleShape*>(shape);
      const btScalar r = c->getRadius();
      // A cylinder plus two half spheres: radius 0.5 and half height 0.5 give about 0.785 + 0.524
      // = 1.309. The half height leaves out the round caps.
      return kPi * r * r * 2 * c->getHalfHeight() + 4.0f / 3.0f * kPi * r * r * r;
    }
    default:
      // Other shapes, meshes among them, weigh nothing and do not shift an automatic centre of
      // mass.
      return 0;
  }
}

std::shared_ptr<MeshData> makeMesh(const std::vector<Vector3>& vertices, const std::vector<int>& indices) {
  // Bullet does not check indices and would read outside the vertex array, so bad input is turned
  // away here: empty lists, an index count that is not a multiple of three, or an index out of
  // range. The caller gets null and decides what to warn about.
  if (vertices.empty() || indices.empty() || indices.size() % 3 != 0) return nullptr;
  for (int i : indices)
    if (i < 0 || i >= static_cast<int>(vertices.size())) return nullptr;
  auto mesh = std::make_shared<MeshData>();
  mesh->vertices.reserve(vertices.size() * 3);
  for (const Vector3& v : vertices) mesh->vertices.insert(mesh->vertices.end(), {v.x, v.y, v.z});
  mesh->indices = indices;
  // Bullet keeps these pointers and copies nothing, which is why they point into the MeshData's
  // own vectors and not into the arguments.
  mesh->array = std::make_unique<btTriangleIndexVertexArray>(
      static_cast<int>(indices.size() / 3), mesh->indices.data(), static_cast<int>(3 * sizeof(int)),
      static_cast<int>(vertices.size()), mesh->vertices.data(), static_cast<int>(3 * sizeof(btScalar)));
  mesh->shape = std::make_unique<btBvhTriangleMeshShape>(mesh->array.get(), true, true);
  return mesh;
}

// One flag covers all texts: after the first warning the record stays quiet even if a later
// rebuild fails for another reason.
void warnOnce(ColliderRecord& r, const std::string& text) {
  if (r.warnedUnusable) return;
  r.warnedUnusable = true;
  logWarning(text);
}

std::string quoted(const SceneObject& o) { return "\"" + o.name() + "\""; }

int depthOf(const Transform& t) {
  int depth = 0;
  for (const Transform* p = t.parent(); p; p = p->parent()) ++depth;
  return depth;
}

// A body's Bullet pose: its object's pose moved to the centre of mass.
btTransform bodyPoseFromObject(const BodyRecord& r) {
  const Transform& t = r.rigidbody->transform();
  const Quaternion q = t.rotation();
  // The offset is turned with the object but not scaled. With a centre of mass at (0, 1, 0) and a
  // quarter turn about z, the body sits at (-1, 0, 0) from the object's origin.
  return makeTransform(t.position() + q * r.centerOfMass, q);
}

// A part's place in its body's frame.
void poseInBody(const BodyRecord& b, const Vector3& worldPosition, const Quaternion& worldRotation, Vector3& position,
                Quaternion& rotation) {
  const Transform& t = b.rigidbody->transform();
  const Quaternion inverse = Quaternion::inverse(t.rotation());
  // The result is relative to the body object's origin in world-sized units, not to the centre of
  // mass. Callers subtract centerOfMass before handing it to the compound.
  position = inverse * (worldPosition - t.position());
  rotation = (inverse * worldRotation).normalized();
}

// Equal up to rounding (0.1 mm, and rotations by component).
bool samePlace(const Vector3& p, const Quaternion& q, const Vector3& p0, const Quaternion& q0) {
  if ((p - p0).sqrMagnitude() > 1e-8f) return false;
  // q and -q are the same rotation, so one sign is flipped when the two point opposite ways.
  // Without this an unmoved part could look moved and wake its body.
  const float s = Quaternion::dot(q, q0) < 0 ? -1.0f : 1.0f;
  const float dx = q.x * s - q0.x, dy = q.y * s - q0.y, dz = q.z * s - q0.z, dw = q.w * s - q0.w;
  return dx * dx + dy * dy + dz * dz + dw * dw < 1e-12f;
}

// A kinematic body that fell asleep would stop following its transform. One
// without solid parts touches nothing and no query sees it, so Bullet leaves
// its box alone (it still follows its transform, joints hold it and its
// velocity reads the motion).
int kinematicActivation(const BodyRecord& r) { return r.tag.empty ? DISABLE_SIMULATION : DISABLE_DEACTIVATION; }

template <class T>
void unqueue(std::vector<T*>& queue, T& r) {
  // Leaves a null hole and does not erase, so the slots stored in other queued records stay right;
  // flush() skips the holes. The comparison makes sure the slot still belongs to this record,
  // since queues are emptied and filled again.
  if (r.dirtySlot < queue.size() && queue[r.dirtySlot] == &r) queue[r.dirtySlot] = nullptr;
}

}  // namespace
}  // namespace physics_detail

using namespace physics_detail;

// ---- the world ----

PhysicsWorld::Impl::Impl() {
  // All bits set: every layer meets every other until told otherwise.
  layerMasks.fill(0xFFFFFFFFu);
  configuration = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher = std::make_unique<ContactDispatcher>(configuration.get());
  broadphase = std::make_unique<btDbvtBroadphase>();
  solver = std::make_unique<btSequentialImpulseConstraintSolver>();
  filter = std::make_unique<LayerFilter>(layerMasks);
  world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(),
                                                    configuration.get());
  world->setGravity(toBt(gravity));
  // Static colliders sleep: only moved objects get new bounding boxes.
  world->setForceUpdateAllAabbs(false);
  world->getPairCache()->setOverlapFilterCallback(filter.get());
  // This hook is global in Bullet, not per world. Bullet calls it only when one of the objects has
  // CF_CUSTOM_MATERIAL_CALLBACK, which is why buildCollider and buildBody set that flag.
  gContactAddedCallback = combineMaterials;
}

PhysicsWorld::Impl::~Impl() {
  // Taken apart from the outside in: joints and vehicles hold on to bodies, and colliders are
  // children of bodies' compounds. The component pointers are cleared because components may
  // outlive this world.
  for (auto& j : joints) {
    tearDownJoint(*j);
    j->joint->setRecord(nullptr);
  }
  for (auto& b : bodies) tearDownVehicle(*b);
  // Colliders go before bodies, so that tearDownBody finds nothing attached to queue for a rebuild
  // that will never come.
  for (auto& c : colliders) {
    tearDownCollider(*c);
    c->collider->setRecord(nullptr);
  }
  for (auto& b : bodies) {
    tearDownBody(*b);
    b->rigidbody->setRecord(nullptr);
  }
  // The Bullet world holds plain pointers to the dispatcher, broadphase and solver, so it is
  // destroyed while they still exist.
  world.reset();
}

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::physicsStep(float dt) { impl_->step(dt); }

void PhysicsWorld::sceneUnloading(Scene&) {
  impl_->unloading = true;
  impl_->clearPairs();
}

void PhysicsWorld::sceneLoaded(Scene&) { impl_->unloading = false; }

Vector3 PhysicsWorld::gravity() const { return impl_->gravity; }

void PhysicsWorld::setGravity(const Vector3& g) {
  impl_->gravity = g;
  impl_->world->setGravity(toBt(g));
  for (auto& b : impl_->bodies)
    if (b->body) b->body->activate(true);
}

void PhysicsWorld::setIgnoreLayerCollision(int a, int b, bool ignore) {
  if (a < 0 || a > 31 || b < 0 || b > 31) {
    logWarning("physics: setIgnoreLayerCollision with a layer outside 0..31 (" + std::to_string(a) + ", " +
               std::to_string(b) + ")");
    return;
  }
  auto& m = impl_->layerMasks;
  // Both masks change together to keep the table symmetric: ignoring 3 with 5 clears bit 5 of m[3]
  // and bit 3 of m[5]. Thanks to the symmetry, comparing one mask is enough to notice a change,
  // and repeated calls with the same setting cost no refiltering.
  const std::uint32_t before = m[a];
  if (ignore) {
    m[a] &= ~(1u << b);
    m[b] &= ~(1u << a);
  } else {
    m[a] |= 1u << b;
    m[b] |= 1u << a;
  }
  if (m[a] != before) impl_->refilterAll = true;
}

bool PhysicsWorld::ignoresLayerCollision(int a, int b) const { return !impl_->layersMeet(a, b); }

// Out-of-range layers wrap around: 33 reads the mask of layer 1.
std::uint32_t PhysicsWorld::layerCollisionMask(int layer) const { return impl_->layerMasks[layer & 31]; }

void PhysicsWorld::setContactWatch(ContactWatch watch) { impl_->contactWatch = std::move(watch); }

std::uint64_t PhysicsWorld::stepCount() const { return impl_->stepCount; }

// Brings Bullet up to date without stepping. Building comes first, so that syncPoses works on
// finished objects.
void PhysicsWorld::syncTransforms() {
  impl_->flush();
  impl_->syncPoses();
}

// ---- registration ----

ColliderRecord* PhysicsWorld::Impl::addCollider(Collider& c) {
  auto record = std::make_unique<ColliderRecord>();
  ColliderRecord* r = record.get();
  r->world = this;
  r->collider = &c;
  r->slot = colliders.size();
  colliders.push_back(std::move(record));
  // Nothing is built yet; the next flush() does that. The returned pointer stays valid when the
  // list grows or is reordered, because the records are held by unique_ptr.
  markCollider(*r);
  return r;
}

void PhysicsWorld::Impl::removeCollider(Collider& c, bool destroying) {
  ColliderRecord* r = c.record();
  if (!r) return;
  tearDownCollider(*r);
  // The queue holds plain pointers, so the record has to leave it before it is destroyed.
  if (r->dirty) unqueue(dirtyColliders, *r);
  c.setRecord(nullptr);
  if (destroying) forgetPairsOf(c);
  // The slot is copied first because the next line destroys the record when it is not the last
  // one. The last record fills the gap and takes over the slot number, so removal needs no search,
  // but the list order changes.
  const std::size_t slot = r->slot;
  colliders[slot] = std::move(colliders.back());
  colliders[slot]->slot = slot;
  colliders.pop_back();
}

void PhysicsWorld::Impl::markCollider(ColliderRecord& r) {
  if (r.dirty) return;
  r.dirty = true;
  r.dirtySlot = dirtyColliders.size();
  dirtyColliders.push_back(&r);
}

BodyRecord* PhysicsWorld::Impl::addBody(Rigidbody& b) {
  auto record = std::make_unique<BodyRecord>();
  BodyRecord* r = record.get();
  r->world = this;
  r->rigidbody = &b;
  r->slot = bodies.size();
  bodies.push_back(std::move(record));
  markBody(*r);
  return r;
}

// tearDownBody detaches the colliders and queues them, so the next flush() rebuilds them for
// whatever body bodyFor() finds by then, or for none.
void PhysicsWorld::Impl::removeBody(Rigidbody& b) {
  BodyRecord* r = b.record();
  if (!r) return;
  tearDownBody(*r);
  if (r->dirty) unqueue(dirtyBodies, *r);
  b.setRecord(nullptr);
  const std::size_t slot = r->slot;
  bodies[slot] = std::move(bodies.back());
  bodies[slot]->slot = slot;
  bodies.pop_back();
}

void PhysicsWorld::Impl::markBody(BodyRecord& r) {
  if (r.dirty) return;
  r.dirty = true;
  r.dirtySlot = dirtyBodies.size();
  dirtyBodies.push_back(&r);
}

JointRecord* PhysicsWorld::Impl::addJoint(Joint& j) {
  auto record = std::make_unique<JointRecord>();
  JointRecord* r = record.get();
  r->world = this;
  r->joint = &j;
  r->slot = joints.size();
  joints.push_back(std::move(record));
  markJoint(*r, true);
  return r;
}

void PhysicsWorld::Impl::removeJoint(Joint& j) {
  JointRecord* r = j.record();
  if (!r) return;
  tearDownJoint(*r);
  if (r->queued) unqueue(dirtyJoints, *r);
  j.setRecord(nullptr);
  const std::size_t slot = r->slot;
  joints[slot] = std::move(joints.back());
  joints[slot]->slot = slot;
  joints.pop_back();
}

void PhysicsWorld::Impl::markJoint(JointRecord& r, bool rebuild) {
  // A wish for a full rebuild is kept when a mere settings change follows it, even if the joint is
  // already queued.
  r.rebuild = r.rebuild || rebuild;
  if (r.queued) return;
  r.queued = true;
  r.dirtySlot = dirtyJoints.size();
  dirtyJoints.push_back(&r);
}

// ---- building ----

BodyRecord* PhysicsWorld::Impl::bodyFor(const Collider& c) const {
  // Looks at the nearest Rigidbody upwards and no further. One that is not built yet, or belongs
  // to another world, counts as no body, which is why flush() handles bodies before colliders.
  Rigidbody* rb = c.gameObject().getComponentInParent<Rigidbody>();
  BodyRecord* r = rb ? rb->record() : nullptr;
  return r && r->world == this && r->body ? r : nullptr;
}

void PhysicsWorld::Impl::addObject(btCollisionObject* object, bool isBody) {
  if (isBody) {
    world->addRigidBody(static_cast<btRigidBody*>(object));
  } else {
    world->addCollisionObject(object, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    // Plain objects move only when their transforms do; their boxes are
    // updated then, not every step.
    object->setActivationState(ISLAND_SLEEPING);
  }
}

void PhysicsWorld::Impl::removeObject(btCollisionObject* object, bool isBody) {
  if (isBody)
    world->removeRigidBody(static_cast<btRigidBody*>(object));
  else
    world->removeCollisionObject(object);
}

// Returns a new shape that the record owns and tearDownCollider deletes, or null when there is
// nothing usable. The scale must not be negative, as colliderScale ensures, and sizes are kept to
// at least 0.001 so that no shape collapses.
btCollisionShape* PhysicsWorld::Impl::buildShape(ColliderRecord& r, const Vector3& scale) {
  const ColliderShape s = r.collider->shape();
  constexpr float kSmallest = 0.001f;
  switch (s.kind) {
    case ColliderShape::Kind::Box: {
      const btVector3 half(std::max(kSmallest, std::fabs(s.size.x * scale.x) * 0.5f),
                           std::max(kSmallest, std::fabs(s.size.y * scale.y) * 0.5f),
                           std::max(kSmallest, std::fabs(s.size.z * scale.z) * 0.5f));
      // For half extents 0.5, 0.5 and 0.02 the margin becomes 0.01, half the thinnest one, instead
      // of 0.04.
      auto* box = new btBoxShape(half);
      // The margin rounds the corners; thin boxes keep it smaller than themselves.
      box->setMargin(std::min(btScalar(0.04), 0.5f * std::min({half.x(), half.y(), half.z()})));
      return box;
    }
    case ColliderShape::Kind::Sphere:
      // A sphere cannot be stretched, so the largest axis counts: radius 0.5 under scale (1, 2, 3)
      // becomes 1.5.
      return new btSphereShape(std::max(kSmallest, std::fabs(s.radius) * std::max({scale.x, scale.y, scale.z})));
    case ColliderShape::Kind::Capsule: {
      const int axis = std::clamp(s.direction, 0, 2);
      // The remainders pick the two axes across the capsule; for axis 1 these are 2 and 0. The
      // larger one scales the radius, since the cross-section has to stay round.
      const float across = std::max(component(scale, (axis + 1) % 3), component(scale, (axis + 2) % 3));
      const float radius = std::max(kSmallest, std::fabs(s.radius) * across);
      // Bullet wants the length between the cap centres, while the height includes the caps.
      // Height 2 and radius 0.5 under scale (1, 2, 1) along y give 4 - 1 = 3. A capsule lower than
      // twice its radius gets length 0, which is a sphere.
      const float length = std::max(0.0f, std::fabs(s.height) * component(scale, axis) - 2 * radius);
      if (axis == 0) return new btCapsuleShapeX(radius, length);
      if (axis == 2) return new btCapsuleShapeZ(radius, length);
      return new btCapsuleShape(radius, length);
    }
    case ColliderShape::Kind::Mesh: {
      const std::string who = "MeshCollider on " + quoted(r.collider->gameObject());
      std::shared_ptr<MeshData> mesh;
      if (s.vertices && s.indices) {
        mesh = makeMesh(*s.vertices, *s.indices);
        if (!mesh) warnOnce(r, who + ": its indices do not make triangles of its vertices; it has no shape");
      } else if (!s.meshName.empty()) {
        // Named meshes are built once and shared by their colliders, each with its own scale.
        // Failures are not stored, so a name that is not found is looked up again at the next
        // rebuild. Triangles supplied directly are not shared.
        if (auto it = meshes.find(s.meshName); it != meshes.end()) {
          mesh = it->second;
        } else {
          std::vector<Vector3> vertices;
          std::vector<int> indices;
          if (findColliderMesh(s.meshName, vertices, indices)) mesh = makeMesh(vertices, indices);
          if (mesh) meshes.emplace(s.meshName, mesh);
        }
        if (!mesh) warnOnce(r, who + ": no usable mesh \"" + s.meshName + "\"; it has no shape");
      } else {
        warnOnce(r, who + ": no triangles and no mesh name; it has no shape");
      }
      if (!mesh) return nullptr;
      // The scaled shape only points to the shared one, so the record has to hold the data for as
      // long as its shape exists.
      r.mesh = mesh;
      return new btScaledBvhTriangleMeshShape(mesh->shape.get(), toBt(scale));
    }
    case ColliderShape::Kind::None:
      break;
  }
  return nullptr;
}

// Expects a record that tearDownCollider has just reset, and leaves it Off on every early return.
// The result is one of three things: a wheel of the body's vehicle, a child of the body's
// compound, or a Bullet object of its own.
void PhysicsWorld::Impl::buildCollider(ColliderRecord& r) {
  Collider& c = *r.collider;
  SceneObject& object = c.gameObject();
  r.tag = ObjectTag{};
  r.tag.layer = object.layer();
  r.poseStamp = Transform::latestChangeStamp();
  if (!c.enabled()) return;
  const ColliderRole role = c.role();
  if (role == ColliderRole::Wheel) {
    BodyRecord* body = bodyFor(c);
    if (!body) {
      warnOnce(r, "WheelCollider on " + quoted(object) + " has no Rigidbody above it; it does nothing");
      return;
    }
    r.mode = ColliderMode::Wheel;
    r.body = body;
    body->attached.push_back(&r);
    body->vehicleDirty = true;
    bodiesNeedUpdate = true;
    return;
  }
  // A controller moves by itself, so a Rigidbody above it is ignored, and only plain colliders can
  // be triggers.
  BodyRecord* body = role == ColliderRole::Controller ? nullptr : bodyFor(c);
  const bool trigger = role == ColliderRole::Plain && c.isTrigger();
  if (body && !trigger && !body->kinematic && c.shape().kind == ColliderShape::Kind::Mesh) {
    warnOnce(r, "MeshCollider on " + quoted(object) + ": a dynamic body cannot use a mesh; it is left out");
    return;
  }
  const Vector3 scale = colliderScale(c);
  btCollisionShape* shape = buildShape(r, scale);
  if (!shape) return;
  // Contacts on a body report the compound, so recordOfWrapper relies on this pointer to find the
  // part.
  shape->setUserPointer(&r);
  r.shape = shape;
  // Scale is baked into the shape. syncColliderPose compares against this value and has the
  // collider rebuilt when it differs.
  r.builtScale = scale;

  if (body && !trigger) {
    r.mode = ColliderMode::BodyPart;
    r.body = body;
    r.tag.hears = hearingOf(r);
    // This must equal the record's index in parts. Adding the child and the record together here,
    // and removing both the same way in tearDownCollider, keeps the two lists aligned.
    r.childIndex = body->compound->getNumChildShapes();
    Vector3 p;
    Quaternion q;
    colliderWorldPose(c, p, q);
    poseInBody(*body, p, q, r.localPosition, r.localRotation);
    // The stored place is relative to the object's origin and the child's to the centre of mass. A
    // part at x = 2 in a body whose centre of mass is at x = 0.5 becomes a child at 1.5.
    body->compound->addChildShape(makeTransform(r.localPosition - body->centerOfMass, r.localRotation), shape);
    body->parts.push_back(&r);
    body->attached.push_back(&r);
    if (!body->kinematic) body->body->activate(true);
    // Only marked here, so that a body gaining several parts in one flush() has its mass worked
    // out once.
    body->massDirty = true;
    bodiesNeedUpdate = true;
    return;
  }

  auto* o = new btCollisionObject();
  o->setCollisionShape(shape);
  o->setUserPointer(&r);
  o->setUserIndex(kColliderObject);
  int flags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
  // Kinematic, as it is moved from outside. It counts as having a body, so static triggers can
  // notice it.
  if (role == ColliderRole::Controller) {
    r.mode = ColliderMode::Controller;
    flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    r.tag.hasBody = true;
  } else if (body) {
    // A trigger cannot join the compound, whose parts are solid, so it gets an object of its own
    // that writeBackBodies moves after the body. The shared bodyKey keeps it from pairing with its
    // own body.
    r.mode = ColliderMode::BodyTrigger;
    r.body = body;
    body->attached.push_back(&r);
    flags |= btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE;
    r.tag.trigger = true;
    r.tag.hasBody = true;
    r.tag.bodyKey = body;
  } else {
    r.mode = ColliderMode::Static;
    flags |= btCollisionObject::CF_STATIC_OBJECT;
    if (trigger) {
      flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
      r.tag.trigger = true;
    }
  }
  o->setCollisionFlags(flags);
  r.object = o;
  // Worked out after r.body is set, because hooks on the body's object count too.
  r.tag.hears = hearingOf(r);
  Vector3 p;
  Quaternion q;
  colliderWorldPose(c, p, q);
  o->setWorldTransform(makeTransform(p, q));
  // Comes last because Bullet looks for pairs as the object goes in, and the filter then reads the
  // user pointer, tag and box.
  addObject(o, false);
}

// Collects the contact hooks of the behaviours on the collider's object and, for a collider on a
// child object, those on its body's object as well. The two sets are combined by OR.
std::uint8_t PhysicsWorld::Impl::hearingOf(const ColliderRecord& r) const {
  auto hooksOn = [](const SceneObject& o) {
    std::uint8_t hooks = 0;
    for (const auto& c : o.components())
      if (const Behaviour* b = c->asBehaviour()) hooks |= b->contactHooks();
    return hooks;
  };
  const SceneObject& own = r.collider->gameObject();
  std::uint8_t hooks = hooksOn(own);
  if (r.body && &r.body->rigidbody->gameObject() != &own) hooks |= hooksOn(r.body->rigidbody->gameObject());
  return hooks;
}

void PhysicsWorld::Impl::refindPairs(btCollisionObject* object) {
  // The broadphase files a pair only when two boxes first meet; a box put
  // in again where it stands meets its neighbours anew.
  if (btBroadphaseProxy* h = object->getBroadphaseHandle())
    static_cast<btDbvtBroadphase&>(*broadphase).setAabbForceUpdate(h, h->m_aabbMin, h->m_aabbMax, dispatcher.get());
}

bool PhysicsWorld::Impl::updateBodyHearing(BodyRecord& r) {
  std::uint8_t hooks = 0;
  for (const ColliderRecord* part : r.parts) hooks |= part->tag.hears;
  // True when pairs that were refused before may now be wanted: a new hook bit appeared, or the
  // body got its first solid part. Going from bits 01 to 11 counts, going from 11 to 01 does not.
  const bool gained = (hooks & ~r.tag.hears) || (r.tag.empty && !r.parts.empty());
  r.tag.hears = hooks;
  r.tag.empty = r.parts.empty();
  return gained;
}

// Colliders come first, since a body's hearing is the sum of its parts' tags. Only gains make the
// broadphase search again; body parts have no box of their own and are covered by their body.
void PhysicsWorld::Impl::updateHearing() {
  for (auto& c : colliders) {
    ColliderRecord& r = *c;
    if (r.mode == ColliderMode::Off || r.mode == ColliderMode::Wheel) continue;
    const std::uint8_t hooks = hearingOf(r);
    const bool gained = hooks & ~r.tag.hears;
    r.tag.hears = hooks;
    if (gained && r.object) refindPairs(r.object);
  }
  for (auto& b : bodies)
    if (b->body && updateBodyHearing(*b) && b->body->getBroadphaseHandle()) refindPairs(b->body);
}

// Undoes whatever buildCollider made and leaves the record Off and reusable. Calling it again on
// such a record does nothing, so flush() can run it before every build.
void PhysicsWorld::Impl::tearDownCollider(ColliderRecord& r) {
  switch (r.mode) {
    case ColliderMode::Static:
    case ColliderMode::BodyTrigger:
    case ColliderMode::Controller:
      removeObject(r.object, false);
      delete r.object;
      break;
    case ColliderMode::BodyPart: {
      BodyRecord& b = *r.body;
      // Removing index 1 from parts a, b, c, d leaves a, d, c in both lists, and d's childIndex
      // becomes 1. Should the two ever differ, contacts would name the wrong collider.
      const int i = r.childIndex;
      // Bullet moves the last child into the freed place; so do the records.
      b.compound->removeChildShapeByIndex(i);
      b.parts[i] = b.parts.back();
      b.parts[i]->childIndex = i;
      b.parts.pop_back();
      b.massDirty = true;
      bodiesNeedUpdate = true;
      if (b.body) b.body->activate(true);
      break;
    }
    case ColliderMode::Wheel:
      // The vehicle is taken down whole and not just one wheel; flush() builds it again from the
      // wheels that remain attached.
      tearDownVehicle(*r.body);
      r.body->vehicleDirty = true;
      bodiesNeedUpdate = true;
      break;
    case ColliderMode::Off:
      break;
  }
  if (r.body) {
    auto& list = r.body->attached;
    list.erase(std::remove(list.begin(), list.end(), &r), list.end());
  }
  // Deleted only after the object or compound that used it has let go, and before the mesh data it
  // points to is released.
  delete r.shape;
  r.shape = nullptr;
  r.mesh.reset();
  r.object = nullptr;
  r.body = nullptr;
  r.childIndex = -1;
  r.mode = ColliderMode::Off;
}

void PhysicsWorld::Impl::placeCollider(ColliderRecord& r) {
  Vector3 p;
  Quaternion q;
  colliderWorldPose(*r.collider, p, q);
  switch (r.mode) {
    case ColliderMode::Static:
    case ColliderMode::BodyTrigger:
    case ColliderMode::Controller:
      r.object->setWorldTransform(makeTransform(p, q));
      // Needed because plain objects are kept asleep, and Bullet skips sleeping objects when it
      // refreshes boxes.
      world->updateSingleAabb(r.object);
      break;
    case ColliderMode::BodyPart: {
      BodyRecord& b = *r.body;
      Vector3 position;
      Quaternion rotation;
      poseInBody(b, p, q, position, rotation);
      // The body's own motion moves its parts' transforms too, leaving their
      // place in the body as it was (up to rounding): only a real change of
      // that place moves the part, and wakes the body.
      if (samePlace(position, rotation, r.localPosition, r.localRotation)) break;
      r.localPosition = position;
      r.localRotation = rotation;
      b.compound->updateChildTransform(r.childIndex, makeTransform(r.localPosition - b.centerOfMass, r.localRotation),
                                       true);
      if (!b.kinematic) b.body->activate(true);
      break;
    }
    case ColliderMode::Wheel:
    case ColliderMode::Off:
      break;
  }
  // Stamped even when the part kept its place, so the same transform change is not examined again
  // on the next pass.
  r.poseStamp = Transform::latestChangeStamp();
}

void PhysicsWorld::Impl::processBody(BodyRecord& r) {
  if (!r.body)
    buildBody(r);
  else if (r.kinematic != r.rigidbody->isKinematic())
    switchKinematic(r);
}

// Makes an empty compound and a body around it. Parts, the automatic centre of mass and the
// inertia follow later in the same flush(), when the queued colliders are built and updateMass
// runs.
void PhysicsWorld::Impl::buildBody(BodyRecord& r) {
  Rigidbody& rb = *r.rigidbody;
  r.kinematic = rb.isKinematic();
  r.centerOfMass = rb.customCenterOfMass() ? rb.centerOfMass() : Vector3{};
  r.compound = new btCompoundShape(true);
  btRigidBody::btRigidBodyConstructionInfo info(r.kinematic ? 0 : rb.mass(), nullptr, r.compound);
  r.body = new btRigidBody(info);
  r.body->setUserPointer(&r);
  r.body->setUserIndex(kBodyObject);
  r.tag = ObjectTag{};
  r.tag.layer = rb.gameObject().layer();
  r.tag.dynamic = !r.kinematic;
  r.tag.hasBody = true;
  r.tag.empty = true;  // until its parts are built
  r.tag.bodyKey = &r;
  int flags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
  if (r.kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  r.body->setCollisionFlags(flags);
  const btTransform pose = bodyPoseFromObject(r);
  r.body->setWorldTransform(pose);
  // Bullet measures a kinematic body's velocity from this pose, so starting it at the current one
  // keeps the body from seeming to jump in from the origin.
  r.body->setInterpolationWorldTransform(pose);
  if (r.kinematic) r.body->forceActivationState(kinematicActivation(r));
  addObject(r.body, true);
  // After addObject, because Bullet gives a newly added body the world's gravity, which a body
  // with useGravity off must lose again.
  applyBodyProperties(r);
  if (!r.kinematic) {
    r.body->setLinearVelocity(toBt(rb.storedVelocity()));
    r.body->setAngularVelocity(toBt(rb.storedAngularVelocity() * kDeg2Rad));
  }
  // Dropped for kinematic bodies too, so an old stored velocity cannot turn up in a later build.
  rb.clearStoredVelocity();
  r.poseStamp = Transform::latestChangeStamp();
  r.massDirty = true;
  bodiesNeedUpdate = true;
  // Colliders below now move with this body (or a nearer one), and joints on
  // it or connected to it take hold again.
  for (Collider* c : rb.gameObject().getComponentsInChildren<Collider>())
    if (c->record()) markCollider(*c->record());
  for (auto& j : joints)
    if (&j->joint->gameObject() == &rb.gameObject() || j->joint->connectedBody() == &rb) markJoint(*j, true);
}

void PhysicsWorld::Impl::switchKinematic(BodyRecord& r) {
  Rigidbody& rb = *r.rigidbody;
  // Taken out before the mass and flags change and put back afterwards, so that Bullet files it
  // afresh under its new kind.
  removeObject(r.body, true);
  r.kinematic = rb.isKinematic();
  r.tag.dynamic = !r.kinematic;
  const int flags = r.body->getCollisionFlags();
  r.body->setCollisionFlags(r.kinematic ? flags | btCollisionObject::CF_KINEMATIC_OBJECT
                                        : flags & ~btCollisionObject::CF_KINEMATIC_OBJECT);
  r.body->setLinearVelocity(btVector3(0, 0, 0));
  r.body->setAngularVelocity(btVector3(0, 0, 0));
  // Bullet files a body as static or moving by its mass when it is added, so
  // the mass comes first.
  updateMass(r);
  if (r.kinematic) {
    r.body->forceActivationState(kinematicActivation(r));
  } else {
    // A body with a vehicle is kept from falling asleep; others start awake with a fresh sleep
    // timer.
    r.body->forceActivationState(r.vehicle ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    r.body->setDeactivationTime(0);
  }
  addObject(r.body, true);
  applyBodyProperties(r);
  r.poseStamp = Transform::latestChangeStamp();
  // A dynamic body cannot keep mesh parts; every part is rebuilt for its new kind.
  for (ColliderRecord* c : std::vector<ColliderRecord*>(r.attached)) markCollider(*c);
}

// Joints and the vehicle go first because they refer to the Bullet body. Attached colliders are
// queued again, not dropped, since their components still exist and may belong to another body or
// stand alone from now on.
void PhysicsWorld::Impl::tearDownBody(BodyRecord& r) {
  tearDownJointsOf(r);
  tearDownVehicle(r);
  // Loops over a copy because tearDownCollider removes each collider from the attached list.
  for (ColliderRecord* c : std::vector<ColliderRecord*>(r.attached)) {
    tearDownCollider(*c);
    markCollider(*c);
  }
  if (r.body) {
    removeObject(r.body, true);
    delete r.body;
    r.body = nullptr;
  }
  delete r.compound;
  r.compound = nullptr;
  r.parts.clear();
  r.attached.clear();
  r.massDirty = false;
  r.vehicleDirty = false;
}

// Brings the centre of mass, child transforms, mass, inertia, pose and hearing up to date after
// parts changed. It also runs from switchKinematic while the body is out of the world, so it must
// not count on a broadphase entry.
void PhysicsWorld::Impl::updateMass(BodyRecord& r) {
  r.massDirty = false;
  Rigidbody& rb = *r.rigidbody;
  Vector3 com;
  if (rb.customCenterOfMass()) {
    com = rb.centerOfMass();
  } else {
    float total = 0;
    // Average of the part positions weighted by volume: volume 1 at x = 0 and volume 3 at x = 4
    // give 12 / 4 = 3. If no part has volume, the centre stays at the object's origin.
    for (ColliderRecord* part : r.parts) {
      const float v = shapeVolume(part->shape);
      com += part->localPosition * v;
      total += v;
    }
    if (total > 0) com /= total;
  }
  const bool comMoved = !(com == r.centerOfMass);
  r.centerOfMass = com;
  // Children are stored relative to the centre of mass, so they all shift when it moves. The box
  // is recalculated once after the loop and not for each child.
  for (std::size_t i = 0; i < r.parts.size(); ++i)
    r.compound->updateChildTransform(static_cast<int>(i),
                                     makeTransform(r.parts[i]->localPosition - com, r.parts[i]->localRotation), false);
  r.compound->recalculateLocalAabb();
  // Bullet reads mass 0 as immovable, which is right for kinematic bodies only; a dynamic body
  // gets at least 0.0001.
  const btScalar mass = r.kinematic ? 0 : std::max(rb.mass(), 1e-4f);
  btVector3 inertia(0, 0, 0);
  if (mass > 0) {
    // Without shapes there is nothing to derive inertia from, and Bullet takes zero inertia as
    // unable to turn. Mass 5 gets 0.5 on each axis instead.
    if (r.compound->getNumChildShapes() > 0)
      r.compound->calculateLocalInertia(mass, inertia);
    else
      inertia = btVector3(1, 1, 1) * (0.1f * mass);
  }
  r.body->setMassProps(mass, inertia);
  r.body->updateInertiaTensor();
  // After the mass, because Bullet stores gravity as a force worked out from the mass it has at
  // that moment.
  applyBodyProperties(r);
  // The pose is taken from the object again, so a new centre of mass moves the Bullet body and not
  // the visible object.
  const btTransform pose = bodyPoseFromObject(r);
  r.body->setWorldTransform(pose);
  r.body->setInterpolationWorldTransform(pose);
  // Its parts' hearing first, so that the box's move pairs it as it is now.
  const bool gained = updateBodyHearing(r);
  if (r.kinematic) r.body->forceActivationState(kinematicActivation(r));
  if (r.body->getBroadphaseHandle()) {
    world->updateSingleAabb(r.body);
    if (gained) refindPairs(r.body);
  }
  if (comMoved) {
    // Joint frames and wheel mounts are kept relative to the centre of mass.
    if (r.vehicle) r.vehicleDirty = true;
    for (auto& j : joints)
      if (j->bodyA == &r || j->bodyB == &r) markJoint(*j, true);
  }
}

// Copies drag, frozen axes and the gravity setting to the Bullet body. Bullet multiplies speed by
// (1 - damping) to the power of the elapsed seconds, so drag 0.5 becomes damping 0.393 and leaves
// 0.607 of the speed after one second. Negative drag counts as 0.
void PhysicsWorld::Impl::applyBodyProperties(BodyRecord& r) {
  btRigidBody* b = r.body;
  if (!b) return;
  const Rigidbody& rb = *r.rigidbody;
  // Drag d slows by the factor e^(-d) per second.
  b->setDamping(1 - std::exp(-std::max(0.0f, rb.drag())), 1 - std::exp(-std::max(0.0f, rb.angularDrag())));
  const int f = rb.constraints();
  // A set flag gives factor 0, which cancels pushes along that axis; a free axis keeps them whole.
  auto freeAxis = [f](int flag) { return (f & flag) ? btScalar(0) : btScalar(1); };
  b->setLinearFactor(btVector3(freeAxis(Rigidbody::kFreezePositionX), freeAxis(Rigidbody::kFreezePositionY),
                               freeAxis(Rigidbody::kFreezePositionZ)));
  b->setAngularFactor(btVector3(freeAxis(Rigidbody::kFreezeRotationX), freeAxis(Rigidbody::kFreezeRotationY),
                                freeAxis(Rigidbody::kFreezeRotationZ)));
  // Bullet scales new pushes by the factors but keeps the motion it has.
  b->setLinearVelocity(b->getLinearVelocity() * b->getLinearFactor());
  b->setAngularVelocity(b->getAngularVelocity() * b->getAngularFactor());
  if (rb.useGravity()) {
    b->setFlags(b->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    b->setGravity(toBt(gravity));
  } else {
    // The flag keeps Bullet from handing the body world gravity when it is added again or when the
    // world's gravity changes.
    b->setFlags(b->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    b->setGravity(btVector3(0, 0, 0));
  }
  // Wakes the body so that a changed setting, such as gravity switched on, shows at once.
  if (!r.kinematic) b->activate(true);
}

// ---- pending changes ----

void PhysicsWorld::Impl::flush() {
  // Pairs are tested when boxes meet, so those filed under the old masks would stay. Taking each
  // object out and putting it back drops its pairs and runs the filter again.
  if (refilterAll) {
    refilterAll = false;
    for (auto& c : colliders)
      if (c->object) {
        removeObject(c->object, false);
        addObject(c->object, false);
      }
    for (auto& b : bodies)
      if (b->body) {
        removeObject(b->body, true);
        addObject(b->body, true);
        applyBodyProperties(*b);
      }
  }
  // A re-parented collider may now move with another body, or with none.
  if (Transform::hierarchyStamp() != hierarchyStamp) {
    hierarchyStamp = Transform::hierarchyStamp();
    for (auto& c : colliders) {
      ColliderRecord& r = *c;
      // Finding the body means climbing the hierarchy, so colliders whose transforms have not
      // changed are passed over, as are controllers, which belong to no body.
      if (r.dirty || r.mode == ColliderMode::Controller || !r.collider->transform().changedSince(r.poseStamp)) continue;
      if (r.collider->enabled() && bodyFor(*r.collider) != r.body) markCollider(r);
    }
  }
  // Bodies come first in each round: building one queues the colliders below it, and buildCollider
  // needs the finished body. The loop runs until neither kind is queued, since the work can queue
  // more.
  while (!dirtyBodies.empty() || !dirtyColliders.empty()) {
    // The queue is moved to a local list, so records marked while it is being worked through go
    // into a fresh one and do not disturb this loop.
    const std::vector<BodyRecord*> bodiesNow = std::move(dirtyBodies);
    dirtyBodies.clear();
    for (BodyRecord* b : bodiesNow)
      if (b && b->dirty) {
        // Cleared before the work, so that a mark made during it queues the record again.
        b->dirty = false;
        processBody(*b);
      }
    const std::vector<ColliderRecord*> collidersNow = std::move(dirtyColliders);
    dirtyColliders.clear();
    for (ColliderRecord* c : collidersNow)
      if (c && c->dirty) {
        c->dirty = false;
        tearDownCollider(*c);
        buildCollider(*c);
      }
  }
  if (bodiesNeedUpdate) {
    bodiesNeedUpdate = false;
    // Masses come before vehicles: a moved centre of mass marks the vehicle dirty, and the loop
    // below then rebuilds it in the same flush().
    for (auto& b : bodies)
      if (b->massDirty && b->body) updateMass(*b);
    for (auto& b : bodies)
      if (b->vehicleDirty) {
        b->vehicleDirty = false;
        tearDownVehicle(*b);
        buildVehicle(*b);
      }
  }
  if (contactHookStamp() != hearingStamp) {
    hearingStamp = contactHookStamp();
    updateHearing();
  }
  // Joints come last because their frames depend on finished bodies and final centres of mass, and
  // updateMass may just have queued some.
  if (!dirtyJoints.empty()) {
    const std::vector<JointRecord*> jointsNow = std::move(dirtyJoints);
    dirtyJoints.clear();
    for (JointRecord* j : jointsNow) {
      if (!j || !j->queued) continue;
      j->queued = false;
      if (j->rebuild) {
        j->rebuild = false;
        tearDownJoint(*j);
        buildJoint(*j);
      } else {
        applyJointSettings(*j);
      }
    }
  }
}

// ---- following transforms ----

void PhysicsWorld::Impl::syncBodyPose(BodyRecord& r, bool force) {
  if (!r.body) return;
  Rigidbody& rb = *r.rigidbody;
  const int layer = rb.gameObject().layer();
  // Pairs depend on the layer, so the body is put in again to have them tested under the new one.
  // This comes before the stamp check because a layer can change without the transform moving.
  if (layer != r.tag.layer) {
    r.tag.layer = layer;
    removeObject(r.body, true);
    addObject(r.body, true);
    applyBodyProperties(r);
  }
  if (!force && !rb.transform().changedSince(r.poseStamp)) return;
  const btTransform pose = bodyPoseFromObject(r);
  r.body->setWorldTransform(pose);
  // A kinematic body keeps its last pose as the start of the motion, so its
  // velocity reads as this motion; a dynamic body moved by hand is placed.
  if (!r.kinematic) {
    r.body->setInterpolationWorldTransform(pose);
    r.body->activate(true);
  }
  // A body without solid parts has no useful box to keep; updateMass refreshes it once parts
  // arrive.
  if (!r.tag.empty) world->updateSingleAabb(r.body);
  r.poseStamp = Transform::latestChangeStamp();
}

void PhysicsWorld::Impl::syncColliderPose(ColliderRecord& r, bool force) {
  if (r.mode == ColliderMode::Off || r.mode == ColliderMode::Wheel) return;
  Collider& c = *r.collider;
  const int layer = c.gameObject().layer();
  if (layer != r.tag.layer) {
    r.tag.layer = layer;
    // A body part has no object to put in again: its body pairs by the layer of the body's own
    // object, and only the part's tag changes.
    if (r.object) {
      removeObject(r.object, false);
      addObject(r.object, false);
    }
  }
  if (!force && !c.transform().changedSince(r.poseStamp)) return;
  // The shape has its scale built in, so a new scale means a rebuild, which also places the
  // collider.
  if (!(colliderScale(c) == r.builtScale)) {
    markCollider(r);
    return;
  }
  // On the body's own object the collider moves exactly as the body does, so its place in the body
  // is unchanged and only the stamp needs renewing.
  if (r.mode == ColliderMode::BodyPart && &c.gameObject() == &r.body->rigidbody->gameObject()) {
    r.poseStamp = Transform::latestChangeStamp();
    return;
  }
  placeCollider(r);
}

void PhysicsWorld::Impl::syncPoses() {
  // Nothing moved and no layer changed anywhere since the last pass: every
  // record is where it was (the idle frame costs no walk over the statics).
  const std::uint64_t poses = Transform::latestChangeStamp(), layers = SceneObject::layerStamp();
  if (poses == syncedPoseStamp && layers == syncedLayerStamp) return;
  for (auto& b : bodies) syncBodyPose(*b, false);
  for (auto& c : colliders) syncColliderPose(*c, false);
  // Scale changes found above only queue rebuilds. They are done here so that the caller finds
  // finished shapes.
  if (!dirtyColliders.empty() || !dirtyBodies.empty()) flush();
  syncedPoseStamp = poses;
  syncedLayerStamp = layers;
}

// Like syncPoses for one subtree, but it does not flush, so rescaled colliders stay queued. It
// leaves the synced stamps alone, and the next full pass still looks at everything else.
void PhysicsWorld::Impl::syncTree(SceneObject& root) {
  for (Rigidbody* b : root.getComponentsInChildren<Rigidbody>())
    if (b->record()) syncBodyPose(*b->record(), false);
  for (Collider* c : root.getComponentsInChildren<Collider>())
    if (c->record()) syncColliderPose(*c->record(), false);
}

// ---- the step ----

void PhysicsWorld::Impl::writeBackBodies() {
  // Parents first: placing a parent moves its children's transforms, which
  // are then placed themselves.
  // Depth first, then the order of the body list (a stable order without
  // the buffer std::stable_sort would allocate).
  std::vector<std::pair<int, BodyRecord*>>& moved = movedBodies;
  moved.clear();
  // Sleeping bodies have not moved, and kinematic ones take their pose from the transform, so
  // neither is written back.
  for (auto& b : bodies)
    if (b->body && !b->kinematic && b->body->isActive()) moved.emplace_back(depthOf(b->rigidbody->transform()), b.get());
  std::sort(moved.begin(), moved.end(), [](const auto& x, const auto& y) {
    return x.first != y.first ? x.first < y.first : x.second->slot < y.second->slot;
  });
  for (auto& [depth, r] : moved) {
    btRigidBody& body = *r->body;
    const float cap = r->rigidbody->maxAngularVelocity() * kDeg2Rad;
    const btScalar spin = body.getAngularVelocity().length();
    // Shortens the spin and keeps its axis: 20 rad/s under a cap of 10 is multiplied by 0.5. The
    // test against 0 rules out a division by zero.
    if (spin > cap && spin > 0) body.setAngularVelocity(body.getAngularVelocity() * (cap / spin));
    const btTransform& t = body.getWorldTransform();
    const Quaternion q = toEngine(t.getRotation());
    // The reverse of bodyPoseFromObject: the turned offset is subtracted to get from the centre of
    // mass back to the object's origin.
    r->rigidbody->transform().setPositionAndRotation(toEngine(t.getOrigin()) - q * r->centerOfMass, q);
  }
  // Read after all the writes, because placing one body can move others below it. With this stamp
  // syncBodyPose does not take the simulation's own motion for a move by hand, which would place
  // and wake the body again.
  const std::uint64_t now = Transform::latestChangeStamp();
  for (auto& [depth, r] : moved) {
    r->poseStamp = now;
    // Triggers are separate Bullet objects and do not follow the body by themselves. They wait
    // until all bodies are placed, so that the transforms they read are final.
    for (ColliderRecord* a : r->attached)
      if (a->mode == ColliderMode::BodyTrigger) placeCollider(*a);
  }
}

// The order matters: pending builds and moved transforms go in before the simulation, and results
// reach the transforms before contacts are gathered and delivered.
void PhysicsWorld::Impl::step(float dt) {
  stepSeconds = dt;
  flush();
  syncPoses();
  beforeStepVehicles(dt);
  beforeStepJoints(dt);
  // Bullet overwrites velocities while solving, so the values from before the collisions are saved
  // now, after the vehicles and joints have had their turn.
  for (auto& b : bodies)
    if (b->body) b->velocityBeforeStep = toEngine(b->body->getLinearVelocity());
  // With 0 substeps Bullet advances by exactly dt in a single step and neither saves up time nor
  // interpolates. Choosing an even dt is left to the caller.
  world->stepSimulation(dt, 0);
  ++stepCount;
  writeBackBodies();
  afterStepJoints();
  gatherContacts();
  deliverContacts();
}

// ---- debug drawing ----

namespace {
// Passes Bullet's debug lines on to the caller's sink. It holds the sink by reference, so it must
// not outlive the drawDebug call that creates it.
class LineSink : public btIDebugDraw {
 public:
  explicit LineSink(const PhysicsWorld::DebugLineSink& sink) : sink_(sink) {}
  void drawLine(const btVector3& from, const btVector3& to, const btVector3& color) override {
    sink_(toEngine(from), toEngine(to), Color(color.x(), color.y(), color.z()));
  }
  void drawContactPoint(const btVector3& point, const btVector3& normal, btScalar, int, const btVector3& color) override {
    // A contact becomes a short line, 0.2 long, along its normal.
    drawLine(point, point + normal * 0.2f, color);
  }
  void reportErrorWarning(const char* text) override { logWarning(std::string("physics: ") + text); }
  void draw3dText(const btVector3&, const char*) override {}
  void setDebugMode(int mode) override { mode_ = mode; }
  int getDebugMode() const override { return mode_; }

 private:
  const PhysicsWorld::DebugLineSink& sink_;
  int mode_ = DBG_DrawWireframe | DBG_DrawContactPoints | DBG_DrawConstraints;
};
}  // namespace

void PhysicsWorld::drawDebug(const DebugLineSink& sink) {
  if (!sink) return;
  // Queued builds are finished so that new colliders show up, but transforms moved since the last
  // sync are not carried over, so their shapes are drawn where Bullet has them.
  impl_->flush();
  LineSink lines(sink);
  impl_->world->setDebugDrawer(&lines);
  impl_->world->debugDrawWorld();
  for (auto& b : impl_->bodies)
    if (b->vehicle) b->vehicle->vehicle->debugDraw(&lines);
  // The drawer lives on this function's stack, so the world must let go of it before returning.
  impl_->world->setDebugDrawer(nullptr);
}

}  // namespace eng
