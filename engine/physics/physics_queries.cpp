// Scene queries (rays, sweeps, overlaps) and the character controller's sweeps.
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/physics_internal.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/object.h"

namespace eng {

using namespace physics_detail;

namespace {

// Rays never reach further than this (the whole town fits many times).
constexpr float kFarthest = 100000.0f;

// Two-stage filter for the public queries: objectPasses is a coarse test for the broadphase,
// colliderPasses the final word on a single collider. The second stage is needed because one body
// can hold parts with different layers and trigger flags.
struct QueryFilter {
  std::uint32_t mask = kAllLayers;
  bool ignoreTriggers = false;

  // Bodies pass here; their parts are judged one by one.
  bool objectPasses(const btCollisionObject* o) const {
    // An object with its own collider record can be judged completely here. Otherwise it must
    // belong to a known body, and an object with neither is dropped.
    if (const ColliderRecord* r = colliderOf(o)) return colliderPasses(*r);
    return bodyOf(o) != nullptr;
  }
  bool colliderPasses(const ColliderRecord& r) const {
    if (ignoreTriggers && r.tag.trigger) return false;
    // Layer n is bit n of the mask: with mask 8, layer 3 gives 8 >> 3 = 1 and passes, layer 2
    // gives 2 and fails on its low bit. The & 31 keeps the shift below the mask's width, since a
    // wider shift is undefined.
    return (mask >> (r.tag.layer & 31)) & 1u;
  }
};

const btCollisionObject* clientOf(const btBroadphaseProxy* proxy) {
  return static_cast<const btCollisionObject*>(proxy->m_clientObject);
}

// Bullet passes no shape info for plain shapes, so part and triangle fall back to -1. Compound and
// mesh hits carry the indices that recordOf needs to find the collider.
ColliderRecord* hitRecord(const btCollisionObject* o, const btCollisionWorld::LocalShapeInfo* info) {
  return recordOf(o, info ? info->m_shapePart : -1, info ? info->m_triangleIndex : -1);
}

// Only the basis is applied, because a normal is a direction and must not pick up the object's
// position.
btVector3 worldNormal(const btCollisionObject* o, const btVector3& normal, bool inWorldSpace) {
  return inWorldSpace ? normal : o->getWorldTransform().getBasis() * normal;
}

// Surfaces hit from behind (mesh triangles) report the side that faces the query.
Vector3 facing(const btVector3& normal, const btVector3& direction) {
  // A zero normal cannot be normalized without dividing by zero, so up stands in for it.
  btVector3 n = normal.length2() > 0 ? normal.normalized() : btVector3(0, 1, 0);
  // A positive dot product means the normal points along the query. With direction (0, -1, 0), a
  // normal of (0, -1, 0) gives 1 and is turned to (0, 1, 0).
  if (n.dot(direction) > 0) n = -n;
  return toEngine(n);
}

// The record's collider must not be null, as it is dereferenced for the game object. The rigidbody
// stays null for a collider without a body. Callers pass the distance already scaled to world
// units.
RaycastHit makeHit(const ColliderRecord& r, const btVector3& point, const Vector3& normal, float distance) {
  RaycastHit h;
  h.point = toEngine(point);
  h.normal = normal;
  h.distance = distance;
  h.collider = r.collider;
  h.object = &r.collider->gameObject();
  h.rigidbody = r.body ? r.body->rigidbody : nullptr;
  return h;
}

// ---- rays ----

struct RayHit {
  // Share of the segment travelled before the hit, so 1 is its far end. Callers multiply it by the
  // segment's length.
  btScalar fraction = 1;
  btVector3 normal{0, 1, 0};
};

// Exact ray tests in the shape's own frame, for the segment o + t d with t in
// [0, 1]. A ray starting inside the shape does not hit it.
bool rayBox(const btVector3& h, const btVector3& o, const btVector3& d, RayHit& hit) {
  // Slab test: [enter, leave] is the stretch of the segment inside the slabs seen so far, and each
  // axis narrows it. For half extents 1, o = (-3, 0, 0) and d = (10, 0, 0), x gives 0.2 to 0.4, so
  // the hit is at 0.2 with normal (-1, 0, 0).
  btScalar enter = 0, leave = 1;
  int axis = -1;
  btScalar side = 0;
  bool inside = true;
  for (int i = 0; i < 3; ++i) {
    inside = inside && std::fabs(o[i]) <= h[i];
    // A ray parallel to this pair of faces never crosses them: it is either outside for its whole
    // length or not limited by this axis. Dividing by d[i] here would overflow or give NaN.
    if (std::fabs(d[i]) < 1e-12f) {
      if (std::fabs(o[i]) > h[i]) return false;
      continue;
    }
    btScalar t1 = (-h[i] - o[i]) / d[i], t2 = (h[i] - o[i]) / d[i];
    btScalar s = -1;
    // A ray travelling in the negative direction meets the +h face first, so the times swap and
    // the normal's sign becomes positive.
    if (t1 > t2) {
      std::swap(t1, t2);
      s = 1;
    }
    if (t1 > enter) {
      enter = t1;
      axis = i;
      side = s;
    }
    leave = std::min(leave, t2);
    // An empty stretch means a miss. As the limits start at 0 and 1, this also rejects boxes
    // behind the start or past the end.
    if (enter > leave) return false;
  }
  // An axis still at -1 means no face was entered after the start, and it must not be used to
  // index the normal below.
  if (inside || axis < 0) return false;
  hit.fraction = enter;
  hit.normal = btVector3(0, 0, 0);
  hit.normal[axis] = side;
  return true;
}

// Solves |m + t d| = r for the smaller t, with b as half the usual linear term. For r = 1 at the
// origin, o = (-3, 0, 0), d = (10, 0, 0): cc = 8, a = 100, b = -30, disc = 100, t = (30 - 10) /
// 100 = 0.2.
bool raySphere(const btVector3& c, btScalar r, const btVector3& o, const btVector3& d, RayHit& hit) {
  const btVector3 m = o - c;
  const btScalar cc = m.dot(m) - r * r;
  if (cc <= 0) return false;  // starts inside
  const btScalar a = d.dot(d), b = m.dot(d);
  const btScalar disc = b * b - a * cc;
  // b >= 0 means the ray moves away from the centre or has no length. Returning here also keeps a
  // zero a out of the division below.
  if (b >= 0 || disc < 0) return false;
  const btScalar t = (-b - std::sqrt(disc)) / a;
  if (t > 1) return false;
  hit.fraction = std::max(btScalar(0), t);
  // m + d * fraction is the vector from the centre to the hit point, which is the sphere's outward
  // normal.
  hit.normal = (m + d * hit.fraction).normalized();
  return true;
}

// Treats the capsule as a cylinder of the given half height along axis plus a sphere at each end,
// and keeps the earliest hit among the three.
bool rayCapsule(int axis, btScalar halfHeight, btScalar r, const btVector3& o, const btVector3& d, RayHit& hit) {
  btVector3 nearest(0, 0, 0);  // on the capsule's segment
  // Clamping gives the closest point on the core segment: with half height 1, a start at 5 along
  // the axis is measured from 1. The capsule is whatever lies within r of that segment.
  nearest[axis] = std::clamp(o[axis], -halfHeight, halfHeight);
  if ((o - nearest).length2() <= r * r) return false;  // starts inside
  bool found = false;
  // The side of the cylinder.
  btVector3 op = o, dp = d;
  // Dropping the axis component turns the cylinder into a circle in the remaining plane, solved
  // with the same quadratic as raySphere.
  op[axis] = 0;
  dp[axis] = 0;
  const btScalar a = dp.dot(dp), b = op.dot(dp), cc = op.dot(op) - r * r;
  // a near zero means the ray runs along the axis, and cc <= 0 that it starts within the endless
  // cylinder. From outside the capsule, such rays can enter only through a cap.
  if (a > 1e-12f && cc > 0 && b < 0) {
    const btScalar disc = b * b - a * cc;
    if (disc >= 0) {
      const btScalar t = (-b - std::sqrt(disc)) / a;
      const btVector3 p = o + d * t;
      // The quadratic knows nothing of the cylinder's ends, so a point beyond the half height is
      // refused and left to the caps.
      if (t <= 1 && std::fabs(p[axis]) <= halfHeight) {
        hit.fraction = t;
        hit.normal = btVector3(p[0], p[1], p[2]);
        hit.normal[axis] = 0;
        hit.normal.normalize();
        found = true;
      }
    }
  }
  // Whole spheres are tested, though half of each lies within the cylinder. That does no harm: a
  // ray from outside meets the capsule's surface before that inner half, so the smaller fraction
  // is the right one.
  for (btScalar end : {-halfHeight, halfHeight}) {
    btVector3 c(0, 0, 0);
    c[axis] = end;
    RayHit cap;
    if (raySphere(c, r, o, d, cap) && (!found || cap.fraction < hit.fraction)) {
      hit = cap;
      found = true;
    }
  }
  return found;
}

// A ray against one built collider; the normal comes back in world space.
bool rayCollider(const ColliderRecord& r, const btVector3& from, const btVector3& to, RayHit& hit) {
  const btTransform t = shapeTransform(r);
  // Both ends go through the same inverse transform, so a fraction along the local segment is also
  // valid along the world segment and needs no conversion.
  const btVector3 o = t.invXform(from), d = t.invXform(to) - o;
  RayHit local;
  bool found = false;
  switch (r.shape->getShapeType()) {
    case BOX_SHAPE_PROXYTYPE:
      // The extents with margin are the box's full size; Bullet's stored core is smaller by the
      // margin.
      found = rayBox(static_cast<const btBoxShape*>(r.shape)->getHalfExtentsWithMargin(), o, d, local);
      break;
    case SPHERE_SHAPE_PROXYTYPE:
      found = raySphere(btVector3(0, 0, 0), static_cast<const btSphereShape*>(r.shape)->getRadius(), o, d, local);
      break;
    case CAPSULE_SHAPE_PROXYTYPE: {
      const auto* c = static_cast<const btCapsuleShape*>(r.shape);
      found = rayCapsule(c->getUpAxis(), c->getHalfHeight(), c->getRadius(), o, d, local);
      break;
    }
    default: {
      // Meshes: Bullet's triangle walk.
      btCollisionWorld::ClosestRayResultCallback ray(from, to);
      // The collider either has its own collision object or belongs to a body, whose object is
      // used instead. One of the two must exist.
      btCollisionObject* owner = r.object ? r.object : r.body->body;
      btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from),
                                      btTransform(btQuaternion::getIdentity(), to), owner, r.shape, t, ray);
      if (!ray.hasHit()) return false;
      hit.fraction = ray.m_closestHitFraction;
      // This normal is already in world space, unlike those of the exact tests, so it skips the
      // rotation below.
      hit.normal = ray.m_hitNormalWorld;
      return true;
    }
  }
  if (!found) return false;
  hit.fraction = local.fraction;
  hit.normal = t.getBasis() * local.normal;
  return true;
}

