#pragma once
// ParticleSystem: a simple CPU particle emitter (rain, smoke, hearts,
// fireworks) whose particles the window draws as points or quads.
//
// Simulation: the render service calls simulate(dt) once per frame with the
// scaled frame time, before visibility. Each step first ages every particle
// (dying when its remaining lifetime reaches 0) and moves it (velocity, plus
// gravity 9.81 m/s^2 down times gravityModifier), then, while playing, emits
// emissionRate particles per second (fractions carry over to later steps) up
// to maxParticles alive. A new particle starts at a random point of the box
// emitBoxSize (metres, centred on the object) with startSpeed m/s in a random
// direction within coneAngle degrees of the object's forward axis, and
// startLifetime seconds, startSize metres and startColor. Particles live in
// the object's local frame, or in world space when worldSpace is set (they
// then stay behind when the object moves). Random draws come from the
// system's own generator seeded by randomSeed, so runs repeat exactly.
//
// Playback: play() starts (or resumes after pause()); a looping system
// emits until stop(), a non-looping one for `duration` seconds. stop() ends
// emission and lets living particles finish; clear() removes them; emit(n)
// adds n particles at once, playing or not. isPlaying() is true from play
// until stop or the end of a non-looping duration, false while paused;
// isAlive() is true while playing or while any particle lives. playOnAwake
// plays whenever the object becomes active; deactivation stops and clears.
//
// Collisions: with `collision` set, each step tests every live particle's
// move of that step as a segment against the colliders of the layers in
// `collisionMask` (triggers left out). A particle that hits dies, and the
// behaviours on the system's object hear onParticleCollision(other) with the
// collider's object, once per hit, after the step (so they may stop or clear
// the system). Cost: one segment cast per live particle per step (a few
// microseconds each against the school), so keep it to systems of a few
// hundred particles; without a physics service nothing collides.
#include <cstdint>
#include <vector>

#include "engine/core/random.h"
#include "engine/math/color.h"
#include "engine/render/renderer.h"

namespace eng {

struct Particle {
  Vector3 position;  // local or world (see worldSpace)
  Vector3 velocity;  // m/s in the same frame
  float remainingLifetime;
  float startLifetime;
  float size;
  Color color;
};

class ParticleSystem : public Renderer {
 public:
  static constexpr float kGravity = 9.81f;

  float duration = 5;
  bool loop = true;
  bool playOnAwake = true;
  float startLifetime = 5;
  float startSpeed = 5;
  float startSize = 1;
  Color startColor = Color::white();
  float emissionRate = 10;
  float gravityModifier = 0;
  int maxParticles = 1000;
  bool worldSpace = false;
  float coneAngle = 25;
  Vector3 emitBoxSize{0, 0, 0};
  int randomSeed = 1;
  bool collision = false;
  int collisionMask = -1;  // layer bits (-1: every layer)

  ParticleSystem();

  void play();
  void stop();
  void pause();
  void clear() { particles_.clear(); }
  void emit(int count);

  bool isPlaying() const { return playing_ && !paused_; }
  bool isPaused() const { return paused_; }
  bool isAlive() const { return playing_ || !particles_.empty(); }
  // Seconds into the current cycle (wraps at duration when looping).
  float time() const { return static_cast<float>(time_); }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& particles() const { return particles_; }

  void simulate(float dt);

  Bounds worldBounds() const override;
  bool hasContent() const override { return !particles_.empty(); }
  void fields(FieldVisitor& v) override;
  void onObjectActiveChanged(bool active) override;

 private:
  void spawn();
  void collide(const std::vector<Vector3>& before);

  std::vector<Particle> particles_;
  Random random_;
  bool playing_ = false;
  bool paused_ = false;
  double time_ = 0;
  double emitCarry_ = 0;
  std::vector<Vector3> moveStarts_;   // world positions before this step (collisions)
  std::vector<ObjectRef> hits_;       // objects hit this step
  std::vector<ObjectRef> hitsCopy_;
  std::vector<Ref<Behaviour>> listeners_;
};

}  // namespace eng
