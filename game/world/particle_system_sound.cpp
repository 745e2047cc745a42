/*
 * Derives sounds from particle lifetimes by scanning the live particles every late frame, without
 * remembering which have sounded. Comparing the remaining lifetime with the frame's length marks
 * births and deaths; playRandom then draws a clip, volume and pitch, and each burst starts crackle
 * routines that call it again later.
 */
#include "game/world/particle_system_sound.h"

#include "engine/app/engine.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/random.h"
#include "engine/render/particle_system.h"
#include "engine/scene/object.h"
#include "game/world/sound_controller.h"

namespace game {

namespace {

// Sounds draw from a generator of their own, so that how many sparks a
// firework makes never shifts the game's own random draws.
eng::Random& soundRandom() {
  // Shared by all fireworks, and its fixed seed repeats the same sequence in every run.
  static eng::Random random(7);
  return random;
}

void playRandom(const std::vector<std::string>& clips, float volumeMin, float volumeMax, float pitchMin,
                float pitchMax, const eng::Vector3& at) {
  SoundController* sounds = SoundController::instance.get();
  // Leaves before any draw, so a silent call does not advance the generator.
  if (!sounds || clips.empty()) return;
  eng::Random& random = soundRandom();
  const std::string& clip = clips[random.index(clips.size())];
  const float volume = random.range(volumeMin, volumeMax);
  const float pitch = random.range(pitchMin, pitchMax);
  sounds->Play(eng::findAudioClip(clip), volume, pitch, at);
}

}  // namespace

void ParticleSystemSound::fields(eng::FieldVisitor& v) {
  v("_shootSound", _shootSound);
  v("_shootPitchMax", _shootPitchMax);
  v("_shootPitchMin", _shootPitchMin);
  v("_shootVolumeMax", _shootVolumeMax);
  v("_shootVolumeMin", _shootVolumeMin);
  v("_explosionSound", _explosionSound);
  v("_explosionPitchMax", _explosionPitchMax);
  v("_explosionPitchMin", _explosionPitchMin);
  v("_explosionVolumeMax", _explosionVolumeMax);
  v("_explosionVolumeMin", _explosionVolumeMin);
  v("_crackleSound", _crackleSound);
  v("_crackleDelay", _crackleDelay);
  v("_crackleMultiplier", _crackleMultiplier);
  v("_cracklePitchMax", _cracklePitchMax);
  v("_cracklePitchMin", _cracklePitchMin);
  v("_crackleVolumeMax", _crackleVolumeMax);
  v("_crackleVolumeMin", _crackleVolumeMin);
}

void ParticleSystemSound::onLateFrame() {
  auto* system = gameObject().getComponent<eng::ParticleSystem>();
  if (!system || system->particleCount() == 0) return;
  const float dt = eng::engineTime().deltaTime;
  for (const eng::Particle& p : system->particles()) {
    // Without worldSpace the particle positions are relative to this object and must be converted
    // before the sound is placed.
    const eng::Vector3 at = system->worldSpace ? p.position : transform().transformPoint(p.position);
    // With a lifetime of 2 s and dt of 0.02 s, a particle with 1.99 s left sounds now; a frame
    // later it has 1.97 s and is below the 1.98 s limit.
    if (!_shootSound.empty() && p.remainingLifetime >= p.startLifetime - dt)
      playRandom(_shootSound, _shootVolumeMin, _shootVolumeMax, _shootPitchMin, _shootPitchMax, at);
    // Less than one frame left means the particle should be gone by the next scan, so this is the
    // last chance to use its place.
    if (!_explosionSound.empty() && p.remainingLifetime < dt) {
      playRandom(_explosionSound, _explosionVolumeMin, _explosionVolumeMax, _explosionPitchMin, _explosionPitchMax, at);
      // The default values give three crackles, 0.25, 0.35 and 0.45 s after the burst.
      if (!_crackleSound.empty())
        for (int k = 0; k < _crackleMultiplier; ++k)
          startRoutine(crackle(_crackleDelay + 0.1f * static_cast<float>(k), at).named("crackle"));
    }
  }
}

// The position is taken by value because the particle may no longer exist when the wait ends.
eng::Routine ParticleSystemSound::crackle(float delay, eng::Vector3 position) {
  co_await eng::seconds(delay);
  playRandom(_crackleSound, _crackleVolumeMin, _crackleVolumeMax, _cracklePitchMin, _cracklePitchMax, position);
}

}  // namespace game
