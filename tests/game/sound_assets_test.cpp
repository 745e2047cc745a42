// The game's sounds under assets/audio: every clip the game manager plays is
// there and has a length, the footstep and engine loops wrap without a click,
// the music loops without a seam, and tools/gen_audio.py writes the same
// bytes as the committed files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/files.h"

namespace {

namespace fs = std::filesystem;

// The clips of the game manager's sound table, by where they are played.
const char* const kEffects[] = {
    "se",                                 // school chime
    "se1", "se2",                         // swing, gun shot
    "se3", "se4", "se28", "se5",          // death cries: female (two), male, zombie
    "se6", "se9", "se10", "se11", "se12", // blood, reload, coin, till, toilet
    "se14", "se31",                       // running and walking footsteps
    "se15", "se16", "se21", "se22",       // zombie feeding, goat, zombie moans, confirm click
    "se23", "se24", "se25", "se35",       // drink, eat, engine loops
    "se26", "se27", "se29",               // cat mew, hit thud, mission fanfare
    "se33", "se36", "se38", "se41",       // spray, gravel, camera, stove
    "se34", "se39", "se40", "se42",       // explosion, arrow, home run, bullet hit
};
// Background tracks of music modes 0 to 5.
const char* const kMusic[] = {"se19", "se18", "se17", "se32", "se37", "se20"};
const char* const kLoops[] = {"se14", "se31", "se25", "se35"};

fs::path sourceRoot() { return fs::path(CAMPUS_ASSETS_DIR).parent_path(); }

class SoundAssets : public ::testing::Test {
 protected:
  void SetUp() override {
    previousAssets_ = eng::assetsFolder();
    eng::setAssetsFolder(CAMPUS_ASSETS_DIR);
    eng::AudioClipLibrary::instance().reset();
  }
  void TearDown() override {
    eng::AudioClipLibrary::instance().reset();
    eng::setAssetsFolder(previousAssets_);
  }
  fs::path previousAssets_;
};

// The largest sample-to-sample step of one channel that 99 in 100 steps stay under.
float typicalStep(const eng::AudioClip& clip, int channel) {
  std::vector<float> steps;
  const std::size_t frames = clip.frameCount();
  const auto c = static_cast<std::size_t>(clip.channels);
  for (std::size_t i = 0; i + 1 < frames; i += 7)
    steps.push_back(std::fabs(clip.samples[(i + 1) * c + static_cast<std::size_t>(channel)] -
                              clip.samples[i * c + static_cast<std::size_t>(channel)]));
  std::nth_element(steps.begin(), steps.begin() + static_cast<long>(steps.size() * 99 / 100), steps.end());
  return steps[steps.size() * 99 / 100];
}

TEST_F(SoundAssets, EveryClipOfTheSoundTableIsThereWithALength) {
  for (const char* name : kEffects) {
    eng::AudioClipHandle clip = eng::findAudioClip(name);
    EXPECT_GT(clip->length, 0.0f) << name;
    EXPECT_LT(clip->length, 5.0f) << name;
    EXPECT_EQ(clip->channels, 1) << name;
  }
  for (const char* name : kMusic) {
    eng::AudioClipHandle clip = eng::findAudioClip(name);
    EXPECT_GE(clip->length, 30.0f) << name;
    EXPECT_LE(clip->length, 90.0f) << name;
    EXPECT_EQ(clip->channels, 2) << name;
    EXPECT_EQ(clip->frequency, 44100) << name;
  }
}

TEST_F(SoundAssets, LoopsWrapWithoutAClick) {
  for (const char* name : kLoops) {
    eng::AudioClipHandle clip = eng::findAudioClip(name);
    ASSERT_GT(clip->frameCount(), 0u) << name;
    EXPECT_LT(std::fabs(clip->samples.front()), 0.02f) << name << " begins near zero";
    EXPECT_LT(std::fabs(clip->samples.back()), 0.02f) << name << " ends near zero";
  }
  // Music cannot start in silence; its last sample runs on into its first like any other step.
  for (const char* name : kMusic) {
    eng::AudioClipHandle clip = eng::findAudioClip(name);
    ASSERT_GT(clip->frameCount(), 0u) << name;
    for (int c = 0; c < clip->channels; ++c) {
      const float jump = std::fabs(clip->samples[static_cast<std::size_t>(c)] -
                                   clip->samples[clip->samples.size() - 2 + static_cast<std::size_t>(c)]);
      EXPECT_LT(jump, 1.5f * typicalStep(*clip, c)) << name << " channel " << c;
    }
  }
}

// Runs the generator into a fresh folder; false (with a note) when python3 is missing.
class Generator {
 public:
  Generator() : out_(fs::temp_directory_path() / ("campus_gen_audio_" + std::to_string(::getpid()))) {
    fs::remove_all(out_);
  }
  ~Generator() {
    std::error_code ec;
    fs::remove_all(out_, ec);
  }
  bool run(const std::string& arguments) {
    const std::string command = "python3 '" + (sourceRoot() / "tools/gen_audio.py").string() + "' --out '" +
                                out_.string() + "' " + arguments + " >/dev/null";
    return std::system(command.c_str()) == 0;
  }
  // True when the generated file has the committed file's bytes.
  ::testing::AssertionResult sameAsCommitted(const std::string& file) const {
    const auto made = eng::readFileBytes(out_ / file);
    const auto committed = eng::readFileBytes(fs::path(CAMPUS_ASSETS_DIR) / "audio" / file);
    if (!made) return ::testing::AssertionFailure() << file << " was not generated";
    if (!committed) return ::testing::AssertionFailure() << file << " is not committed";
    if (*made != *committed) return ::testing::AssertionFailure() << file << " differs from the committed file";
    return ::testing::AssertionSuccess();
  }

 private:
  fs::path out_;
};

bool onPath(const char* tool) { return std::system(("command -v " + std::string(tool) + " >/dev/null 2>&1").c_str()) == 0; }

TEST_F(SoundAssets, TheGeneratorWritesTheCommittedEffectsByteForByte) {
  if (!onPath("python3")) GTEST_SKIP() << "python3 is not installed: the sound generator cannot be checked";
  Generator gen;
  ASSERT_TRUE(gen.run("--effects"));
  for (const char* name : kEffects) EXPECT_TRUE(gen.sameAsCommitted(std::string(name) + ".wav"));
}

TEST_F(SoundAssets, TheGeneratorRendersTheCommittedMusicByteForByte) {
  if (!onPath("python3") || !onPath("fluidsynth") || !onPath("oggenc") ||
      !fs::exists("/usr/share/sounds/sf2/FluidR3_GM.sf2"))
    GTEST_SKIP() << "music rendering needs fluidsynth, fluid-soundfont-gm and vorbis-tools (generation time only); "
                    "not checked here";
  Generator gen;
  ASSERT_TRUE(gen.run("--music se20"));
  EXPECT_TRUE(gen.sameAsCommitted("se20.ogg"));
}

}  // namespace
