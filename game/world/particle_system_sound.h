#pragma once
// ParticleSystemSound: the sounds of a firework's particle system on the same
// object, played through the live SoundController at each particle's place:
// a launch clip for a particle born this frame, a burst clip for one dying
// this frame, then _crackleMultiplier crackles _crackleDelay + 0.1 k seconds
// after the burst (engine seconds). Volumes and pitches are drawn uniformly
// from their ranges; an empty clip list stays silent.
#include <string>
#include <vector>

#include "engine/data/fields.h"
#include "engine/math/vector.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"

namespace game {

class ParticleSystemSound : public eng::Behaviour {
 public:
  std::vector<std::string> _shootSound;
  float _shootPitchMax = 1.25f, _shootPitchMin = 0.75f, _shootVolumeMax = 0.75f, _shootVolumeMin = 0.25f;
  std::vector<std::string> _explosionSound;
  float _explosionPitchMax = 1.25f, _explosionPitchMin = 0.75f, _explosionVolumeMax = 0.75f,
        _explosionVolumeMin = 0.25f;
  std::vector<std::string> _crackleSound;
  float _crackleDelay = 0.25f;
  int _crackleMultiplier = 3;
  float _cracklePitchMax = 1.25f, _cracklePitchMin = 0.75f, _crackleVolumeMax = 0.75f, _crackleVolumeMin = 0.25f;

  void fields(eng::FieldVisitor& v) override;
  void onLateFrame() override;

 private:
  eng::Routine crackle(float delay, eng::Vector3 position);
};

}  // namespace game
