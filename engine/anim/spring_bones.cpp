/*
 * Gives each bound bone a particle at its child's joint, moves the particles in world space and
 * turns each bone to face its own. A simulate call binds names to bones once, reads the animated
 * rotations, samples the colliders, takes the steps and writes the local rotations back at the
 * end, so the steps work on stored copies, not on the scene's bones. Wind zones come in through
 * one shared list that they join on attach and leave on detach.
 */
#include "engine/anim/spring_bones.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/data/fields.h"
#include "engine/scene/object.h"
#include "engine/scene/registry.h"

namespace eng {

namespace {

// A long hitch is not worth simulating in full: the tips would only swing
// back to where a few steps take them anyway.
constexpr int kMostStepsPerCall = 8;
// Time that rounds to a whole step still counts as one (1/60 added twice
// must make two steps of 1/60).
constexpr float kStepSlack = 1e-3f;

// Holds plain pointers without owning them, so a zone has to leave through onDetach before it is
// destroyed.
std::vector<const SpringWindZone*>& windZones() {
  static std::vector<const SpringWindZone*> zones;
  return zones;
}

// Exact name, depth-first, the object first, inactive objects included.
Transform* findBone(Transform& from, const std::string& name) {
  if (from.gameObject().name() == name) return &from;
  for (Transform* child : from.children())
    if (Transform* hit = findBone(*child, name)) return hit;
  return nullptr;
}

Vector3 closestOnSegment(const Vector3& a, const Vector3& b, const Vector3& p) {
  const Vector3 ab = b - a;
  const float len2 = Vector3::dot(ab, ab);
  if (len2 <= 0) return a;
  const float t = std::clamp(Vector3::dot(p - a, ab) / len2, 0.0f, 1.0f);
  return a + ab * t;
}

void logMissing(const SceneObject& owner, const std::string& what) {
  logWarning(std::string("SpringBoneChains on ").append(owner.path()).append(": no bone \"").append(what).append(
      "\"; skipped"));
}

}  // namespace

void SpringChain::fields(FieldVisitor& v) {
  v("root", root);
  v("stiffness", stiffness);
  v("drag", drag);
  v("gravity", gravity);
  v("tipRadius", tipRadius);
}

void SpringCollider::fields(FieldVisitor& v) {
  v("bone", bone);
  v("offset", offset);
  v("radius", radius);
  v("height", height);
}

void SpringBoneChains::fields(FieldVisitor& v) {
  v("chains", chains);
  v("colliders", colliders);
  v("rate", rate);
  v("constantForce", constantForce);
  v("windScale", windScale);
}

// Appends each chain's bones parent first and without gaps, the order step needs to hand one
// bone's frame on to the next. bases_ has a slot for skipped chains too, so a chain's index fits
// both lists.
void SpringBoneChains::bind() {
  bound_ = true;
  Transform& top = transform();
  bases_.resize(chains.size());
  for (std::size_t c = 0; c < chains.size(); ++c) {
    Transform* bone = findBone(top, chains[c].root);
    if (!bone || bone->childCount() == 0 || !bone->parent()) {
      logMissing(gameObject(), chains[c].root);
      continue;
    }
    bool first = true;
    for (; bone->childCount() > 0; bone = bone->child(0)) {
      Bone b;
      b.bone = bone;
      b.localPosition = bone->localPosition();
      b.childLocal = bone->child(0)->localPosition();
      b.pose = b.written = bone->localRotation();
      b.chain = static_cast<std::uint16_t>(c);
      b.first = first;
      first = false;
      bones_.push_back(b);
    }
  }
  for (std::size_t i = 0; i < colliders.size(); ++i) {
    Transform* bone = findBone(top, colliders[i].bone);
    if (!bone) {
      logMissing(gameObject(), colliders[i].bone);
      continue;
    }
    LiveCollider live;
    live.bone = bone;
    live.source = i;
    live_.push_back(live);
  }
}

// Must run before step, which reads pose and bases_. Without the comparison with written, the last
// call's swing would be taken for the pose and build up on bones that no animation drives.
void SpringBoneChains::readPose() {
  const Transform* lastParent = nullptr;
  ChainBase last;
  for (Bone& b : bones_) {
    // A rotation other than the one written here was put there by the pose.
    const Quaternion now = b.bone->localRotation();
    if (!(now == b.written)) b.pose = now;
    if (!b.first) continue;
    // Skirt panels and strands mostly share the bone they hang from.
    const Transform* parent = b.bone->parent();
    if (parent != lastParent) {
      lastParent = parent;
      last.position = parent->position();
      last.rotation = parent->rotation();
      last.scale = parent->lossyScale().x;
    }
    bases_[b.chain] = last;
  }
}

void SpringBoneChains::refreshColliders() {
  for (LiveCollider& live : live_) {
    const SpringCollider& source = colliders[live.source];
    const Vector3 centre = live.bone->transformPoint(source.offset);
    live.radius = source.radius;
    // Half the distance between the cap centres: height 1 and radius 0.2 give 0.3, and the caps
    // bring the total back to 1. Zero or less collapses the segment to a point.
    const float half = source.height * 0.5f - source.radius;
    if (half > 0) {
      const Vector3 axis = live.bone->transformDirection(Vector3::up()) * half;
      live.a = centre - axis;
      live.b = centre + axis;
    } else {
      live.a = live.b = centre;
    }
  }
}

// Handles the colliders in list order, each starting from where the one before left the tip. With
// radius 0.05 and tipRadius 0.02 the reach is 0.07, so a tip 0.035 from the segment has its offset
// doubled.
Vector3 SpringBoneChains::pushOut(Vector3 tip, float tipRadius) const {
  for (const LiveCollider& live : live_) {
    const Vector3 nearest = closestOnSegment(live.a, live.b, tip);
    const Vector3 away = tip - nearest;
    const float reach = live.radius + tipRadius;
    const float d2 = Vector3::dot(away, away);
    if (d2 >= reach * reach) continue;
    const float d = std::sqrt(d2);
    tip = nearest + (d > 1e-6f ? away * (reach / d) : Vector3::up() * reach);
  }
  return tip;
}

void SpringBoneChains::step(float h, bool swing) {
  const std::vector<const SpringWindZone*>& zones = windZones();
  Quaternion parentRotation;
  Vector3 parentPosition;
  float scale = 1;
  for (Bone& b : bones_) {
    if (b.first) {
      const ChainBase& base = bases_[b.chain];
      parentRotation = base.rotation;
      parentPosition = base.position;
      scale = base.scale;
    }
    const Vector3 at = parentPosition + parentRotation * (b.localPosition * scale);
    const Quaternion posed = parentRotation * b.pose;
    const Vector3 restOffset = posed * (b.childLocal * scale);
    const Vector3 rest = at + restOffset;
    Quaternion turned = posed;
    if (!swing) {
      b.tip = rest;
      b.velocity = Vector3{0, 0, 0};
    } else {
      const SpringChain& chain = chains[b.chain];
      Vector3 accel = chain.gravity + constantForce + (rest - b.tip) * chain.stiffness;
      for (const SpringWindZone* zone : zones) {
        if (!zone->gameObject().activeInHierarchy()) continue;
        const Transform& zt = zone->transform();
        if (zone->radius > 0 && (b.tip - zt.position()).sqrMagnitude() > zone->radius * zone->radius) continue;
        accel += zt.forward() * (zone->strength * windScale);
      }
      // Drag 3 at h 1/60 keeps 0.95 of the velocity. The floor of zero stops a large drag * h from
      // reversing it.
      const Vector3 moved = b.velocity * std::max(0.0f, 1.0f - chain.drag * h) + accel * h;
      const float length = restOffset.magnitude();
      // Keeps the bone's length by putting a point back at that distance from the joint; a point
      // on the joint itself has no direction and becomes rest.
      auto onSphere = [&](const Vector3& p) {
        const Vector3 out = p - at;
        const float m = out.magnitude();
        return m > 1e-6f ? at + out * (length / m) : rest;
      };
      Vector3 next = onSphere(b.tip + moved * h);
      // Leaving a collider changes the distance to the joint, so the length is restored last and
      // wins over the collider.
      if (!live_.empty()) next = onSphere(pushOut(next, chain.tipRadius));
      // Taken from the distance really covered, so motion that the length or a collider cancelled
      // does not come back in the next step.
      b.velocity = (next - b.tip) * (1.0f / h);
      b.tip = next;
      turned = Quaternion::fromToRotation(restOffset, next - at) * posed;
    }
    b.written = Quaternion::inverse(parentRotation) * turned;
    // The next bone of the chain hangs from this one as it now points.
    parentRotation = turned;
    parentPosition = at;
  }
}

void SpringBoneChains::writeBones() {
  for (Bone& b : bones_) b.bone->setLocalRotation(b.written);
}

void SpringBoneChains::simulate(float dt) {
  // Written this way round so that NaN is refused as well.
  if (!(dt > 0)) return;
  if (!bound_) bind();
  readPose();
  if (!settled_) {
    settled_ = true;
    // h is not read when swing is false, so its value does not matter here. Without this call the
    // first swing would start from tips that had not been placed.
    step(1, false);
  }
  refreshColliders();
  const float stepTime = 1.0f / std::max(rate, 1.0f);
  accumulated_ += dt;
  // At rate 60 a dt of 0.04 holds 2.4 steps: two are taken and about 0.0067 s stays for the next
  // call.
  int steps = static_cast<int>(std::floor(accumulated_ / stepTime + kStepSlack));
  if (steps == 0) {
    // Less than a step: one short step of the time held.
    step(accumulated_, true);
    accumulated_ = 0;
    writeBones();
    return;
  }
  // The slack can count a step slightly longer than the time held, which would leave a negative
  // remainder.
  accumulated_ = std::max(0.0f, accumulated_ - static_cast<float>(steps) * stepTime);
  if (steps > kMostStepsPerCall) {
    steps = kMostStepsPerCall;
    accumulated_ = 0;
  }
  for (int i = 0; i < steps; ++i) step(stepTime, true);
  writeBones();
}

// Before binding there is nothing to restore, and the first simulate places the tips itself.
void SpringBoneChains::reset() {
  accumulated_ = 0;
  if (!bound_) return;
  readPose();
  step(1, false);
  settled_ = true;
  writeBones();
}

void SpringWindZone::fields(FieldVisitor& v) {
  v("strength", strength);
  v("radius", radius);
}

void SpringWindZone::onAttach() { windZones().push_back(this); }

void SpringWindZone::onDetach() {
  std::vector<const SpringWindZone*>& zones = windZones();
  zones.erase(std::remove(zones.begin(), zones.end(), this), zones.end());
}

void registerSpringBoneComponents(ComponentRegistry& registry) {
  registry.add<SpringBoneChains>("SpringBoneChains");
  registry.add<SpringWindZone>("SpringWindZone");
}

}  // namespace eng
