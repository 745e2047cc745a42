#include "engine/physics/character_controller.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/data/fields.h"
#include "engine/physics/physics_internal.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/object.h"

namespace eng {

using namespace physics_detail;

namespace {

// One try at a move: the three passes (see the header comment).
struct Mover {
  Mover(WorldImpl& w, ColliderRecord& r, CharacterController& c, float skinWidth, float walkable, const Vector3& start)
      : world(w), self(r), controller(c), skin(skinWidth), walkableY(walkable), position(start) {}

  WorldImpl& world;
  ColliderRecord& self;
  CharacterController& controller;
  float skin;
  float walkableY;  // the smallest normal.y that is ground
  Vector3 position;
  int flags = kCollidedNone;
  bool sideBlocked = false;
  bool landed = false;
  float landingY = 0;  // where the down pass touched ground
  std::vector<std::pair<Ref<Collider>, ControllerHit>> hits;

  void note(const SweepHit& h, const Vector3& direction, float left) {
    ControllerHit c;
    c.controller = &controller;
    c.point = h.point;
    c.normal = h.normal;
    c.moveDirection = direction;
    c.moveLength = left;
    hits.emplace_back(h.collider, c);
  }

  // Moves along `motion` until something is in the way, keeping the skin
  // between itself and the surface (measured along the surface's normal). A
  // surface within the skin of where the motion ends counts as touched too,
  // so the controller settles a skin away from what it stands on or leans
  // against.
  bool advance(const Vector3& motion, SweepHit& hit) {
    const float distance = motion.magnitude();
    if (distance < 1e-6f) return false;
    const Vector3 direction = motion / distance;
    // Looking a little further than the skin finds a slope met at an angle,
    // whose skin along the motion is longer.
    if (!sweepController(world, self, position, position + direction * (distance + 2 * skin), hit)) {
      position += motion;
      return false;
    }
    const float approach = std::max(-Vector3::dot(direction, hit.normal), 0.05f);
    const float reach = hit.distance - skin / approach;
    if (reach > distance) {  // still more than a skin away at the end
      position += motion;
      return false;
    }
    const float travel = std::max(0.0f, reach);
    position += direction * travel;
    note(hit, direction, distance - travel);
    hit.distance = travel;
    return true;
  }

  // Returns how far it rose.
  float up(float distance, bool& blocked) {
    SweepHit hit;
    const float start = position.y;
    blocked = advance(Vector3::up() * distance, hit);
    return position.y - start;
  }

  // Horizontal only: whatever it meets, it slides along the horizontal part of
  // its normal. Slopes and stairs are climbed by the up and down passes.
  void side(Vector3 motion) {
    const Vector3 wanted = motion;
    for (int i = 0; i < 4; ++i) {
      const float distance = motion.magnitude();
      SweepHit hit;
      if (!advance(motion, hit)) return;
      flags |= kCollidedSides;
      sideBlocked = sideBlocked || hit.distance < distance - 1e-5f;
      const Vector3 left = motion / distance * (distance - hit.distance);
      const Vector3 wall = Vector3{hit.normal.x, 0, hit.normal.z}.normalized();
      if (wall.sqrMagnitude() == 0) return;
      motion = Vector3::projectOnPlane(left, wall);
      if (Vector3::dot(motion, wanted) <= 0) return;  // never turned back by a corner
    }
  }

  // Ground under a touched point: a capsule touching a step's edge or a
  // slope reports the edge's direction, not the surface's.
  bool walkableUnder(const Vector3& contact) {
    const Vector3 outward = Vector3{contact.x - position.x, 0, contact.z - position.z}.normalized();
    SweepHit ground;
    const Vector3 probe = contact + outward * 0.02f + Vector3::up() * 0.05f;
    return rayBelowController(world, self, probe, 0.1f + skin, ground) && ground.normal.y >= walkableY;
  }

  // Down, sliding along what is too steep to stand on.
  void down(float distance) {
    Vector3 motion = Vector3::down() * distance;
    for (int i = 0; i < 3; ++i) {
      const float length = motion.magnitude();
      SweepHit hit;
      if (!advance(motion, hit)) return;
      if (hit.normal.y >= walkableY || walkableUnder(hit.point)) {
        flags |= kCollidedBelow;
        landed = true;
        landingY = hit.point.y;
        return;
      }
      flags |= kCollidedSides;
      motion = Vector3::projectOnPlane(motion / length * (length - hit.distance), hit.normal);
      if (motion.y >= 0) return;
    }
  }

