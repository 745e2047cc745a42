#pragma once
// SoundController: a pool of audio channels for one-shot sounds and two
// music channels that cross-fade. One controller is live at a time
// (`instance`); a second one removes its own object at the end of the frame
// and leaves the first in charge. The live one is kept through scene loads. At its first step the live one makes
// `_audioChannels` children "AudioChannel <i>" and two looping "MusicChannel
// <i>" at volume 0 (linear roll-off with `_linearRollOff`).
//
// Play takes the channels in turn, so with every channel busy the next sound
// cuts off the oldest one. Volumes are _masterVol x volume x _soundVol (sounds)
// or x _musicVol (music). A music fade moves both music channels by 0.0025
// every 0.01 s (engine seconds) until the new one reaches its volume and the
// old one is silent and stopped.
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/data/fields.h"
#include "engine/math/vector.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace eng {
class AudioSource;
}

namespace game {

class SoundController : public eng::Behaviour {
 public:
  static constexpr float kFadeStep = 0.0025f;
  static constexpr float kFadeInterval = 0.01f;  // seconds

  static inline eng::Ref<SoundController> instance;

  std::vector<std::string> _audioClips;  // clip names
  int _audioChannels = 10;
  float _masterVol = 0.5f;
  float _soundVol = 1;
  float _musicVol = 1;
  bool _linearRollOff = false;
  std::vector<eng::Ref<eng::AudioSource>> channels;
  int channel = -1;  // the last channel used
  std::vector<eng::Ref<eng::AudioSource>> _musicChannels;
  int _musicChannel = 0;
  float _currentMusicVol = 0;
  float _fadeTo = 0;

  void fields(eng::FieldVisitor& v) override;
  void onCreate() override;
  void onDestroy() override;
  void onQuit() override;

  void Play(const eng::AudioClipHandle& clip, float volume, float pitch, const eng::Vector3& position);
  void Play(const eng::AudioClipHandle& clip, float volume, float pitch);
  void Play(int audioClipIndex, float volume, float pitch);
  void PlayMusic(const eng::AudioClipHandle& clip, float volume, float pitch, bool fade);
  void StopMusic(bool fade);
  void UpdateMusicVolume();
  void StopAll();

 private:
  eng::AudioSource* nextChannel();
  // Plays on the next channel, moved to `position` when one is given.
  eng::AudioSource* playNext(const eng::AudioClipHandle& clip, float volume, float pitch, const eng::Vector3* position);
  eng::Routine fadeMusic(int from, int to);
  eng::Routine fade_;
};

}  // namespace game
