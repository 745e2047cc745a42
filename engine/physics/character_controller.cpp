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

// The three passes of a move (see the header comment).
struct Mover {
  WorldImpl& world;
  ColliderRecord& self;
  CharacterController& controller;
  float skin;
  float walkableY;  // the smallest normal.y that is ground
  int flags = kCollidedNone;
  std::vector<std::pair<Ref<Collider>, ControllerHit>> hits;

  bool sweep(const Vector3& from, const Vector3& to, SweepHit& hit) {
    return sweepController(world, self, from, to, hit);
  }

  void note(const SweepHit& h, const Vector3& direction, float left) {
    ControllerHit c;
    c.controller = &controller;
    c.point = h.point;
    c.normal = h.normal;
    c.moveDirection = direction;
    c.moveLength = left;
    hits.emplace_back(h.collider, c);
  }

  // Moves along `motion` until something is in the way; returns the hit, if any.
  bool advance(Vector3& position, const Vector3& motion, SweepHit& hit) {
    const float distance = motion.magnitude();
    if (distance < 1e-6f) return false;
    if (!sweep(position, position + motion, hit)) {
      position += motion;
      return false;
    }
    const Vector3 direction = motion / distance;
    const float travel = std::max(0.0f, hit.distance - skin);
    position += direction * travel;
    note(hit, direction, distance - travel);
    hit.distance = travel;
    return true;
  }

  // Returns how far it rose.
  float up(Vector3& position, float distance, bool& blocked) {
    SweepHit hit;
    const Vector3 start = position;
    blocked = advance(position, Vector3::up() * distance, hit);
    return position.y - start.y;
  }

  void side(Vector3& position, Vector3 motion) {
    const Vector3 wanted = motion;
    for (int i = 0; i < 4; ++i) {
      const float distance = motion.magnitude();
      SweepHit hit;
      if (!advance(position, motion, hit)) return;
      const Vector3 left = motion / distance * (distance - hit.distance);
      if (hit.normal.y >= walkableY) {
        motion = Vector3::projectOnPlane(left, hit.normal);  // up the slope
      } else {
        flags |= kCollidedSides;
        const Vector3 wall = Vector3{hit.normal.x, 0, hit.normal.z}.normalized();
        if (wall.sqrMagnitude() == 0) return;
        motion = Vector3::projectOnPlane(left, wall);
      }
      if (Vector3::dot(motion, wanted) <= 0) return;  // never turned back by a corner
    }
  }

  // Ground under a touched point: a capsule touching a step's edge or a
  // slope reports the edge's direction, not the surface's.
  bool walkableUnder(const Vector3& contact, const Vector3& axis) {
    Vector3 outward{contact.x - axis.x, 0, contact.z - axis.z};
    outward = outward.normalized();
    SweepHit ground;
    const Vector3 probe = contact + outward * 0.02f + Vector3::up() * 0.05f;
    return rayBelowController(world, self, probe, 0.1f + skin, ground) && ground.normal.y >= walkableY;
  }

  void down(Vector3& position, float distance) {
    Vector3 motion = Vector3::down() * distance;
    for (int i = 0; i < 3; ++i) {
      const float length = motion.magnitude();
      SweepHit hit;
      if (!advance(position, motion, hit)) return;
      if (hit.normal.y >= walkableY || walkableUnder(hit.point, position)) {
        flags |= kCollidedBelow;
        return;
      }
      flags |= kCollidedSides;
      motion = Vector3::projectOnPlane(motion / length * (length - hit.distance), hit.normal);
      if (motion.y >= 0) return;
    }
  }
};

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
  const float height = std::fabs(height_) * scale.y;
  const Vector3 start = t.transformPoint(center_);
  Vector3 position = start + pushOutController(world, *r, start);

  Mover mover{world, *r, *this, std::max(0.0f, skinWidth_), std::cos(slopeLimit_ * kDeg2Rad), kCollidedNone, {}};
  const float rise = std::max(0.0f, motion.y);
  const Vector3 across{motion.x, 0, motion.z};
  const bool stepping = isGrounded() && across.sqrMagnitude() > 1e-10f;
  const float step = stepping ? clamp(stepOffset_, 0.0f, height) : 0.0f;

  bool blocked = false;
  const float risen = mover.up(position, rise + step, blocked);
  if (blocked && rise > 0 && risen < rise) mover.flags |= kCollidedAbove;
  mover.side(position, across);
  mover.down(position, std::max(0.0f, -motion.y) + std::max(0.0f, risen - rise));

  t.setPosition(t.position() + (position - start));
  placeController(world, *r, position);
  r->poseStamp = Transform::latestChangeStamp();
  flags_ = mover.flags;

  for (auto& [collider, hit] : mover.hits) {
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
