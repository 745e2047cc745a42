/*
 * Finds sounds by name, decodes them to float samples and keeps them for sharing. get() looks in
 * the cache first, then reads the file and passes its bytes to the WAV or Vorbis decoder. Failures
 * are cached like successes, so a bad name costs one file lookup and one warning until reset().
 */
#include "engine/audio/audio_clip.h"

#include <SDL.h>

#include <filesystem>

#include "engine/audio/vorbis_decoder.h"
#include "engine/core/files.h"
#include "engine/core/log.h"

namespace eng {
namespace {

// Decodes WAV bytes into `clip`; false (with the reason) when SDL cannot read them.
bool decodeWav(const Bytes& bytes, AudioClip& clip, std::string& error) {
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  SDL_AudioSpec spec;
  Uint8* buffer = nullptr;
  Uint32 length = 0;
  // The argument 1 makes SDL close rw itself, on failure too, so no path here frees it.
  if (!rw || !SDL_LoadWAV_RW(rw, 1, &spec, &buffer, &length)) {
    error = SDL_GetError();
    return false;
  }
  // A frame is one sample for every channel: 16-bit stereo takes 16 / 8 * 2 = 4 bytes. A trailing
  // partial frame is dropped by the division below.
  const int bytesPerFrame = static_cast<int>(SDL_AUDIO_BITSIZE(spec.format) / 8) * spec.channels;
  if (bytesPerFrame <= 0 || spec.freq <= 0) {
    SDL_FreeWAV(buffer);
    error = "unsupported sample format";
    return false;
  }
  const Uint32 frames = length / static_cast<Uint32>(bytesPerFrame);
  clip.length = static_cast<float>(static_cast<double>(frames) / spec.freq);
  const int outChannels = spec.channels >= 2 ? 2 : 1;
  bool ok = true;
  // A file without frames skips the conversion and still succeeds, with length 0.
  if (frames > 0) {
    // Same rate in and out: the stream only changes the sample format and channel count.
    SDL_AudioStream* stream = SDL_NewAudioStream(spec.format, spec.channels, spec.freq, AUDIO_F32SYS,
                                                 static_cast<Uint8>(outChannels), spec.freq);
    ok = stream && SDL_AudioStreamPut(stream, buffer, static_cast<int>(frames) * bytesPerFrame) == 0 &&
         SDL_AudioStreamFlush(stream) == 0;
    if (ok) {
      // Sized from what the flushed stream reports, then cut to the bytes actually delivered.
      clip.samples.resize(static_cast<std::size_t>(SDL_AudioStreamAvailable(stream)) / sizeof(float));
      const int got = SDL_AudioStreamGet(stream, clip.samples.data(), static_cast<int>(clip.samples.size() * sizeof(float)));
      ok = got >= 0;
      if (ok) clip.samples.resize(static_cast<std::size_t>(got) / sizeof(float));
    }
    // The message is fetched before the frees, since later SDL calls could replace it.
    if (!ok) error = SDL_GetError();
    if (stream) SDL_FreeAudioStream(stream);
  }
  SDL_FreeWAV(buffer);
  if (!ok) return false;
  clip.frequency = spec.freq;
  clip.channels = outChannels;
  return true;
}

}  // namespace

AudioClipLibrary& AudioClipLibrary::instance() {
  static AudioClipLibrary library;
  return library;
}

AudioClipHandle AudioClipLibrary::get(std::string_view name) {
  if (name.empty()) return nullptr;
  const std::string key(name);
  if (auto it = clips_.find(key); it != clips_.end()) return it->second;
  auto clip = std::make_shared<AudioClip>();
  // A .wav of the name wins over an .ogg of the same name.
  std::string resource = "audio/" + key + ".wav";
  auto path = resourcePath(resource);
  bool vorbis = false;
  std::error_code ec;
  // The .ogg is tried only when a path was found but no file is there; a .wav that exists but
  // cannot be decoded does not fall back to it.
  if (path && !std::filesystem::exists(*path, ec)) {
    resource = "audio/" + key + ".ogg";
    path = resourcePath(resource);
    vorbis = true;
  }
  const auto bytes = path ? readFileBytes(*path) : std::nullopt;
  if (!bytes) {
    logWarning("audio clip not found: " + key);
  } else {
    // Decoding into a separate clip keeps half-filled results of a failed read out of the cached
    // one.
    AudioClip read;
    std::string error;
    if (vorbis ? decodeOggVorbis(*bytes, read, error) : decodeWav(*bytes, read, error))
      *clip = std::move(read);
    else
      logWarning(resource + ": unreadable sound (" + error + ")");
  }
  // Set after the move above, which overwrites the name as well.
  clip->name = key;
  clips_[key] = clip;
  return clip;
}

void AudioClipLibrary::reset() { clips_.clear(); }

AudioClipHandle findAudioClip(std::string_view name) { return AudioClipLibrary::instance().get(name); }

}  // namespace eng
