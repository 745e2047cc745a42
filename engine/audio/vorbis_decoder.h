#pragma once
// Ogg Vorbis decoding for audio clips (the music tracks are .ogg).
//
// decodeOggVorbis fills `clip` (frequency, channels, samples, length) from
// the bytes of a whole .ogg file, or returns false with the reason in
// `error` and leaves `clip` untouched. The file is checked before it is
// decoded: every page must be whole with a good checksum and belong to one
// stream, and the last page must close the stream, so a corrupt or cut-off
// file is refused rather than played in part. The decoded sample count must
// match the count the stream declares. Files with more than two channels
// are mixed down to stereo.
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/core/files.h"

namespace eng {

bool decodeOggVorbis(const Bytes& bytes, AudioClip& clip, std::string& error);

}  // namespace eng
