/*
 * Decoding runs in two passes over the same bytes. checkPages first walks the Ogg container
 * without decoding any audio and yields the declared length; stb_vorbis then decodes 16-bit blocks
 * that are converted to floats in a local vector. The declared length sizes that vector and is
 * compared with what really came out. The clip is assigned only after the last check, which is
 * what keeps it unchanged on failure.
 */
#include "engine/audio/vorbis_decoder.h"

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include <array>
#include <cstdint>
#include <limits>
#include <memory>

namespace eng {
namespace {

// The Ogg page checksum: CRC-32 with polynomial 0x04C11DB7, not reflected, starting at 0.
std::uint32_t oggCrc(std::uint32_t crc, const std::uint8_t* data, std::size_t size) {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
      std::uint32_t r = i << 24;
      for (int bit = 0; bit < 8; ++bit) r = (r & 0x80000000u) ? (r << 1) ^ 0x04C11DB7u : r << 1;
      t[i] = r;
    }
    return t;
  }();
  // The running value goes in and comes out, so a checksum can be continued over separate pieces
  // of memory.
  for (std::size_t i = 0; i < size; ++i) crc = (crc << 8) ^ table[((crc >> 24) ^ data[i]) & 0xFF];
  return crc;
}

std::uint32_t readLe32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// Walks the Ogg pages; on success `frames` is the stream's declared length in sample frames.
bool checkPages(const Bytes& bytes, std::uint64_t& frames, std::string& error) {
  constexpr std::size_t kHeader = 27;
  constexpr std::uint8_t kEndOfStream = 0x04;
  std::size_t at = 0;
  std::uint32_t serial = 0;
  bool ended = false;
  while (at < bytes.size()) {
    if (ended) {
      error = "data after the end of the stream";
      return false;
    }
    const std::uint8_t* page = bytes.data() + at;
    const std::size_t left = bytes.size() - at;
    if (left < kHeader || page[0] != 'O' || page[1] != 'g' || page[2] != 'g' || page[3] != 'S' || page[4] != 0) {
      error = left < kHeader ? "truncated page" : "not an Ogg page";
      return false;
    }
    // Byte 26 holds the number of segment sizes that follow the fixed header, and their sum is the
    // body length. Sizes 255 and 10 give 27 + 2 + 265 = 294 bytes. The sizes are read only once
    // they are known to lie inside the file.
    const std::size_t segments = page[26];
    if (left < kHeader + segments) {
      error = "truncated page";
      return false;
    }
    std::size_t size = kHeader + segments;
    for (std::size_t s = 0; s < segments; ++s) size += page[kHeader + s];
    if (left < size) {
      error = "truncated page";
      return false;
    }
    // The checksum covers the whole page with its own field read as zeros.
    static constexpr std::uint8_t kZeros[4] = {0, 0, 0, 0};
    // Three chained pieces: the 22 bytes before the checksum field, four zeros in its place, and
    // the rest from byte 26.
    const std::uint32_t crc = oggCrc(oggCrc(oggCrc(0, page, 22), kZeros, 4), page + 26, size - 26);
    if (crc != readLe32(page + 22)) {
      error = "page checksum mismatch";
      return false;
    }
    const std::uint32_t pageSerial = readLe32(page + 14);
    if (at == 0) serial = pageSerial;
    if (pageSerial != serial) {
      error = "more than one stream";
      return false;
    }
    std::uint64_t granule = 0;
    for (int b = 7; b >= 0; --b) granule = granule << 8 | page[6 + b];
    // All ones means that no packet ends on this page, so the earlier position stands. The last
    // real position becomes the declared length.
    if (granule != std::numeric_limits<std::uint64_t>::max()) frames = granule;
    ended = (page[5] & kEndOfStream) != 0;
    at += size;
  }
  if (!ended) {
    error = bytes.empty() ? "empty file" : "truncated: the stream has no end";
    return false;
  }
  return true;
}

struct VorbisCloser {
  void operator()(stb_vorbis* v) const { stb_vorbis_close(v); }
};

}  // namespace

bool decodeOggVorbis(const Bytes& bytes, AudioClip& clip, std::string& error) {
  std::uint64_t declared = 0;
  if (!checkPages(bytes, declared, error)) return false;
  // stb_vorbis takes the length as an int, so a larger size would not survive the cast below.
  if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
    error = "file too large";
    return false;
  }
  int code = 0;
  std::unique_ptr<stb_vorbis, VorbisCloser> vorbis(
      stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &code, nullptr));
  if (!vorbis) {
    error = "not a Vorbis stream (decoder error " + std::to_string(code) + ")";
    return false;
  }
  const stb_vorbis_info info = stb_vorbis_get_info(vorbis.get());
  if (info.channels <= 0 || info.sample_rate == 0 || info.sample_rate > 384000) {
    error = "unsupported stream layout";
    return false;
  }
  // Mono stays mono; any higher count asks the decoder for two channels.
  const int channels = info.channels >= 2 ? 2 : 1;
  std::vector<float> samples;
  samples.reserve(static_cast<std::size_t>(declared) * static_cast<std::size_t>(channels));
  std::vector<short> block(4096 * static_cast<std::size_t>(channels));
  for (;;) {
    // The decoder is given the block's size in shorts but returns sample frames per channel, hence
    // the multiplication by channels below. A stereo block of 8192 shorts holds up to 4096 frames.
    const int got = stb_vorbis_get_samples_short_interleaved(vorbis.get(), channels, block.data(),
                                                             static_cast<int>(block.size()));
    if (got <= 0) break;
    // Dividing by 32768 maps -32768 to exactly -1 and keeps 32767 just under 1.
    for (std::size_t i = 0; i < static_cast<std::size_t>(got) * static_cast<std::size_t>(channels); ++i)
      samples.push_back(static_cast<float>(block[i]) / 32768.0f);
  }
  const std::size_t frames = samples.size() / static_cast<std::size_t>(channels);
  // A stream of zero frames is refused even when it declares zero, so a successful decode always
  // has samples.
  if (frames != declared || frames == 0) {
    error = "decoded " + std::to_string(frames) + " of " + std::to_string(declared) + " sample frames";
    return false;
  }
  clip.frequency = static_cast<int>(info.sample_rate);
  clip.channels = channels;
  clip.samples = std::move(samples);
  // The division is done in double and narrowed afterwards: 88200 frames at 44100 Hz give 2
  // seconds.
  clip.length = static_cast<float>(static_cast<double>(frames) / clip.frequency);
  return true;
}

}  // namespace eng
