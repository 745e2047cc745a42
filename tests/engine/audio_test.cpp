// Audio without a sound card: clips by name (.wav and Ogg Vorbis),
// time-accurate silent playback, zero-length clips, and a missing output device.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/app/engine.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_components.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/scene/registry.h"
#include "engine/scene/scene.h"

using namespace eng;

namespace {

// A PCM WAV file of silence: `seconds` long at `rate`, 8 or 16 bits.
std::string wavBytes(float seconds, int rate, int channels, int bits) {
  // The fraction is cut off, so a length that is not a whole number of frames loses the last
  // partial one. The two clips SetUp writes come out even: 0.5 s at 8000 is 4000 frames of 1 byte,
  // and 2 s at 22050 is 44100 frames of 4 bytes, 176400 bytes of data.
  const std::uint32_t frames = static_cast<std::uint32_t>(seconds * static_cast<float>(rate));
  const std::uint32_t blockAlign = static_cast<std::uint32_t>(channels * bits / 8);
  const std::uint32_t dataSize = frames * blockAlign;
  std::string out;
  // Shifting the bytes out low end first gives the little-endian order WAV needs, whatever the
  // host's own order.
  auto u32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  };
  auto u16 = [&](std::uint32_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>((v >> 8) & 0xFF));
  };
  out += "RIFF";
  // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8
  // for the data header make 36, plus the samples.
  u32(36 + dataSize);
  out += "WAVEfmt ";
  u32(16);
  u16(1);
  u16(static_cast<std::uint32_t>(channels));
  u32(static_cast<std::uint32_t>(rate));
  u32(static_cast<std::uint32_t>(rate) * blockAlign);
  u16(blockAlign);
  u16(static_cast<std::uint32_t>(bits));
  out += "data";
  u32(dataSize);
  // 8-bit WAV samples are unsigned with their midpoint at 0x80, while 16-bit ones are signed, so
  // silence needs a different fill byte for each.
  out.append(dataSize, bits == 8 ? static_cast<char>(0x80) : '\0');
  return out;
}

class AudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    registerAudioComponents(ComponentRegistry::instance());
    // The library is one instance shared by every test in the process, so clips kept from an
    // earlier test must go before this one looks up the same names.
    AudioClipLibrary::instance().reset();
    previousAssets_ = assetsFolder();
    // Process id and test name keep runs side by side from writing into each other's folder.
    root_ = std::filesystem::temp_directory_path() / ("campus_audio_" + std::to_string(::getpid()) + "_" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(root_ / "audio");
    setAssetsFolder(root_);
    write("audio/se22.wav", wavBytes(0.5f, 8000, 1, 8));
    write("audio/music.wav", wavBytes(2.0f, 22050, 2, 16));
    // It starts with the right tag but holds no chunks, so the file is found and then fails to
    // parse, unlike a name with no file.
    write("audio/broken.wav", "RIFF this is not a sound");
  }
  void TearDown() override {
    setAssetsFolder(previousAssets_);
    AudioClipLibrary::instance().reset();
    std::error_code ec;
    // Passing an error code keeps a failed removal from throwing out of the teardown; the result
    // is ignored.
    std::filesystem::remove_all(root_, ec);
  }
  // A failed ASSERT here marks the test as failed but returns just from this helper, so the
  // calling test carries on.
  void write(const std::string& name, const std::string& bytes) { ASSERT_TRUE(writeFileAtomic(root_ / name, bytes)); }
  // A 0.75 s mono 440 Hz tone at 22,050 Hz, encoded with oggenc.
  static std::string toneOgg() {
    // The fixture is read from the source tree beside the real assets folder, not from the
    // temporary one. A failed read gives an empty string, which callers must assert against.
    const auto bytes = readFileBytes(std::filesystem::path(CAMPUS_ASSETS_DIR).parent_path() / "tests/fixtures/audio/tone.ogg");
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
  }

  // With playOnAwake off, playback starts when the test calls play() or playOneShot(). An empty
  // clip name leaves the source without a clip of its own.
  AudioSource* makeSource(Engine& engine, const std::string& clip = {}) {
    SceneObject* o = engine.scene().createObject("speaker");
    auto* s = o->addComponent<AudioSource>();
    s->playOnAwake = false;
    if (!clip.empty()) s->setClip(clip);
    return s;
  }

  std::filesystem::path root_;
  std::filesystem::path previousAssets_;
};