  void run(const Vector3& motion, float step) {
    const float rise = std::max(0.0f, motion.y);
    bool blocked = false;
    const float risen = up(rise + step, blocked);
    if (blocked && rise > 0 && risen < rise) flags |= kCollidedAbove;
    side({motion.x, 0, motion.z});
    down(std::max(0.0f, -motion.y) + std::max(0.0f, risen - rise));
  }
};

float across(const Vector3& from, const Vector3& to) { return Vector3{to.x - from.x, 0, to.z - from.z}.magnitude(); }

}  // namespace

int CharacterController::move(const Vector3& motion) {
  if (!record()) return kCollidedNone;
  WorldImpl& world = *record()->world;
  world.flush();
  ColliderRecord* r = record();
  if (!r || r->mode != ColliderMode::Controller) return kCollidedNone;
  if (motion.magnitude() < minMoveDistance_) return flags_;

  Transform& t = transform();
  // Riding something: its colliders are where its transforms now are.
  if (Transform* parent = t.parent()) world.syncTree(parent->root().gameObject());
  const Vector3 scale = colliderScale(*this);
  const float radius = std::fabs(radius_) * std::max(scale.x, scale.z);
  const float height = std::max(std::fabs(height_) * scale.y, 2 * radius);
  const Vector3 start = t.transformPoint(center_);
  const Vector3 clear = start + pushOutController(world, *r, start);

  const bool stepping = isGrounded() && Vector3{motion.x, 0, motion.z}.sqrMagnitude() > 1e-10f;
  const float step = stepping ? clamp(stepOffset_, 0.0f, height) : 0.0f;
  const float skin = std::max(0.0f, skinWidth_);
  Mover best{world, *r, *this, skin, std::cos(slopeLimit_ * kDeg2Rad), clear};
  best.run(motion, step);
  // A lifted try is undone when it met a wall (a low bar may be passed
  // unlifted) or came down on something higher than a step above the ground
  // it stood on (the edge of a ledge).
  const float groundY = clear.y - height * 0.5f - skin;
  const bool tooHigh = best.landed && best.landingY > groundY + step + 0.01f;
  if (step > 0 && (best.sideBlocked || tooHigh)) {
    Mover flat{world, *r, *this, skin, best.walkableY, clear};
    flat.run(motion, 0);
    if (tooHigh || across(clear, flat.position) > across(clear, best.position) + 1e-4f) {
      best.position = flat.position;
      best.flags = flat.flags;
      best.hits = std::move(flat.hits);
    }
  }

  t.setPosition(t.position() + (best.position - start));
  placeController(world, *r, best.position);
  r->poseStamp = Transform::latestChangeStamp();
  flags_ = best.flags;

  for (auto& [collider, hit] : best.hits) {
    Collider* c = collider.get();
    if (!c) continue;
    hit.collider = c;
    hit.gameObject = &c->gameObject();
    hit.rigidbody = c->attachedRigidbody();
    forEachContactReceiver(gameObject(), [&hit](Behaviour& b) { b.onControllerHit(hit); });
  }
  return flags_;
}

void CharacterController::setCenter(const Vector3& center) {
  center_ = center;
  shapeChanged();
}

void CharacterController::setRadius(float metres) {
  radius_ = metres;
  shapeChanged();
}

void CharacterController::setHeight(float metres) {
  height_ = metres;
  shapeChanged();
}

ColliderShape CharacterController::shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Capsule;
  s.center = center_;
  s.radius = radius_;
  s.height = height_;
  s.direction = 1;
  return s;
}

void CharacterController::fields(FieldVisitor& v) {
  Collider::fields(v);
  v("center", center_);
  v("radius", radius_);
  v("height", height_);
  v("slopeLimit", slopeLimit_);
  v("stepOffset", stepOffset_);
  v("skinWidth", skinWidth_);
  v("minMoveDistance", minMoveDistance_);
}

}  // namespace eng
