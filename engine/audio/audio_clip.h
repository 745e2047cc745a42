#pragma once
// Audio clips: sounds by name, read once from assets/audio/<name>.wav or,
// when there is no such file, assets/audio/<name>.ogg (Ogg Vorbis), and then
// shared.
//
// A clip holds its length in seconds and its samples as floats in -1..1,
// interleaved by channel (mono or stereo: files with more channels are mixed
// down to stereo), at the file's own sample rate. A missing or unreadable
// file gives a clip of that name with length 0 and no samples, and one log
// line per name; playing it ends at once. The empty name means "no clip"
// (nullptr, no log). Clips are read the same way with or without a sound
// device, so headless runs keep the real lengths.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace eng {

class AudioClip {
 public:
  std::string name;
  int frequency = 0;  // samples per second per channel; 0 without samples
  int channels = 0;   // 1 or 2; 0 without samples
  std::vector<float> samples;
  float length = 0;   // seconds

  std::size_t frameCount() const { return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0; }
};

using AudioClipHandle = std::shared_ptr<const AudioClip>;

class AudioClipLibrary {
 public:
  static AudioClipLibrary& instance();

  // See the header comment. Never null for a non-empty name.
  AudioClipHandle get(std::string_view name);
  // Forgets every clip and every "logged once" note (tests, asset reloads).
  // Sources keep the clips they hold.
  void reset();

 private:
  std::unordered_map<std::string, AudioClipHandle> clips_;
};

// Shorthand for AudioClipLibrary::instance().get(name).
AudioClipHandle findAudioClip(std::string_view name);

}  // namespace eng