// Keeps the SDL audio driver named for the life of a test, then restores it.
class AudioDriver {
 public:
  // Declare it before the Engine in a test: locals are destroyed in reverse, so the engine is gone
  // before the variable is restored.
  explicit AudioDriver(const char* name) {
    // The value is copied because setenv may invalidate the pointer from getenv. An unset variable
    // leaves the optional empty, so the destructor unsets it again instead of setting it to "".
    if (const char* old = std::getenv("SDL_AUDIODRIVER")) previous_ = old;
    ::setenv("SDL_AUDIODRIVER", name, 1);
  }
  ~AudioDriver() {
    if (previous_)
      ::setenv("SDL_AUDIODRIVER", previous_->c_str(), 1);
    else
      ::unsetenv("SDL_AUDIODRIVER");
  }

 private:
  std::optional<std::string> previous_;
};

TEST_F(AudioTest, ClipsKeepTheLengthAndLayoutOfTheirFiles) {
  AudioClipHandle se = findAudioClip("se22");
  EXPECT_FLOAT_EQ(se->length, 0.5f);
  EXPECT_EQ(se->channels, 1);
  EXPECT_EQ(se->frameCount(), 4000u);
  EXPECT_EQ(se, findAudioClip("se22"));
  AudioClipHandle music = findAudioClip("music");
  EXPECT_FLOAT_EQ(music->length, 2.0f);
  EXPECT_EQ(music->channels, 2);
  EXPECT_EQ(music->frequency, 22050);
  // A frame covers all channels at one instant, so 2 s at 22050 is 44100 frames for stereo too,
  // not 88200.
  EXPECT_EQ(music->frameCount(), 44100u);
  // An empty name gives a null handle, whereas a name without a file gives a real clip of zero
  // length.
  EXPECT_EQ(findAudioClip(""), nullptr);
}

TEST_F(AudioTest, MissingAndUnreadableClipsAreNamedZeroLengthClipsThatLogOnce) {
  LogCapture log;
  for (const char* name : {"se99", "broken"}) {
    AudioClipHandle clip = findAudioClip(name);
    ASSERT_TRUE(clip) << name;
    EXPECT_EQ(clip->name, name);
    EXPECT_FLOAT_EQ(clip->length, 0);
    // The second lookup must return the same clip. The failure is remembered, which is why each
    // message below is counted once after two lookups.
    EXPECT_EQ(clip, findAudioClip(name));
  }
  EXPECT_EQ(log.count("audio clip not found: se99"), 1);
  EXPECT_EQ(log.count("audio/broken.wav: unreadable sound"), 1);
}

TEST_F(AudioTest, OggVorbisClipsDecodeToTheirLengthAndLayoutAndWavWins) {
  const std::string tone = toneOgg();
  ASSERT_FALSE(tone.empty());
  write("audio/tone.ogg", tone);
  write("audio/se22.ogg", tone);
  AudioClipHandle clip = findAudioClip("tone");
  EXPECT_EQ(clip->channels, 1);
  EXPECT_EQ(clip->frequency, 22050);
  // 0.75 s at 22050 is 16537.5 frames, cut to 16537; the length is then about 0.74998 s, hence the
  // tolerance below.
  EXPECT_EQ(clip->frameCount(), 16537u);
  EXPECT_NEAR(clip->length, 0.75f, 1e-4f);
  float peak = 0;
  for (float v : clip->samples) peak = std::max(peak, std::fabs(v));
  // Vorbis is lossy, so the peak is compared loosely with the expected 0.366.
  EXPECT_NEAR(peak, 12000.0f / 32768.0f, 0.05f) << "the tone, not silence";
  EXPECT_FLOAT_EQ(findAudioClip("se22")->length, 0.5f) << "the .wav of a name wins over its .ogg";
}