// Walks the broadphase along the ray, testing each passing collider exactly.
struct RayWalk : btBroadphaseRayCallback {
  // The broadphase reads the inverse direction, signs and length set here to cull its boxes. from
  // and to must differ, since their difference is normalized.
  RayWalk(const btVector3& from, const btVector3& to, QueryFilter f, bool all) : from(from), to(to), filter(f), all(all) {
    btVector3 dir = (to - from).normalized();
    for (int i = 0; i < 3; ++i) {
      // A large finite value replaces the division by zero on an axis the ray does not move along.
      m_rayDirectionInverse[i] = dir[i] == 0 ? BT_LARGE_FLOAT : 1 / dir[i];
      m_signs[i] = m_rayDirectionInverse[i] < 0;
    }
    // dir has unit length, so this is the segment's length, in the same units as the box distances
    // the broadphase compares it with.
    m_lambda_max = dir.dot(to - from);
  }
  // Proxies do not arrive sorted by distance, so the walk goes on after a hit: a later one may be
  // nearer.
  bool process(const btBroadphaseProxy* proxy) override {
    const btCollisionObject* o = clientOf(proxy);
    if (!filter.objectPasses(o)) return true;
    auto test = [&](ColliderRecord& r) {
      RayHit hit;
      if (!filter.colliderPasses(r) || !rayCollider(r, from, to, hit)) return;
      // With all set, a body adds one hit for each part the ray strikes. Otherwise only a strictly
      // smaller fraction replaces the nearest, so a tie keeps the first found.
      if (all) {
        hits.push_back({&r, hit});
      } else if (!nearest.first || hit.fraction < nearest.second.fraction) {
        nearest = {&r, hit};
      }
    };
    if (ColliderRecord* r = colliderOf(o)) {
      test(*r);
    } else if (BodyRecord* b = bodyOf(o)) {
      for (ColliderRecord* part : b->parts) test(*part);
    }
    return true;
  }
  btVector3 from, to;
  QueryFilter filter;
  bool all;
  // A null record means nothing was hit; raycast tests it before using the hit.
  std::pair<ColliderRecord*, RayHit> nearest{nullptr, {}};
  std::vector<std::pair<ColliderRecord*, RayHit>> hits;
};

