/*
 * Once per frame, endFrame gathers the playing sources, mixes their voices into one stereo block
 * for the SDL queue, and then advances the sources. The mix must come first, because mixVoice
 * reads each voice's position as the start of the stretch it adds, and the advance comes after it.
 * Without a device only the advance runs. For each source, gainsFor turns volume, distance and
 * direction into a left and a right factor shared by all its voices.
 */
#include "engine/audio/audio_system.h"

#include <SDL.h>
#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/app/engine.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/math/mathx.h"
#include "engine/scene/object.h"

namespace eng {
namespace {

struct Gains {
  float left;
  float right;
};

float distanceFactor(const AudioSource& s, float distance) {
  // The floor keeps the divisor and the inverse result above zero, and maxD is never below minD,
  // so the clamp range is valid.
  const float minD = std::fmax(s.minDistance, 1e-3f);
  const float maxD = std::fmax(s.maxDistance, minD);
  // Linear with minD 2 and maxD 10: distance 4 gives 1 - 2/8 = 0.75, and 10 or more is silent. The
  // inverse law gives 2/4 = 0.5 there and levels off at 0.2. Equal limits become a hard step,
  // which avoids dividing by zero.
  if (s.linearRolloff) return maxD > minD ? clamp01(1.0f - (distance - minD) / (maxD - minD)) : (distance <= minD ? 1.0f : 0.0f);
  return minD / clamp(distance, minD, maxD);
}

Gains gainsFor(const AudioSource& s, const AudioListener* listener) {
  const float blend = clamp01(s.spatialBlend);
  float attenuation = 1, pan = 0;
  if (listener && blend > 0) {
    const Vector3 offset = s.transform().position() - listener->transform().position();
    attenuation = distanceFactor(s, offset.magnitude());
    pan = clamp(Vector3::dot(offset.normalized(), listener->transform().right()), -1.0f, 1.0f);
  }
  const float gain = clamp01(s.volume) * ((1 - blend) + blend * attenuation);
  const float p = pan * blend;
  // Panning only lowers the far side. Volume 0.8, blend 0.5 and attenuation 0.5 give gain 0.6; a
  // source fully to the right has p = 0.5, so left is 0.3 and right stays 0.6.
  return {gain * (1 - std::fmax(p, 0.0f)), gain * (1 + std::fmin(p, 0.0f))};
}

// Adds a voice's stretch of `frames` output frames into `out` (stereo).
void mixVoice(const AudioSource::Voice& v, float pitch, Gains g, float* out, int frames) {
  const AudioClip& clip = *v.clip;
  const std::size_t count = clip.frameCount();
  if (count == 0) return;
  // Clip frames per output frame: a 44100 Hz clip at pitch 1 steps by 0.91875. A negative pitch
  // counts as 0 and holds one frame.
  const double step = static_cast<double>(std::max(pitch, 0.0f)) * clip.frequency / AudioSystem::kOutputRate;
  double at = v.position * clip.frequency;
  const float left = g.left * v.volumeScale, right = g.right * v.volumeScale;
  for (int i = 0; i < frames; ++i, at += step) {
    if (at >= static_cast<double>(count)) {
      if (!v.loop) return;
      // The remainder keeps the fractional position across the loop point, even when one step is
      // longer than the clip.
      at = std::fmod(at, static_cast<double>(count));
    }
    const std::size_t i0 = static_cast<std::size_t>(at);
    // The last frame blends into the first when looping, otherwise into itself, so no read passes
    // the end.
    const std::size_t i1 = i0 + 1 < count ? i0 + 1 : (v.loop ? 0 : i0);
    const float t = static_cast<float>(at - static_cast<double>(i0));
    if (clip.channels == 1) {
      const float s = clip.samples[i0] + (clip.samples[i1] - clip.samples[i0]) * t;
      out[2 * i] += s * left;
      out[2 * i + 1] += s * right;
    } else {
      const float* a = &clip.samples[2 * i0];
      const float* b = &clip.samples[2 * i1];
      out[2 * i] += (a[0] + (b[0] - a[0]) * t) * left;
      out[2 * i + 1] += (a[1] + (b[1] - a[1]) * t) * right;
    }
  }
}

extern "C" void ignoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

// ALSA prints its own complaints (eight lines without a sound card) before
// SDL can report the one failure, which the game says in its own line. Its
// error handler is set in the copy of the library SDL loads later: the handle
// stays open, so it is the same copy and keeps the quiet handler.
void quietAlsa() {
  static const bool done = [] {
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!alsa) return false;  // no ALSA, no noise
    using ErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetErrorHandler = int (*)(ErrorHandler);
    if (auto set = reinterpret_cast<SetErrorHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) set(ignoreAlsaError);
    return true;
  }();
  (void)done;
}

}  // namespace

AudioSystem::AudioSystem(Engine& engine, bool openDevice) : engine_(engine) {
  if (!openDevice) return;
  static bool toldNoDevice = false;
  auto noDevice = [](const std::string& why) {
    if (!toldNoDevice) logWarning("audio: no sound output (" + why + "); playing silently");
    toldNoDevice = true;
  };
  quietAlsa();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    noDevice(SDL_GetError());
    return;
  }
  SDL_AudioSpec want{};
  want.freq = kOutputRate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;
  SDL_AudioSpec have{};
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device_ == 0) {
    // The reason is copied out before SDL_QuitSubSystem runs, as that call may change SDL's error
    // text.
    noDevice(SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  SDL_PauseAudioDevice(device_, 0);
}

AudioSystem::~AudioSystem() {
  if (device_ == 0) return;
  SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioSystem::endFrame() {
  const float dt = engine_.time().unscaledDeltaTime;
  std::vector<AudioSource*>& sources = playing_;
  sources.clear();
  engine_.scene().componentList<AudioSource>().forEach([&](AudioSource& s) {
    if (s.isPlaying()) sources.push_back(&s);
  });
  if (device_ != 0) {
    // The fraction of a sample frame is carried over: 801.6 queues 801 now, and the 0.6 counts
    // towards the next frame, so rounding never adds up to drift.
    frameCarry_ += static_cast<double>(dt) * kOutputRate;
    const int frames = static_cast<int>(frameCarry_);
    frameCarry_ -= frames;
    if (frames > 0) mix(sources, frames);
  }
  for (AudioSource* s : sources) s->advance(dt);
  // No source pointer is kept between frames; only the capacity is.
  sources.clear();
}

void AudioSystem::mix(const std::vector<AudioSource*>& sources, int frames) {
  // In bytes: 7200 frames of two 4-byte floats make 57600.
  const Uint32 limit = static_cast<Uint32>(kMaxQueuedSeconds * kOutputRate) * 2 * sizeof(float);
  if (SDL_GetQueuedAudioSize(device_) >= limit) return;
  buffer_.assign(static_cast<std::size_t>(frames) * 2, 0.0f);
  const AudioListener* listener = AudioListener::of(engine_.scene());
  for (const AudioSource* s : sources) {
    const Gains g = gainsFor(*s, listener);
    for (const AudioSource::Voice& v : s->voices()) mixVoice(v, s->pitch, g, buffer_.data(), frames);
  }
  for (float& x : buffer_) x = clamp(x, -1.0f, 1.0f);
  SDL_QueueAudio(device_, buffer_.data(), static_cast<Uint32>(buffer_.size() * sizeof(float)));
}

}  // namespace eng