TEST_F(AudioTest, CorruptOrTruncatedOggClipsAreLoggedAndZeroLength) {
  const std::string tone = toneOgg();
  // The cases below index 500 bytes back from the end and cut the tone at fixed places, so the
  // fixture must be long enough.
  ASSERT_GT(tone.size(), 4000u);
  std::string flipped = tone;
  flipped[tone.size() - 500] = static_cast<char>(flipped[tone.size() - 500] ^ 0x5A);
  // "lastPageMissing" cuts at the last "OggS", the mark that opens an Ogg page, so what remains
  // ends on a page boundary. "flipped" keeps its full size, so the damage shows in the content and
  // not in the length.
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"half", tone.substr(0, tone.size() / 2)},
      {"lastPageMissing", tone.substr(0, tone.rfind("OggS"))},
      {"oneByteShort", tone.substr(0, tone.size() - 1)},
      {"flipped", flipped},
      {"headersOnly", tone.substr(0, 58)},
      {"garbage", "OggS this is not a sound at all, only words"},
      {"empty", ""},
  };
  LogCapture log;
  for (const auto& c : cases) {
    write(std::string("audio/") + c.name + ".ogg", c.bytes);
    AudioClipHandle clip = findAudioClip(c.name);
    EXPECT_FLOAT_EQ(clip->length, 0) << c.name;
    // Nothing decoded before the damage is kept: a clip is whole or empty.
    EXPECT_TRUE(clip->samples.empty()) << c.name;
    EXPECT_EQ(clip, findAudioClip(c.name));
    EXPECT_EQ(log.count(std::string("audio/") + c.name + ".ogg: unreadable sound"), 1) << c.name;
  }
}

TEST_F(AudioTest, ASwitchedTrackStartsFromItsBeginning) {
  Engine engine;
  engine.addService(std::make_unique<AudioSystem>(engine, false));
  AudioSource* s = makeSource(engine, "music");
  s->loop = true;
  s->play();
  engine.runFrames(30);
  EXPECT_NEAR(s->time(), 0.5f, 1e-4f);
  s->setClip("se22");
  s->play();
  EXPECT_TRUE(s->isPlaying());
  EXPECT_FLOAT_EQ(s->time(), 0);
  // Six frames move the position on to 0.1 s, so the zero below proves a restart.
  engine.runFrames(6);
  s->setClip("se22");  // the same track again starts over too
  s->play();
  EXPECT_FLOAT_EQ(s->time(), 0);
}

TEST_F(AudioTest, AOneShotEndsAfterItsLength) {
  Engine engine;
  engine.addService(std::make_unique<AudioSystem>(engine, false));
  AudioSource* s = makeSource(engine);
  s->playOneShot("se22", 0.7f);
  s->playOneShot("se22");  // overlapping copies end together
  EXPECT_TRUE(s->isPlaying());
  // Each one-shot gets its own voice, and this source has no clip, so isPlaying() here rests on
  // those voices alone.
  EXPECT_EQ(s->voices().size(), 2u);
  engine.runFrames(27);  // 0.45 s
  EXPECT_TRUE(s->isPlaying());
  engine.runFrames(6);  // 0.55 s
  EXPECT_FALSE(s->isPlaying());
  EXPECT_TRUE(s->voices().empty());
}