// Nearest-hit sweep for sphereCast that also remembers which collider was struck, which Bullet's
// own callback does not know about.
struct ClosestSweep : btCollisionWorld::ClosestConvexResultCallback {
  ClosestSweep(const btVector3& from, const btVector3& to, QueryFilter f)
      : ClosestConvexResultCallback(from, to), filter(f) {}
  // The base version is not called, so Bullet's collision groups play no part and the query's
  // filter alone decides.
  bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.objectPasses(clientOf(proxy)); }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& hit, bool normalInWorldSpace) override {
    ColliderRecord* r = hitRecord(hit.m_hitCollisionObject, hit.m_localShapeInfo);
    // A sweep that starts touching reports the collider at 0: it is left out.
    if (!r || !filter.colliderPasses(*r) || hit.m_hitFraction <= 0) return m_closestHitFraction;
    // Bullet reports hits no further than the closest fraction, and the base call below lowers it.
    // The last record stored therefore belongs to the nearest accepted hit.
    record = r;
    return ClosestConvexResultCallback::addSingleResult(hit, normalInWorldSpace);
  }
  QueryFilter filter;
  ColliderRecord* record = nullptr;
};

struct OverlapCollector : btCollisionWorld::ContactResultCallback {
  OverlapCollector(const btCollisionObject* probe, QueryFilter f) : probe(probe), filter(f) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.objectPasses(clientOf(proxy)); }
  btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper* w0, int part0, int index0,
                           const btCollisionObjectWrapper* w1, int part1, int index1) override {
    // Bullet may pass the probe as either object of the pair, so the other side has to be picked
    // by comparison.
    const bool probeFirst = w0->getCollisionObject() == probe;
    ColliderRecord* r = probeFirst ? recordOf(w1->getCollisionObject(), part1, index1)
                                   : recordOf(w0->getCollisionObject(), part0, index0);
    // One collider can touch the probe at several contact points, and the search keeps it from
    // being listed more than once.
    if (r && filter.colliderPasses(*r) && std::find(found.begin(), found.end(), r) == found.end())
      found.push_back(r);
    return 0;
  }
  const btCollisionObject* probe;
  QueryFilter filter;
  std::vector<ColliderRecord*> found;
};

