/*
 * Runs a particle emitter on the CPU. Each simulate call ages and moves the living particles,
 * resolves collisions, removes the dead and then emits new ones through spawn, so a new particle
 * first moves on the following step. Playing and paused are separate flags: pausing freezes
 * everything, while stopping only ends emission. Collision hooks run in the middle of simulate,
 * and the code after them relies on state they may have changed.
 */
#include "engine/render/particle_system.h"

#include "engine/app/engine.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/object.h"

#include <algorithm>
#include <cmath>

#include "engine/math/mathx.h"
#include "engine/scene/object.h"

namespace eng {

// Sees only the default seed; fields seeds the generator again once data is loaded.
ParticleSystem::ParticleSystem() : random_(static_cast<std::uint32_t>(randomSeed)) {}

void ParticleSystem::play() {
  // Resuming in mid-cycle keeps the time and the emission carry. If emission had already ended,
  // the call falls through and begins a new cycle.
  if (paused_) {
    paused_ = false;
    if (playing_) return;
  }
  if (playing_) return;
  playing_ = true;
  time_ = 0;
  emitCarry_ = 0;
}

void ParticleSystem::stop() {
  playing_ = false;
  // Without this, particles left over from a paused system would stay frozen, as simulate returns
  // early while paused.
  paused_ = false;
}

void ParticleSystem::pause() {
  if (playing_ || !particles_.empty()) paused_ = true;
}

void ParticleSystem::emit(int count) {
  for (int i = 0; i < count; ++i) spawn();
}

void ParticleSystem::spawn() {
  // Particles over the limit are dropped, not queued: simulate has already taken them off the
  // carry.
  if (static_cast<int>(particles_.size()) >= maxParticles) return;
  const Vector3 half = emitBoxSize * 0.5f;
  Vector3 position{random_.range(-half.x, half.x), random_.range(-half.y, half.y), random_.range(-half.z, half.z)};
  // Uniform over the spherical cap: cosine of the polar angle uniform in [cos(cone), 1].
  const float cosMax = std::cos(clamp(coneAngle, 0.0f, 180.0f) * kDeg2Rad);
  // The cone's axis is +z in the object's frame. An angle of 90 draws from 0 to 1, a half sphere;
  // 180 draws from -1 to 1, the full sphere.
  const float cosTheta = random_.range(cosMax, 1.0f);
  const float sinTheta = std::sqrt(std::fmax(0.0f, 1.0f - cosTheta * cosTheta));
  const float phi = random_.range(0.0f, 2.0f * kPi);
  Vector3 velocity = Vector3{sinTheta * std::cos(phi), sinTheta * std::sin(phi), cosTheta} * startSpeed;
  if (worldSpace) {
    position = transform().transformPoint(position);
    velocity = transform().transformDirection(velocity);
  }
  particles_.push_back({position, velocity, startLifetime, startLifetime, startSize, startColor});
}

void ParticleSystem::simulate(float dt) {
  if (paused_ || dt <= 0) return;
  // Gravity pulls down in the world; for local particles that is down in the object's frame.
  Vector3 gravity = Vector3::down() * (kGravity * gravityModifier);
  if (!worldSpace) gravity = transform().inverseTransformDirection(gravity);
  if (collision) {
    // Both ends of a segment are in world space and use the object's current transform, so for
    // local particles the object's own motion is not part of the tested path.
    moveStarts_.clear();
    for (const Particle& p : particles_) moveStarts_.push_back(worldSpace ? p.position : transform().transformPoint(p.position));
  }
  for (Particle& p : particles_) {
    p.remainingLifetime -= dt;
    // Velocity changes before position. From rest with a modifier of 1 and a dt of 0.1, the speed
    // becomes 0.981 and the particle falls 0.0981 in that same step.
    p.velocity += gravity * dt;
    p.position += p.velocity * dt;
  }
  // Must precede the erase: collide pairs particles with their starts by index, and marks hits by
  // zeroing the lifetime that the erase tests.
  if (collision) collide(moveStarts_);
  particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                  [](const Particle& p) { return p.remainingLifetime <= 0; }),
                   particles_.end());
  // Tested after the hooks, so one that calls stop also prevents this step's emission.
  if (!playing_) return;
  double emitting = dt;
  time_ += dt;
  if (time_ >= duration) {
    if (loop && duration > 0) {
      time_ = std::fmod(time_, static_cast<double>(duration));
    } else {
      // Only the part of the step inside the duration emits. With a duration of 5, a time of 4.9
      // and a dt of 0.3, time reaches 5.2 and 0.1 seconds count.
      emitting = std::fmax(0.0, dt - (time_ - duration));
      time_ = duration;
      playing_ = false;
    }
  }
  // The allowance keeps a rate times a duration from losing its last particle
  // to the rounding of frame times.
  emitCarry_ += static_cast<double>(emissionRate) * emitting;
  // A rate of 10 over 0.25 seconds gives 2.5: two particles now, and 0.5 carried over.
  const int count = static_cast<int>(std::floor(emitCarry_ + 1e-4));
  emitCarry_ -= count;
  // The allowance can round up, as when 2.99995 counts as 3, which leaves a tiny negative carry.
  if (emitCarry_ < 0) emitCarry_ = 0;
  emit(count);
}

