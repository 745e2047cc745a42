// The frame-rate and load test scenes: the rendering-width cap, the
// counter's readings, the hundred seated ghosts and the flying camera.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/input/input.h"
#include "engine/render/light.h"
#include "engine/render/screen.h"
#include "engine/ui/text.h"
#include "game/testscenes/frame_rate_counter.h"
#include "game/testscenes/frame_rate_test.h"
#include "game/testscenes/load_test.h"
#include "game_fixture.h"

namespace {

using game::testscene::cappedResolution;
using game::testscene::Resolution;

// Both sides are scaled by 800 / width and truncated, not rounded: 750 * 800 / 1334 is 449.8 and
// the row expects 449. The 2960 row expects a width of 799, one short of the cap, so a change to
// how the scale is computed or rounded shows up here. A 720 pixel width is under the cap and comes
// back unchanged, however tall the screen is.
TEST(FrameRateTest, WidthCappedAt800Pixels) {
  const struct {
    Resolution screen, capped;
  } rows[] = {
      {{1920, 1080}, {800, 450}}, {{2340, 1080}, {800, 369}}, {{1080, 2340}, {800, 1733}},
      {{1334, 750}, {800, 449}},  {{720, 1280}, {720, 1280}}, {{2960, 1440}, {799, 389}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::to_string(row.screen.width) + " x " + std::to_string(row.screen.height));
    EXPECT_EQ(cappedResolution(row.screen.width, row.screen.height), row.capped);
  }
}

TEST(FrameRateTest, CapIsAskedOfTheScreenOnce) {
  game_test::GameRun run(1, 60, "TestFrameRate");
  ASSERT_TRUE(run.loaded());
  run.runFrames(3);
  const eng::Screen& screen = eng::currentScreen();
  EXPECT_EQ(screen.width(), 800);  // from the headless 1280 x 720
  // The scale is 800 / 1280 = 0.625, and 720 * 0.625 = 450.
  EXPECT_EQ(screen.height(), 450);
  EXPECT_TRUE(screen.fullScreen());
}

// The two scenes format on their own: test0 puts a space before the unit and another at the end,
// test3 has neither. Both cut 59.83 to one decimal.
TEST(FrameRateTest, BothFormatsOfAReading) {
  EXPECT_EQ(game::testscene::test0::readingText(59.83f), "59.8 fps ");
  EXPECT_EQ(game::testscene::test3::readingText(59.83f), "59.8fps");
}

// The times (real seconds since start) and texts of the first readings.
struct Reading {
  double at;
  std::string text;
};

// Steps one frame at a time and takes any non-empty text as a new reading. The scene must hold
// /Canvas/FPS with a Text on it, since neither lookup is checked.
std::vector<Reading> readings(game_test::GameRun& run, double seconds) {
  eng::Text* fps = run.find("/Canvas/FPS")->getComponent<eng::Text>();
  std::vector<Reading> seen;
  while (run.engine().time().realtimeSinceStartup < seconds) {
    run.runFrames(1);
    if (!fps->text.empty()) seen.push_back({run.engine().time().realtimeSinceStartup, fps->text});
    // Clearing the text makes each reading count once; left in place, the same text would be
    // collected again on every following frame.
    fps->text.clear();
  }
  return seen;
}

TEST(FrameRateTest, FirstReadingAtHalfASecondThenOnceASecond) {
  for (float fps : {60.0f, 30.0f}) {
    SCOPED_TRACE(fps);
    game_test::GameRun run(1, fps, "TestFrameRate");
    ASSERT_TRUE(run.loaded());
    // Readings are due near 0.5, 1.5, 2.5 and 3.5 seconds, so stopping at 3.7 gives four, with
    // room for late frames and well before a fifth at 4.5.
    const std::vector<Reading> seen = readings(run, 3.7);
    ASSERT_EQ(seen.size(), 4u);
    const double frame = 1.0 / fps;
    // A reading can only appear on a frame boundary, so it may be off by up to one frame, 0.033
    // seconds at 30 fps.
    EXPECT_NEAR(seen[0].at, 0.5, frame + 1e-3);
    for (std::size_t i = 1; i < seen.size(); ++i) EXPECT_NEAR(seen[i].at - seen[i - 1].at, 1.0, frame + 1e-3);
    // The later readings count a whole second of frames.
    EXPECT_EQ(seen[2].text, fps == 60 ? "60.0 fps " : "30.0 fps ");
  }
}

// Loads the load-test scene and runs one frame before looking up the camera. The camera stays null
// when the scene lacks it, so a test must check it before use.
struct LoadScene {
  game_test::GameRun run{3, 60, "TestLoad"};
  eng::SceneObject* camera = nullptr;
  LoadScene() {
    run.runFrames(1);
    camera = run.find("/Main Camera");
  }
};

TEST(FrameRateTest, LoadTestSeatsAHundredGhosts) {
  LoadScene s;
  ASSERT_TRUE(s.run.loaded());
  int ghosts = 0;
  for (eng::SceneObject* o : s.run.scene().allObjects()) {
    if (o->name() != "netGhost") continue;
    ++ghosts;
    SCOPED_TRACE(ghosts);
    const eng::Vector3 p = o->transform().position();
    // The ghosts are scattered: x may lie from -65 to -61 and z from 18 to 22, while the height is
    // the same for all of them.
    EXPECT_LE(std::abs(p.x + 63), 2.0f);
    EXPECT_FLOAT_EQ(p.y, 0.2f);
    EXPECT_LE(std::abs(p.z - 20), 2.0f);
    auto* animator = o->getComponent<eng::Animator>();
    ASSERT_NE(animator, nullptr);
    EXPECT_TRUE(animator->enabled());
    EXPECT_TRUE(animator->getBool("SitDown"));
  }
  EXPECT_EQ(ghosts, game::testscene::test3::kGhosts);
  EXPECT_FLOAT_EQ(s.run.engine().time().fixedDeltaTime, 0.03f);
  EXPECT_EQ(s.run.find("/Directional light")->getComponent<eng::Light>()->shadows, eng::LightShadows::None);
  s.run.runSeconds(1);
  // The pattern must match the whole text, so test0's format with its spaces would fail here.
  EXPECT_THAT(s.run.find("/Canvas/FPS")->getComponent<eng::Text>()->text, testing::MatchesRegex("[0-9]+\\.[0-9]fps"));
}

TEST(FrameRateTest, CameraKeys) {
  LoadScene s;
  ASSERT_TRUE(s.run.loaded() && s.camera);
  eng::Transform& cam = s.camera->transform();
  eng::Input& input = eng::input();
  const eng::Vector3 start = cam.position();
  input.pressKey("a");
  input.pressKey("d");
  s.run.runSeconds(0.5);
  // Opposite keys held together must cancel out, leaving the camera where it started.
  EXPECT_LT((cam.position() - start).magnitude(), 1e-4f);

  input.releaseKey("d");
  // One frame passes after the key change before the starting point is read, so the measured
  // stretch has only the new keys in it.
  s.run.runFrames(1);
  const eng::Vector3 leftFrom = cam.position();
  s.run.runSeconds(0.5);
  // The movement is projected on the camera's own left, so the check holds whichever way the
  // camera faces: 5 * 0.5 seconds = 2.5.
  EXPECT_NEAR(eng::Vector3::dot(cam.position() - leftFrom, -cam.right()), 2.5f, 0.01f);  // 5 units a second
  input.releaseKey("a");

  // X, not S, backs away; forward follows the camera's pitch.
  input.pressKey("s");
  s.run.runFrames(1);
  const eng::Vector3 backFrom = cam.position();
  s.run.runSeconds(0.2);
  EXPECT_LT((cam.position() - backFrom).magnitude(), 1e-4f);
  input.releaseKey("s");
  input.pressKey("w");
  s.run.runFrames(1);
  const eng::Vector3 forwardFrom = cam.position();
  s.run.runSeconds(0.2);
  EXPECT_LT(cam.position().y, forwardFrom.y);  // the camera looks down
  // The same speed along the view direction: 5 * 0.2 seconds = 1.0.
  EXPECT_NEAR(eng::Vector3::dot(cam.position() - forwardFrom, cam.forward()), 1.0f, 0.01f);
}

}  // namespace