// Shared by the sphere and box overlaps. The probe is a temporary object that is never added to
// the world, and it borrows the shape for the length of the call.
std::vector<Collider*> overlap(WorldImpl& w, btCollisionShape& shape, const btTransform& pose, QueryFilter filter) {
  w.flush();
  btCollisionObject probe;
  probe.setCollisionShape(&shape);
  probe.setWorldTransform(pose);
  OverlapCollector collector(&probe, filter);
  w.world->contactTest(&probe, collector);
  std::vector<Collider*> out;
  for (ColliderRecord* r : collector.found) out.push_back(r->collider);
  // Sorting by handle makes the result independent of the order in which Bullet finds contacts.
  // Index decides first, then generation: (2, 1), (1, 5), (2, 0) becomes (1, 5), (2, 0), (2, 1).
  std::sort(out.begin(), out.end(), [](const Collider* a, const Collider* b) {
    return a->handleIndex() != b->handleIndex() ? a->handleIndex() < b->handleIndex()
                                                : a->handleGeneration() < b->handleGeneration();
  });
  return out;
}

QueryFilter makeFilter(std::uint32_t mask, TriggerInteraction triggers) {
  return QueryFilter{mask, triggers == TriggerInteraction::Ignore};
}

// ---- controller ----

// What blocks a controller: solid colliders whose layer meets its own, not
// on its own object or below it (what it carries).
struct ControllerFilter {
  // Both are references, so a filter and the callback holding it must not outlive the call that
  // made them.
  const WorldImpl& world;
  const ColliderRecord& self;
  bool objectPasses(const btCollisionObject* o) const {
    if (o == self.object) return false;
    const ObjectTag* tag = tagOf(o);
    // An object without a tag, or whose tag is a trigger or on a layer that does not meet the
    // controller's, is dropped here with all its parts. colliderPasses then judges the parts of
    // those that remain.
    return tag && !tag->trigger && world.layersMeet(self.tag.layer, tag->layer);
  }
  bool colliderPasses(const ColliderRecord& r) const {
    return !r.tag.trigger && !r.collider->transform().isChildOf(self.collider->transform()) &&
           world.layersMeet(self.tag.layer, r.tag.layer);
  }
};

