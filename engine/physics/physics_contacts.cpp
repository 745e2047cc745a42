// Contacts: which collider pairs touch this step, and telling their behaviours.
#include <btBulletDynamicsCommon.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include <algorithm>

#include "engine/physics/physics_internal.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/object.h"

namespace eng {

using namespace physics_detail;

namespace {

// Solid contact points closer than this count as touching.
constexpr btScalar kTouching = 0.01f;

// The index fills the high half and the generation the low half: index 3, generation 2 gives
// 0x300000002. A reused index thus gets a new key.
std::uint64_t handleKey(const Collider& c) {
  return (static_cast<std::uint64_t>(c.handleIndex()) << 32) | c.handleGeneration();
}

// Exact for convex shapes; a mesh counts its bounding box.
bool shapesOverlap(const ColliderRecord& a, const ColliderRecord& b) {
  const btTransform ta = shapeTransform(a), tb = shapeTransform(b);
  if (a.shape->isConvex() && b.shape->isConvex()) {
    const auto* ca = static_cast<const btConvexShape*>(a.shape);
    const auto* cb = static_cast<const btConvexShape*>(b.shape);
    btVector3 guess = tb.getOrigin() - ta.getOrigin();
    // Coinciding centres give no direction to start from, so an arbitrary one is used.
    if (guess.length2() < 1e-12f) guess = btVector3(1, 0, 0);
    btGjkEpaSolver2::sResults result;
    // Distance works on the shapes without their margins (a sphere is its
    // centre, a capsule its segment): the cores overlap, or lie closer than
    // the margins together.
    if (!btGjkEpaSolver2::Distance(ca, ta, cb, tb, guess, result)) return true;
    // Two spheres of radius 0.5 with centres 0.8 apart have a core distance of 0.8, below the
    // summed margins of 1, so they overlap.
    return result.distance < ca->getMargin() + cb->getMargin();
  }
  // One non-convex shape is enough to land here, and then the convex partner is judged by its box
  // too.
  btVector3 aLo, aHi, bLo, bHi;
  a.shape->getAabb(ta, aLo, aHi);
  b.shape->getAabb(tb, bLo, bHi);
  return TestAabbAgainstAabb2(aLo, aHi, bLo, bHi);
}

// Hides the two kinds of Bullet object: one that stands for a single collider, and a body whose
// compound holds several parts. An object with neither record yields nothing.
template <class Fn>
void forEachRecord(const btCollisionObject* o, Fn&& fn) {
  if (ColliderRecord* r = colliderOf(o)) {
    fn(*r);
  } else if (BodyRecord* b = bodyOf(o)) {
    for (ColliderRecord* part : b->parts) fn(*part);
  }
}

// Null when the body sits on the collider's own object, so that its behaviours are not told twice.
SceneObject* bodyObjectOf(const ColliderRecord& r) {
  if (!r.body) return nullptr;
  SceneObject& o = r.body->rigidbody->gameObject();
  return &o == &r.collider->gameObject() ? nullptr : &o;
}

// The pair's entry, created on first sight; `xIsA` tells whether x is its `a`.
ContactPair& notePair(std::map<PairKey, ContactPair>& pairs, ColliderRecord& x, ColliderRecord& y, bool& xIsA) {
  // Ordering by key makes (x, y) and (y, x) reach the same entry: keys 7 and 4 are stored as 4, 7,
  // and xIsA is false when x has 7.
  const std::uint64_t kx = handleKey(*x.collider), ky = handleKey(*y.collider);
  xIsA = kx < ky;
  ColliderRecord& a = xIsA ? x : y;
  ColliderRecord& b = xIsA ? y : x;
  ContactPair& p = pairs[PairKey{std::min(kx, ky), std::max(kx, ky)}];
  if (!p.a) {
    p.a = a.collider;
    p.b = b.collider;
  }
  // Refreshed at each sighting, since listeners and bodies can change while a pair stays in touch.
  p.hears = x.tag.hears | y.tag.hears;
  p.aBodyObject = bodyObjectOf(a);
  p.bBodyObject = bodyObjectOf(b);
  return p;
}

// Dynamic bodies meet with the velocity they had before the step resolved
// the contact; kinematic ones with the motion of the step.
btVector3 objectVelocity(const btCollisionObject* o) {
  const BodyRecord* r = bodyOf(o);
  if (!r) return btVector3(0, 0, 0);
  return r->kinematic ? r->body->getLinearVelocity() : toBt(r->velocityBeforeStep);
}

enum class Phase { Enter, Stay, Exit };

// A self-contained copy of a pair. Callbacks may destroy objects or erase pairs, so it holds Refs
// that can be tested again and its own contact list.
struct Event {
  Phase phase;
  bool collision;
  Ref<Collider> a, b;
  Ref<SceneObject> aBody, bBody;
  std::vector<ContactPoint> contacts;  // seen from a
  Vector3 relativeVelocity;
  Vector3 impulse;
};

Event makeEvent(Phase phase, bool collision, const ContactPair& p) {
  Event e{phase, collision, p.a, p.b, p.aBodyObject, p.bBodyObject, {}, {}, {}};
  // An exit has no contact this step, and triggers have no contact data, so those fields stay
  // empty.
  if (collision && phase != Phase::Exit) {
    e.contacts = p.contacts;
    e.relativeVelocity = p.relativeVelocity;
    e.impulse = p.impulse;
  }
  return e;
}

std::uint8_t hookOf(const Event& e) {
  switch (e.phase) {
    case Phase::Enter: return e.collision ? Behaviour::kCollisionEnterHook : Behaviour::kTriggerEnterHook;
    case Phase::Stay: return e.collision ? Behaviour::kCollisionStayHook : Behaviour::kTriggerStayHook;
    case Phase::Exit: return e.collision ? Behaviour::kCollisionExitHook : Behaviour::kTriggerExitHook;
  }
  return 0;
}

PhysicsWorld::ContactKind kindOf(const Event& e) {
  using K = PhysicsWorld::ContactKind;
  switch (e.phase) {
    case Phase::Enter: return e.collision ? K::CollisionEnter : K::TriggerEnter;
    case Phase::Stay: return e.collision ? K::CollisionStay : K::TriggerStay;
    case Phase::Exit: return e.collision ? K::CollisionExit : K::TriggerExit;
  }
  return K::TriggerEnter;
}

// Whether a receiver of `object` hears `hook` now.
bool objectHears(const SceneObject* object, std::uint8_t hook) {
  // Applies the same conditions as forEachContactReceiver without calling anything, so what the
  // watch reports matches who would be told.
  if (!object || !receivesContacts(*object)) return false;
  for (const auto& c : object->components()) {
    const Behaviour* b = c->asBehaviour();
    if (b && b->created() && !b->destroyPending() && (b->contactHooks() & hook)) return true;
  }
  return false;
}

// Whether a receiver on a side (the collider's object, or its body's) hears `hook`.
bool sideHears(const Collider* self, const SceneObject* bodyObject, std::uint8_t hook) {
  return self && (objectHears(&self->gameObject(), hook) || objectHears(bodyObject, hook));
}

// aSide and bSide name the sides about to be told. The watch gets one note per event even when
// both sides hear it, and runs before the callbacks, while both colliders still exist.
void watch(const PhysicsWorld::ContactWatch& w, const Event& e, std::uint64_t step, bool aSide, bool bSide) {
  if (!w) return;
  const std::uint8_t hook = hookOf(e);
  const bool heard = (aSide && sideHears(e.a.get(), e.aBody.get(), hook)) ||
                     (bSide && sideHears(e.b.get(), e.bBody.get(), hook));
  if (heard && e.a && e.b) w(PhysicsWorld::ContactNote{kindOf(e), e.a.get(), e.b.get(), step});
}

// Tells `self`'s side (its object and its body's object) about `other`.
void tellSide(const Event& e, Collider& self, SceneObject* selfBodyObject, Collider& other, bool selfIsA) {
  Ref<Collider> otherRef(&other);
  Collision collision;
  if (e.collision) {
    collision.collider = &other;
    collision.gameObject = &other.gameObject();
    collision.rigidbody = other.attachedRigidbody();
    collision.contacts = e.contacts;
    // Events are stored as seen from a, so for b the directions flip: a normal of (0,1,0) is told
    // as (0,-1,0), and velocity and impulse likewise.
    if (!selfIsA)
      for (ContactPoint& c : collision.contacts) c.normal = -c.normal;
    collision.relativeVelocity = selfIsA ? e.relativeVelocity : -e.relativeVelocity;
    collision.impulse = selfIsA ? e.impulse : -e.impulse;
  }
  const std::uint8_t hook = hookOf(e);
  auto tell = [&](Behaviour& b) {
    // An earlier callback may have destroyed the other collider; the remaining behaviours are then
    // skipped instead of getting a dangling reference.
    if (!otherRef || !(b.contactHooks() & hook)) return;
    if (e.collision) {
      switch (e.phase) {
        case Phase::Enter: b.onCollisionEnter(collision); break;
        case Phase::Stay: b.onCollisionStay(collision); break;
        case Phase::Exit: b.onCollisionExit(collision); break;
      }
    } else {
      switch (e.phase) {
        case Phase::Enter: b.onTriggerEnter(other); break;
        case Phase::Stay: b.onTriggerStay(other); break;
        case Phase::Exit: b.onTriggerExit(other); break;
      }
    }
  };
  // Both Refs are taken before the first round of callbacks, which may destroy this collider or
  // its body's object; the second round runs just if both survived.
  Ref<SceneObject> bodyObject(selfBodyObject);
  Ref<Collider> selfRef(&self);
  forEachContactReceiver(self.gameObject(), tell);
  if (SceneObject* o = bodyObject.get(); o && selfRef && o != &self.gameObject()) forEachContactReceiver(*o, tell);
}

void tell(const Event& e) {
  Collider* a = e.a.get();
  Collider* b = e.b.get();
  if (!a || !b) return;
  tellSide(e, *a, e.aBody.get(), *b, true);
  // The first side's callbacks may have destroyed either collider, so both are looked up again.
  a = e.a.get();
  b = e.b.get();
  if (!a || !b) return;
  tellSide(e, *b, e.bBody.get(), *a, false);
}

}  // namespace

namespace physics_detail {

bool receivesContacts(const SceneObject& object) {
  if (!object.activeInHierarchy()) return false;
  // A pending destroy on an ancestor takes this object with it, so the whole parent chain is
  // checked.
  for (const Transform* t = &object.transform(); t; t = t->parent())
    if (t->gameObject().destroyPending()) return false;
  return true;
}

}  // namespace physics_detail

void PhysicsWorld::Impl::gatherContacts() {
  // Triggers: candidates are the broadphase's box pairs, checked exactly here;
  // they never reach the narrow phase.
  btBroadphasePairArray& pairs = world->getPairCache()->getOverlappingPairArray();
  for (int i = 0; i < pairs.size(); ++i) {
    const auto* o0 = static_cast<const btCollisionObject*>(pairs[i].m_pProxy0->m_clientObject);
    const auto* o1 = static_cast<const btCollisionObject*>(pairs[i].m_pProxy1->m_clientObject);
    const ObjectTag* t0 = tagOf(o0);
    const ObjectTag* t1 = tagOf(o1);
    if (!t0 || !t1 || (!t0->trigger && !t1->trigger)) continue;
    // Cheap early exit: with no trigger listener on either object, the exact overlap tests are not
    // run.
    if (!((t0->hears | t1->hears) & kTriggerHooks)) continue;
    forEachRecord(o0, [&](ColliderRecord& x) {
      forEachRecord(o1, [&](ColliderRecord& y) {
        // An object's tag sums up its parts, so hearing and layers are checked again for the two
        // parts at hand.
        if (!((x.tag.hears | y.tag.hears) & kTriggerHooks) || !layersMeet(x.tag.layer, y.tag.layer) ||
            !shapesOverlap(x, y))
          return;
        bool xIsA = false;
        // The stamp is what keeps a pair alive: deliverContacts treats an entry without this
        // step's number as ended.
        notePair(triggerPairs, x, y, xIsA).seenStep = stepCount;
      });
    });
  }

  // Solid contacts: the narrow phase's manifolds.
  const int manifolds = dispatcher->getNumManifolds();
  for (int m = 0; m < manifolds; ++m) {
    const btPersistentManifold* manifold = dispatcher->getManifoldByIndexInternal(m);
    const int points = manifold->getNumContacts();
    if (points == 0) continue;
    const btCollisionObject* o0 = manifold->getBody0();
    const btCollisionObject* o1 = manifold->getBody1();
    const ObjectTag* t0 = tagOf(o0);
    const ObjectTag* t1 = tagOf(o1);
    if (!t0 || !t1 || !((t0->hears | t1->hears) & kCollisionHooks)) continue;
    const bool asleep = !o0->isActive() && !o1->isActive();
    const btVector3 v0 = objectVelocity(o0), v1 = objectVelocity(o1);
    for (int j = 0; j < points; ++j) {
      const btManifoldPoint& cp = manifold->getContactPoint(j);
      // Bullet keeps contact points for shapes that are near but still apart, so the distance
      // decides.
      if (cp.getDistance() > kTouching) continue;
      ColliderRecord* x = recordOf(o0, cp.m_partId0, cp.m_index0);
      ColliderRecord* y = recordOf(o1, cp.m_partId1, cp.m_index1);
      if (!x || !y || x == y || !((x->tag.hears | y->tag.hears) & kCollisionHooks)) continue;
      bool xIsA = false;
      ContactPair& p = notePair(collisionPairs, *x, *y, xIsA);
      // The first point seen this step clears the previous step's data; later points, even from
      // another manifold, add to it.
      if (p.seenStep != stepCount) {
        p.seenStep = stepCount;
        p.contacts.clear();
        p.impulse = Vector3{};
        p.asleep = asleep;
        // Always b's velocity minus a's: if a falls at -5 onto a resting b, the result is 0 - (-5)
        // = +5 along y.
        p.relativeVelocity = toEngine(xIsA ? v1 - v0 : v0 - v1);
      } else {
        // One awake manifold is enough to keep Stay events coming.
        p.asleep = p.asleep && asleep;
      }
      // Bullet's normal points from the second object toward the first.
      const btVector3 toA = xIsA ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
      ContactPoint c;
      c.point = toEngine((cp.getPositionWorldOnA() + cp.getPositionWorldOnB()) * 0.5f);
      c.normal = toEngine(toA);
      c.separation = cp.getDistance();
      p.contacts.push_back(c);
      // Sums the push over the pair's points, in the direction of a.
      p.impulse += toEngine(toA * cp.getAppliedImpulse());
    }
  }
}

void PhysicsWorld::Impl::deliverContacts() {
  // During unloading pairs are dropped with no exit told.
  if (unloading) {
    clearPairs();
    return;
  }
  // The list is kept between steps; a nested delivery (none is expected)
  // would simply start a list of its own.
  static std::vector<Event> spare;
  std::vector<Event> events = std::move(spare);
  events.clear();
  // A pair is followed from enter to exit; only what its sides hear is told.
  auto collect = [&](std::map<PairKey, ContactPair>& pairs, bool collision) {
    const std::uint8_t enter = collision ? Behaviour::kCollisionEnterHook : Behaviour::kTriggerEnterHook;
    const std::uint8_t stay = collision ? Behaviour::kCollisionStayHook : Behaviour::kTriggerStayHook;
    const std::uint8_t exit = collision ? Behaviour::kCollisionExitHook : Behaviour::kTriggerExitHook;
    for (auto it = pairs.begin(); it != pairs.end();) {
      if (it->second.seenStep != stepCount) {
        // A pair still fresh had no enter step, so it gets no exit either.
        if (!it->second.fresh && (it->second.hears & exit))
          events.push_back(makeEvent(Phase::Exit, collision, it->second));
        it = pairs.erase(it);
      } else {
        ++it;
      }
    }
    for (auto& [key, p] : pairs)
      if (p.fresh && (p.hears & enter)) events.push_back(makeEvent(Phase::Enter, collision, p));
    // Clearing fresh here, after the enter pass, puts Enter and the first Stay in different steps.
    // A sleeping collision skips Stay but remains listed, so it gets no false Exit.
    for (auto& [key, p] : pairs) {
      if (p.fresh)
        p.fresh = false;
      else if (!(collision && p.asleep) && (p.hears & stay))
        events.push_back(makeEvent(Phase::Stay, collision, p));
    }
  };
  collect(triggerPairs, false);
  collect(collisionPairs, true);
  // Callbacks start after both maps are finished, because they may lead to forgetPairsOf, which
  // erases entries. Trigger events go before collisions, and within each kind exits go first, then
  // enters, then stays.
  for (const Event& e : events) {
    watch(contactWatch, e, stepCount, true, true);
    tell(e);
  }
  // Clearing keeps the allocated memory for the next step while letting go of the Refs.
  events.clear();
  spare = std::move(events);
}

void PhysicsWorld::Impl::forgetPairsOf(Collider& c) {
  const std::uint64_t key = handleKey(c);
  // Exits are collected while entries are erased and told afterwards, so a callback cannot disturb
  // the map being walked.
  std::vector<Event> exits;
  for (auto* pairs : {&triggerPairs, &collisionPairs}) {
    const bool collision = pairs == &collisionPairs;
    for (auto it = pairs->begin(); it != pairs->end();) {
      if (it->first.a != key && it->first.b != key) {
        ++it;
        continue;
      }
      const std::uint8_t exit = collision ? Behaviour::kCollisionExitHook : Behaviour::kTriggerExitHook;
      if (!it->second.fresh && !unloading && (it->second.hears & exit))
        exits.push_back(makeEvent(Phase::Exit, collision, it->second));
      it = pairs->erase(it);
    }
  }
  // Only the other side hears it: this side is going away.
  for (const Event& e : exits) {
    const bool cIsA = e.a.get() == &c;
    Collider* other = cIsA ? e.b.get() : e.a.get();
    if (!other) continue;
    // If c is the pair's a, just side b is told, so the flags are false, true; otherwise the
    // reverse.
    watch(contactWatch, e, stepCount, !cIsA, cIsA);
    tellSide(e, *other, (cIsA ? e.bBody : e.aBody).get(), c, !cIsA);
  }
}

void PhysicsWorld::Impl::clearPairs() {
  triggerPairs.clear();
  collisionPairs.clear();
}

}  // namespace eng