TEST_F(AudioTest, AZeroLengthClipEndsAtOnce) {
  Engine engine;
  engine.addService(std::make_unique<AudioSystem>(engine, false));
  AudioSource* s = makeSource(engine, "se99");
  s->play();
  EXPECT_FALSE(s->isPlaying());
  s->loop = true;
  s->play();
  EXPECT_FALSE(s->isPlaying()) << "looping nothing is still nothing";
  s->playOneShot("broken");
  EXPECT_FALSE(s->isPlaying());
  s->setClip(AudioClipHandle{});
  s->play();
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioTest, PlaybackFollowsPitchLoopAndStop) {
  Engine engine;
  engine.addService(std::make_unique<AudioSystem>(engine, false));
  AudioSource* fast = makeSource(engine, "se22");
  fast->pitch = 2;
  fast->play();
  engine.runFrames(12);  // 0.2 s at double speed
  EXPECT_NEAR(fast->time(), 0.4f, 1e-4f);
  // Sixteen frames are 0.267 s, which at double pitch covers 0.533 s of a 0.5 s clip.
  engine.runFrames(4);  // past 0.25 s
  EXPECT_FALSE(fast->isPlaying());

  AudioSource* looping = makeSource(engine, "se22");
  looping->loop = true;
  looping->play();
  engine.runFrames(42);  // 0.7 s: once round and 0.2 s into the second pass
  EXPECT_TRUE(looping->isPlaying());
  EXPECT_NEAR(looping->time(), 0.2f, 1e-4f);
  // The one-shot is added so that stop() has to end it along with the looping clip.
  looping->playOneShot("se22");
  looping->stop();
  EXPECT_FALSE(looping->isPlaying());
  EXPECT_FLOAT_EQ(looping->time(), 0);

  // Sounds keep their pace when the game's time stands still.
  engine.time().timeScale = 0;
  looping->play();
  engine.runFrames(6);
  EXPECT_NEAR(looping->time(), 0.1f, 1e-4f);
}

TEST_F(AudioTest, PlayOnAwakeStartsWithTheObjectAndDeactivationStops) {
  Engine engine;
  engine.addService(std::make_unique<AudioSystem>(engine, false));
  // The scene text leaves playOnAwake unset, so this also pins its default to on.
  ASSERT_TRUE(engine.scene().loadFromText(
      R"({"objects": [{"name": "Main", "components": [
           {"type": "AudioSource", "fields": {"clip": "music", "loop": true, "volume": 0.5, "spatialBlend": 1}}]},
         {"name": "Main Camera", "components": [{"type": "AudioListener"}]}]})",
      "audio test"));
  auto* music = engine.scene().find("Main")->getComponent<AudioSource>();
  EXPECT_EQ(music->clip()->name, "music");
  EXPECT_FLOAT_EQ(music->volume, 0.5f);
  EXPECT_TRUE(music->isPlaying());
  EXPECT_NE(AudioListener::of(engine.scene()), nullptr);
  music->gameObject().setActive(false);
  EXPECT_FALSE(music->isPlaying());
  // Activating the object again starts playback anew without a call to play().
  music->gameObject().setActive(true);
  EXPECT_TRUE(music->isPlaying());
}

TEST_F(AudioTest, OutputThroughTheDummyDriverKeepsTheSameTiming) {
  AudioDriver driver("dummy");
  Engine engine;
  auto* audio = engine.addService(std::make_unique<AudioSystem>(engine, true));
  EXPECT_TRUE(audio->deviceOpen());
  AudioSource* s = makeSource(engine, "music");
  s->spatialBlend = 1;
  s->play();
  s->playOneShot("se22");
  engine.runFrames(33);
  EXPECT_TRUE(s->isPlaying());
  // After 33 frames, 0.55 s, the remaining voice is the source's own clip, which counts as a voice
  // too. The next 90 frames reach 2.05 s, past the 2 s of music.
  EXPECT_EQ(s->voices().size(), 1u) << "the short one-shot has ended";
  engine.runFrames(90);
  EXPECT_FALSE(s->isPlaying());

  // Taking the clip away mid-play stops the source instead of mixing nothing.
  s->play();
  s->setClip(AudioClipHandle{});
  EXPECT_FALSE(s->isPlaying());
  // Frames are run after the clip is gone so that the audio system updates a source with nothing
  // to play.
  engine.runFrames(2);
}

TEST_F(AudioTest, AMissingDeviceIsNotFatal) {
  AudioDriver driver("no-such-driver");
  Engine engine;
  auto* audio = engine.addService(std::make_unique<AudioSystem>(engine, true));
  EXPECT_FALSE(audio->deviceOpen());
  AudioSource* s = makeSource(engine, "se22");
  s->play();
  // Time still advances without a device: 0.55 s outlasts the 0.5 s clip, so the source ends by
  // itself.
  engine.runFrames(33);
  EXPECT_FALSE(s->isPlaying());
}

}  // namespace