// Unlike ClosestSweep, this keeps hits at fraction 0, so a controller already against a wall and
// moving into it is stopped at distance 0.
struct ControllerSweep : btCollisionWorld::ClosestConvexResultCallback {
  ControllerSweep(const btVector3& from, const btVector3& to, ControllerFilter f)
      : ClosestConvexResultCallback(from, to), filter(f) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.objectPasses(clientOf(proxy)); }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& hit, bool normalInWorldSpace) override {
    ColliderRecord* r = hitRecord(hit.m_hitCollisionObject, hit.m_localShapeInfo);
    if (!r || !filter.colliderPasses(*r)) return m_closestHitFraction;
    // Touching a surface it moves away from or along does not stop it.
    const btVector3 n = worldNormal(hit.m_hitCollisionObject, hit.m_hitNormalLocal, normalInWorldSpace);
    // Moving (1, 0, 0) over a floor with normal (0, 1, 0) gives 0 and is ignored, so the
    // controller can slide. Moving (0, -1, 0) gives -1 and counts. Returning the old fraction lets
    // the sweep go on to other surfaces.
    if (n.dot(m_convexToWorld - m_convexFromWorld) >= 0) return m_closestHitFraction;
    record = r;
    return ClosestConvexResultCallback::addSingleResult(hit, normalInWorldSpace);
  }
  ControllerFilter filter;
  ColliderRecord* record = nullptr;
};

struct ControllerRay : btCollisionWorld::ClosestRayResultCallback {
  ControllerRay(const btVector3& from, const btVector3& to, ControllerFilter f)
      : ClosestRayResultCallback(from, to), filter(f) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.objectPasses(clientOf(proxy)); }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& hit, bool normalInWorldSpace) override {
    ColliderRecord* r = hitRecord(hit.m_collisionObject, hit.m_localShapeInfo);
    if (!r || !filter.colliderPasses(*r)) return m_closestHitFraction;
    // Set together with the base class's closest hit, so the two describe the same surface.
    record = r;
    return ClosestRayResultCallback::addSingleResult(hit, normalInWorldSpace);
  }
  ControllerFilter filter;
  ColliderRecord* record = nullptr;
};

// Finds the deepest contact between the controller and what blocks it, and the direction that
// leads out of it. pushOutController runs a fresh probe each round.
struct PenetrationProbe : btCollisionWorld::ContactResultCallback {
  explicit PenetrationProbe(ControllerFilter f) : filter(f) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.objectPasses(clientOf(proxy)); }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int part0, int index0,
                           const btCollisionObjectWrapper* w1, int part1, int index1) override {
    const bool selfFirst = w0->getCollisionObject() == filter.self.object;
    ColliderRecord* r = selfFirst ? recordOf(w1->getCollisionObject(), part1, index1)
                                  : recordOf(w0->getCollisionObject(), part0, index0);
    if (!r || !filter.colliderPasses(*r)) return 0;
    // Bullet's contact distance is negative when the shapes overlap, so a smaller value is a
    // deeper contact.
    const btScalar depth = cp.getDistance();
    if (depth < deepest) {
      deepest = depth;
      // The normal points from the second object toward the first.
      push = selfFirst ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
    }
    return 0;
  }
  ControllerFilter filter;
  // Overlaps of 0.0001 or less do not count. They leave push at zero, which tells
  // pushOutController to stop.
  btScalar deepest = -1e-4f;
  btVector3 push{0, 0, 0};
};

}  // namespace

// ---- public queries ----

