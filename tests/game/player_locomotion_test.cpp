// The player walking, crouching, flying and driving on the real school,
// steered by the gamepad axes and the left touch stick.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/anim/animator.h"
#include "engine/input/input.h"
#include "engine/ui/ui_system.h"
#include "game/player/tps_camera.h"
#include "game_fixture.h"

namespace {

using game_test::GameRun;

// A new game 3 s after "new game without zombies": the player at the
// first-play spot, the camera settled behind it.
struct Walk {
  Walk() {
    run.runFrames(1);
    EXPECT_TRUE(run.click("/Canvas/TopMenu/Button12"));
    run.runSeconds(3);
    player = run.character(2);
    main = run.main();
  }
  ~Walk() {
    eng::input().setAxis("Vertical", 0);
    eng::input().setAxis("Horizontal", 0);
  }
  eng::Vector3 at() const { return player->transform().position(); }
  eng::Animator* animator() const { return player->anim->getComponent<eng::Animator>(); }
  // Holds the stick for `seconds` and gives back the ground speed it made.
  float holdFor(const char* axis, float value, double seconds) {
    const eng::Vector3 from = at();
    eng::input().setAxis(axis, value);
    run.runSeconds(seconds);
    eng::Vector3 d = at() - from;
    d.y = 0;
    return d.magnitude() / static_cast<float>(seconds);
  }

  GameRun run{7};
  game::Character* player = nullptr;
  game::Main* main = nullptr;
};

TEST(PlayerLocomotion, TheKnownPathFromTheFirstPlaySpot) {
  Walk w;
  ASSERT_TRUE(w.player && w.player->anim);
  EXPECT_NEAR(w.at().x, 47, 0.1);
  EXPECT_NEAR(w.at().z, 8, 0.1);
  eng::input().setAxis("Vertical", 1);
  w.run.runSeconds(2.0);
  EXPECT_NEAR(w.at().z, 17.0, 0.15);
  EXPECT_NEAR(w.at().x, 47, 0.1);
  EXPECT_FLOAT_EQ(w.animator()->getFloat("speed"), 3);
  eng::input().setAxis("Vertical", 0);
  eng::input().setAxis("Horizontal", -1);
  w.run.runSeconds(1.0);
  EXPECT_NEAR(w.at().x, 42.5, 0.15);
  eng::input().setAxis("Horizontal", 0);
  w.run.runFrames(1);
  EXPECT_FLOAT_EQ(w.animator()->getFloat("speed"), 0);
  w.run.runSeconds(1.0);
  auto* camera = w.run.find("/Main Camera")->getComponent<game::TPSCamera>();
  ASSERT_TRUE(camera && camera->target);
  const eng::Vector3 cameraAt = camera->transform().position();
  EXPECT_LT(eng::Vector3::distance(cameraAt, camera->target->transform().position()), 0.2f);
  EXPECT_NEAR(eng::Vector3::distance(cameraAt, w.at() + camera->Offset), 3, 0.2f);
}

}  // namespace