void ParticleSystem::collide(const std::vector<Vector3>& before) {
  PhysicsWorld* physics = Engine::exists() ? Engine::current().service<PhysicsWorld>() : nullptr;
  if (!physics) return;
  hits_.clear();
  for (std::size_t i = 0; i < particles_.size() && i < before.size(); ++i) {
    Particle& p = particles_[i];
    // A particle that aged out in this step no longer collides.
    if (p.remainingLifetime <= 0) continue;
    const Vector3 to = worldSpace ? p.position : transform().transformPoint(p.position);
    if (auto hit = physics->linecast(before[i], to, static_cast<std::uint32_t>(collisionMask), TriggerInteraction::Ignore)) {
      p.remainingLifetime = 0;
      hits_.push_back(hit->object);
    }
  }
  if (hits_.empty()) return;
  // The hooks run after the step's bookkeeping, on copies of the lists, since
  // a hook may stop, clear or destroy this system or add components.
  listeners_.clear();
  for (const auto& c : gameObject().components())
    if (Behaviour* b = c->asBehaviour()) listeners_.emplace_back(b);
  hitsCopy_ = hits_;
  // References are resolved again for each hit, so a listener that an earlier hook destroyed or
  // disabled is skipped.
  for (const ObjectRef& other : hitsCopy_)
    for (const Ref<Behaviour>& listener : listeners_)
      if (Behaviour* b = listener.get(); b && b->isActiveAndEnabled())
        if (SceneObject* o = other.get()) b->onParticleCollision(*o);
}

Bounds ParticleSystem::worldBounds() const {
  if (particles_.empty()) return {};
  const Matrix4x4 m = transform().localToWorldMatrix();
  float radius = 0;
  Bounds b;
  bool first = true;
  for (const Particle& p : particles_) {
    const Vector3 w = worldSpace ? p.position : m.multiplyPoint3x4(p.position);
    if (first) {
      b = {w, Vector3::zero()};
      first = false;
    } else {
      b.encapsulate(w);
    }
    radius = std::fmax(radius, p.size * 0.5f);
  }
  // Extents are half sizes, so this widens the box on every side by half the largest particle's
  // size.
  b.extents += Vector3::one() * radius;
  return b;
}

void ParticleSystem::fields(FieldVisitor& v) {
  Renderer::fields(v);
  v("duration", duration);
  v("loop", loop);
  v("playOnAwake", playOnAwake);
  v("startLifetime", startLifetime);
  v("startSpeed", startSpeed);
  v("startSize", startSize);
  v("startColor", startColor);
  v("emissionRate", emissionRate);
  v("gravityModifier", gravityModifier);
  v("maxParticles", maxParticles);
  v("worldSpace", worldSpace);
  v("coneAngle", coneAngle);
  v("emitBoxSize", emitBoxSize);
  v("randomSeed", randomSeed);
  v("collision", collision);
  v("collisionMask", collisionMask);
  if (v.loading()) random_.setSeed(static_cast<std::uint32_t>(randomSeed));
}

void ParticleSystem::onObjectActiveChanged(bool active) {
  if (active) {
    // Deactivation stopped the system, so this starts a new cycle at time 0. The random sequence
    // continues rather than restarting.
    if (playOnAwake) play();
  } else {
    stop();
    clear();
  }
}

}  // namespace eng
