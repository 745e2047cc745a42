/*
 * Keeps track of what a source plays and how far each clip has got, without producing any sound
 * itself. The source's own clip has one position, while one-shots are separate voices in a list.
 * advance() moves them all on, and voices() hands out a snapshot.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/data/fields.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"

namespace eng {
void AudioSource::setClip(AudioClipHandle clip) {
  // Setting the clip already held changes nothing, so it plays on undisturbed.
  if (clip == clip_) return;
  clip_ = std::move(clip);
  ownPlaying_ = false;
  ownPosition_ = 0;
}

void AudioSource::play() {
  ownPosition_ = 0;
  ownPlaying_ = clip_ && clip_->length > 0;
}

void AudioSource::playOneShot(AudioClipHandle clip, float volumeScale) {
  if (!clip || clip->length <= 0) return;
  oneShots_.push_back({std::move(clip), 0.0, volumeScale, false});
}

void AudioSource::stop() {
  ownPlaying_ = false;
  ownPosition_ = 0;
  oneShots_.clear();
}

void AudioSource::setTime(float seconds) {
  // Without a clip the length is 0, which pins the position to 0.
  const double length = clip_ ? clip_->length : 0.0;
  ownPosition_ = std::clamp(static_cast<double>(seconds), 0.0, length);
}

std::vector<AudioSource::Voice> AudioSource::voices() const {
  std::vector<Voice> out;
  if (ownPlaying_) out.push_back({clip_, ownPosition_, 1.0f, loop});
  out.insert(out.end(), oneShots_.begin(), oneShots_.end());
  return out;
}

void AudioSource::advance(float seconds) {
  // One step serves the own clip and the one-shots, so pitch affects both; a negative pitch
  // freezes them in place.
  const double step = static_cast<double>(seconds) * std::max(pitch, 0.0f);
  if (ownPlaying_) {
    const double length = clip_ ? clip_->length : 0.0;
    ownPosition_ += step;
    if (ownPosition_ >= length) {
      if (loop && length > 0) {
        // Keeps the overshoot: in a 2 s clip, position 1.9 plus a step of 0.5 wraps to 0.4.
        ownPosition_ = std::fmod(ownPosition_, length);
      } else {
        ownPlaying_ = false;
        ownPosition_ = 0;
      }
    }
  }
  for (Voice& v : oneShots_) v.position += step;
  oneShots_.erase(std::remove_if(oneShots_.begin(), oneShots_.end(),
                                 [](const Voice& v) { return v.position >= v.clip->length; }),
                  oneShots_.end());
}

std::vector<AudioSource*> AudioSource::allSources(const Scene& scene) {
  std::vector<AudioSource*> out;
  scene.componentList<AudioSource>().forEach([&](AudioSource& s) { out.push_back(&s); });
  return out;
}

void AudioSource::fields(FieldVisitor& v) {
  std::string name = clip_ ? clip_->name : std::string();
  v("clip", name);
  // When loading, the visitor may have changed name; the clip is looked up only if it differs from
  // the current one.
  if (v.loading() && (!clip_ || clip_->name != name)) setClip(name);
  v("volume", volume);
  v("pitch", pitch);
  v("loop", loop);
  v("playOnAwake", playOnAwake);
  v("spatialBlend", spatialBlend);
  v("minDistance", minDistance);
  v("maxDistance", maxDistance);
  v("linearRolloff", linearRolloff);
}

void AudioSource::onEnable() {
  if (playOnAwake && clip_) play();
}

void AudioSource::onDisable() { stop(); }

void AudioSource::onAttach() { gameObject().scene().componentList<AudioSource>().add(this, listSlot_); }
void AudioSource::onDetach() { gameObject().scene().componentList<AudioSource>().remove(listSlot_); }

}  // namespace eng