std::optional<RaycastHit> PhysicsWorld::raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                                                std::uint32_t layerMask, TriggerInteraction triggers) {
  impl_->flush();
  const float length = direction.magnitude();
  // A direction this short cannot be normalized reliably. Writing the second test as a negation
  // also turns away a NaN distance.
  if (length < 1e-6f || !(maxDistance > 0)) return std::nullopt;
  const Vector3 dir = direction / length;
  // The cap keeps the end point finite when the caller asks for an infinite distance.
  const float reach = std::min(maxDistance, kFarthest);
  const btVector3 from = toBt(origin), to = toBt(origin + dir * reach);
  RayWalk walk(from, to, makeFilter(layerMask, triggers), false);
  impl_->broadphase->rayTest(from, to, walk);
  auto& [record, hit] = walk.nearest;
  if (!record) return std::nullopt;
  // dir has unit length, so the fraction times reach is the world distance: 0.2 of a reach of 50
  // is 10.
  return makeHit(*record, from.lerp(to, hit.fraction), facing(hit.normal, to - from), hit.fraction * reach);
}

std::vector<RaycastHit> PhysicsWorld::raycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                                 std::uint32_t layerMask, TriggerInteraction triggers) {
  impl_->flush();
  std::vector<RaycastHit> out;
  const float length = direction.magnitude();
  if (length < 1e-6f || !(maxDistance > 0)) return out;
  const Vector3 dir = direction / length;
  const float reach = std::min(maxDistance, kFarthest);
  const btVector3 from = toBt(origin), to = toBt(origin + dir * reach);
  RayWalk walk(from, to, makeFilter(layerMask, triggers), true);
  impl_->broadphase->rayTest(from, to, walk);
  for (const auto& [record, hit] : walk.hits)
    out.push_back(makeHit(*record, from.lerp(to, hit.fraction), facing(hit.normal, to - from), hit.fraction * reach));
  // Hits come in broadphase order and must be sorted by distance. The stable sort leaves equal
  // distances in the order they were found.
  std::stable_sort(out.begin(), out.end(),
                   [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
  return out;
}

std::optional<RaycastHit> PhysicsWorld::linecast(const Vector3& from, const Vector3& to, std::uint32_t layerMask,
                                                 TriggerInteraction triggers) {
  // The difference need not be normalized, as raycast does that. Points closer together than 1e-6
  // give no hit.
  const Vector3 d = to - from;
  return raycast(from, d, d.magnitude(), layerMask, triggers);
}

std::optional<RaycastHit> PhysicsWorld::sphereCast(const Vector3& origin, float radius, const Vector3& direction,
                                                   float maxDistance, std::uint32_t layerMask,
                                                   TriggerInteraction triggers) {
  // A sphere without a positive radius has no volume to sweep, so the query becomes a plain ray.
  if (!(radius > 0)) return raycast(origin, direction, maxDistance, layerMask, triggers);
  impl_->flush();
  const float length = direction.magnitude();
  if (length < 1e-6f || !(maxDistance > 0)) return std::nullopt;
  const Vector3 dir = direction / length;
  const float reach = std::min(maxDistance, kFarthest);
  const btVector3 from = toBt(origin), to = toBt(origin + dir * reach);
  btSphereShape sphere(radius);
  ClosestSweep sweep(from, to, makeFilter(layerMask, triggers));
  impl_->world->convexSweepTest(&sphere, btTransform(btQuaternion::getIdentity(), from),
                                btTransform(btQuaternion::getIdentity(), to), sweep, 0);
  if (!sweep.record) return std::nullopt;
  // The distance is how far the sphere's centre travels, not how far away the contact point is: a
  // sphere of radius 0.5 sent straight at a wall 10 away reports about 9.5.
  return makeHit(*sweep.record, sweep.m_hitPointWorld, facing(sweep.m_hitNormalWorld, to - from),
                 sweep.m_closestHitFraction * reach);
}

std::vector<Collider*> PhysicsWorld::overlapSphere(const Vector3& center, float radius, std::uint32_t layerMask,
                                                   TriggerInteraction triggers) {
  // A zero or negative radius becomes a tiny probe, which keeps the shape valid.
  btSphereShape sphere(std::max(radius, 0.001f));
  return overlap(*impl_, sphere, btTransform(btQuaternion::getIdentity(), toBt(center)),
                 makeFilter(layerMask, triggers));
}

std::vector<Collider*> PhysicsWorld::overlapBox(const Vector3& center, const Vector3& halfExtents,
                                                const Quaternion& rotation, std::uint32_t layerMask,
                                                TriggerInteraction triggers) {
  // The sign of an extent is dropped and a flat side gets a little thickness, so a box with a zero
  // extent can still be tested.
  const btVector3 half(std::max(std::fabs(halfExtents.x), 0.001f), std::max(std::fabs(halfExtents.y), 0.001f),
                       std::max(std::fabs(halfExtents.z), 0.001f));
  btBoxShape box(half);
  // Bullet takes the margin off the half extents to get the box's core, so it must stay below the
  // smallest one. A half extent of 0.01 gives a margin of 0.005, while large boxes use 0.04.
  box.setMargin(std::min(btScalar(0.04), 0.5f * std::min({half.x(), half.y(), half.z()})));
  return overlap(*impl_, box, makeTransform(center, rotation), makeFilter(layerMask, triggers));
}

// ---- controller support ----

namespace physics_detail {

// from and to are positions of the shape's centre, and the shape is swept without rotation. It
// must be convex, because the cast below does not check. On a miss, hit is left untouched.
bool sweepController(WorldImpl& world, const ColliderRecord& self, const Vector3& from, const Vector3& to,
                     SweepHit& hit) {
  const btVector3 a = toBt(from), b = toBt(to);
  ControllerSweep sweep(a, b, ControllerFilter{world, self});
  world.world->convexSweepTest(static_cast<const btConvexShape*>(self.shape),
                               btTransform(btQuaternion::getIdentity(), a),
                               btTransform(btQuaternion::getIdentity(), b), sweep, 0);
  if (!sweep.record) return false;
  // The fraction becomes a distance along the move: 0.25 of a move of length 2 is 0.5.
  hit.distance = sweep.m_closestHitFraction * (to - from).magnitude();
  hit.point = toEngine(sweep.m_hitPointWorld);
  // No call to facing is needed, since ControllerSweep accepts only normals that oppose the move.
  hit.normal = toEngine(sweep.m_hitNormalWorld.normalized());
  hit.collider = sweep.record->collider;
  return true;
}

// A single thin ray straight down, which finds what lies under one point and not under the shape's
// whole width. On a miss, hit is left untouched.
bool rayBelowController(WorldImpl& world, const ColliderRecord& self, const Vector3& from, float distance,
                        SweepHit& hit) {
  const btVector3 a = toBt(from), b = toBt(from + Vector3::down() * distance);
  ControllerRay ray(a, b, ControllerFilter{world, self});
  world.world->rayTest(a, b, ray);
  if (!ray.record) return false;
  hit.distance = ray.m_closestHitFraction * distance;
  hit.point = toEngine(ray.m_hitPointWorld);
  // The ray goes down, so a triangle hit from behind still reports a normal that points upward.
  hit.normal = facing(ray.m_hitNormalWorld, b - a);
  hit.collider = ray.record->collider;
  return true;
}

void placeController(WorldImpl& world, ColliderRecord& self, const Vector3& center) {
  self.object->setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(center)));
  // The broadphase keeps its own box for the object. Without this update after the move, tests
  // would still look for neighbours around the old position.
  world.world->updateSingleAabb(self.object);
}

// Returns the offset from center that leads out of overlaps, not the new position, and leaves the
// collision object standing at center plus that offset.
Vector3 pushOutController(WorldImpl& world, ColliderRecord& self, const Vector3& center) {
  Vector3 total;
  // contactTest reads the pose from the object itself, so it must be at center before the first
  // probe.
  placeController(world, self, center);
  // Each round resolves just the deepest contact, because leaving one surface may push into
  // another or clear several at once. The limit of four ends the loop when opposing surfaces push
  // back and forth.
  for (int i = 0; i < 4; ++i) {
    PenetrationProbe probe(ControllerFilter{world, self});
    world.world->contactTest(self.object, probe);
    if (probe.push.length2() == 0) break;
    // deepest is negative, so its negation is the overlap. A depth of -0.05 gives a push of 0.051,
    // where the extra 0.001 leaves a small gap instead of exact contact.
    total += toEngine(probe.push.normalized() * (-probe.deepest + 0.001f));
    placeController(world, self, center + total);
  }
  return total;
}

}  // namespace physics_detail
}  // namespace eng
