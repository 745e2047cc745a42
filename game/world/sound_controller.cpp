/*
 * Plays one-shot sounds on a ring of channels and music on a pair that swap roles. onCreate claims
 * `instance` and builds the sources; the Play overloads meet in playNext, which takes its channel
 * from nextChannel. PlayMusic switches to the other music channel and either sets its volume at
 * once or hands both channels to the fadeMusic routine, with _fadeTo as the target. StopMusic is a
 * switch to a null clip at volume 0.
 */
#include "game/world/sound_controller.h"

#include <algorithm>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/data/fields.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"

namespace game {

void SoundController::fields(eng::FieldVisitor& v) {
  v("_audioClips", _audioClips);
  v("_audioChannels", _audioChannels);
  v("_masterVol", _masterVol);
  v("_soundVol", _soundVol);
  v("_musicVol", _musicVol);
  v("_linearRollOff", _linearRollOff);
}

void SoundController::onCreate() {
  // A duplicate leaves before it touches `instance`, so its own onDestroy finds another controller
  // there and does not clear it.
  if (SoundController* live = instance.get(); live && live != this) {
    gameObject().scene().destroy(&gameObject());
    return;
  }
  instance = this;
  eng::Scene& scene = gameObject().scene();
  scene.keepThroughSceneLoads(gameObject());
  auto make = [&](const std::string& name, bool music) {
    eng::SceneObject* o = scene.createObject(name, &transform());
    auto* source = o->addComponent<eng::AudioSource>();
    source->playOnAwake = false;
    source->linearRolloff = _linearRollOff;
    if (music) {
      source->loop = true;
      source->volume = 0;
    }
    return source;
  };
  for (int i = 0; i < _audioChannels; ++i) channels.emplace_back(make("AudioChannel " + std::to_string(i), false));
  for (int i = 0; i < 2; ++i) _musicChannels.emplace_back(make("MusicChannel " + std::to_string(i), true));
}

void SoundController::onDestroy() {
  if (instance.get() == this) instance = nullptr;
}

void SoundController::onQuit() {
  if (instance.get() == this) instance = nullptr;
}

eng::AudioSource* SoundController::nextChannel() {
  if (channels.empty()) return nullptr;
  // channel starts at -1, so the first sound gets index 0; with ten channels, 9 wraps to 0.
  channel = (channel + 1) % static_cast<int>(channels.size());
  return channels[static_cast<std::size_t>(channel)].get();
}

eng::AudioSource* SoundController::playNext(const eng::AudioClipHandle& clip, float volume, float pitch,
                                            const eng::Vector3* position) {
  eng::AudioSource* source = nextChannel();
  if (!source) return nullptr;
  if (position) source->transform().setPosition(*position);
  source->setClip(clip);
  source->volume = _masterVol * volume * _soundVol;
  source->pitch = pitch;
  source->play();
  return source;
}

void SoundController::Play(const eng::AudioClipHandle& clip, float volume, float pitch, const eng::Vector3& position) {
  playNext(clip, volume, pitch, &position);
}

void SoundController::Play(const eng::AudioClipHandle& clip, float volume, float pitch) {
  playNext(clip, volume, pitch, nullptr);
}

void SoundController::Play(int audioClipIndex, float volume, float pitch) {
  if (audioClipIndex < 0 || audioClipIndex >= static_cast<int>(_audioClips.size())) {
    // An index outside the list plays nothing but still uses up a turn of the ring.
    nextChannel();
    return;
  }
  Play(eng::findAudioClip(_audioClips[static_cast<std::size_t>(audioClipIndex)]), volume, pitch);
}

void SoundController::PlayMusic(const eng::AudioClipHandle& clip, float volume, float pitch, bool fade) {
  if (_musicChannels.size() < 2) return;
  const int from = _musicChannel;
  eng::AudioSource* old = _musicChannels[static_cast<std::size_t>(from)].get();
  if (!fade && old) old->volume = 0;
  _currentMusicVol = volume;
  // Flips between 0 and 1; `from` keeps the channel that is now on its way out.
  _musicChannel = 1 - _musicChannel;
  eng::AudioSource* current = _musicChannels[static_cast<std::size_t>(_musicChannel)].get();
  if (!current) return;
  current->setClip(clip);
  current->pitch = pitch;
  // A null clip is set but not started, which is how StopMusic leaves the new channel quiet.
  if (clip) current->play();
  const float target = _masterVol * volume * _musicVol;
  if (!fade) {
    current->volume = target;
    return;
  }
  _fadeTo = target;
  // Two fades running together would both step the same channels, so the earlier one is stopped
  // first.
  stopRoutine(fade_);
  fade_ = startRoutine(fadeMusic(from, _musicChannel).named("fadeMusic"));
}

// Steps both channels until neither has to move. From silence to a target of 0.5 takes about 200
// steps of 0.0025, some 2 s; min and max keep the last step from passing the target or zero.
eng::Routine SoundController::fadeMusic(int from, int to) {
  for (;;) {
    eng::AudioSource* rising = _musicChannels[static_cast<std::size_t>(to)].get();
    eng::AudioSource* falling = _musicChannels[static_cast<std::size_t>(from)].get();
    bool done = true;
    if (rising && rising->volume < _fadeTo) {
      rising->volume = std::min(_fadeTo, rising->volume + kFadeStep);
      done = false;
    }
    if (falling && falling->volume > 0) {
      falling->volume = std::max(0.0f, falling->volume - kFadeStep);
      if (falling->volume <= 0) falling->stop();
      done = false;
    }
    if (done) co_return;
    co_await eng::seconds(kFadeInterval);
  }
}

void SoundController::StopMusic(bool fade) { PlayMusic(nullptr, 0, 1, fade); }

// Works from the volume last given to PlayMusic, so a change of _masterVol or _musicVol can be
// applied without restarting the clip.
void SoundController::UpdateMusicVolume() {
  for (const auto& ref : _musicChannels)
    if (eng::AudioSource* s = ref.get()) s->volume = _currentMusicVol * _masterVol * _musicVol;
}

void SoundController::StopAll() {
  for (const auto& ref : channels)
    if (eng::AudioSource* s = ref.get()) s->stop();
}

}  // namespace game
