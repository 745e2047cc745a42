#pragma once
// AudioSource: plays clips from its object's position.
//
// play() starts the source's clip from the beginning (restarting it when it
// already plays); playOneShot(clip, volumeScale) plays a clip once on top,
// any number at a time, without touching the source's own clip; stop() ends
// both. The audio service advances every source once per frame by the
// unscaled frame time times pitch (pitch below 0 counts as 0). A clip that
// reaches its end stops, or wraps to the start when `loop` is set for the
// source's own clip; a clip of length 0 ends at once, so isPlaying() is false
// right after playing it. isPlaying() is true while the own clip or any
// one-shot plays; time() is the own clip's position in seconds.
//
// Volume and pan: volume (0..1) times the one-shot's volumeScale;
// spatialBlend 0 plays flat, 1 fully positioned: quieter with distance from
// the AudioListener (minDistance / distance beyond minDistance, or falling
// linearly to 0 at maxDistance with linearRolloff) and panned to its side.
// Headless (no device) everything is silent but timed the same.
//
// playOnAwake plays the clip whenever the source is enabled on an active
// object; disabling or deactivating it stops it. In data the clip is a name
// ("clip": "se22").
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/scene/component.h"
#include "engine/scene/component_list.h"

namespace eng {

class Scene;

class AudioSource : public Behaviour {
 public:
  float volume = 1;
  float pitch = 1;
  bool loop = false;
  bool playOnAwake = true;
  float spatialBlend = 0;
  float minDistance = 1;
  float maxDistance = 500;
  bool linearRolloff = false;

  // Changing the clip stops the source's own clip (one-shots play on).
  const AudioClipHandle& clip() const { return clip_; }
  void setClip(AudioClipHandle clip);
  void setClip(std::string_view name) { setClip(findAudioClip(name)); }

  void play();
  void playOneShot(AudioClipHandle clip, float volumeScale = 1);
  void playOneShot(std::string_view clipName, float volumeScale = 1) { playOneShot(findAudioClip(clipName), volumeScale); }
  void stop();
  bool isPlaying() const { return ownPlaying_ || !oneShots_.empty(); }
  float time() const { return static_cast<float>(ownPosition_); }
  // Moves the own clip's position (clamped to the clip).
  void setTime(float seconds);

  // A clip being played and its position in seconds.
  struct Voice {
    AudioClipHandle clip;
    double position;
    float volumeScale;
    bool loop;
  };
  // What plays now: the own clip first (when it plays), then the one-shots.
  std::vector<Voice> voices() const;
  // The audio service's step (header comment).
  void advance(float seconds);

  // Sources of the scene, in the order they were attached.
  static std::vector<AudioSource*> allSources(const Scene& scene);

  void fields(FieldVisitor& v) override;
  void onEnable() override;
  void onDisable() override;
  void onAttach() override;
  void onDetach() override;

 private:
  AudioClipHandle clip_;
  bool ownPlaying_ = false;
  double ownPosition_ = 0;
  std::vector<Voice> oneShots_;
  std::size_t listSlot_ = ComponentListBase::kNotListed;
};

}  // namespace eng
