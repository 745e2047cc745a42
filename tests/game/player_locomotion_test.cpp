// The player walking, crouching, flying and driving on the real school,
// steered by the gamepad axes and the left touch stick.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/anim/animator.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/input/input.h"
#include "engine/ui/ui_system.h"
#include "game/player/tps_camera.h"
#include "game_fixture.h"

namespace {

using game_test::GameRun;

// A new game 3 s after "new game without zombies": the player at the
// first-play spot, the camera settled behind it. The clock is held from
// before the click: the day's ladder hands nothing out (the cast stays where
// the population put it) and the clock keeps the time a test sets.
struct Walk {
  Walk() {
    run.holdTheClock();
    EXPECT_TRUE(run.startNewGame(3));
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

TEST(PlayerLocomotion, CrouchHungerAndTheTouchStickScaleTheWalk) {
  Walk w;
  ASSERT_TRUE(w.player);
  struct Case {
    const char* name;
    bool crouch;
    float hungry;
    bool touch;
    float speed;
  } cases[] = {
      {"walk", false, 10, false, 4.5f},
      {"crouching", true, 10, false, 2.25f},
      {"hungry 91", false, 91, false, 3.15f},
      {"hungry 89", false, 89, false, 4.5f},
      {"left touch stick", false, 10, true, 4.5f},
  };
  float way = 1;  // back and forth, so the walk stays on open ground
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    w.player->isCrouch = c.crouch;
    w.player->hungry = c.hungry;
    const eng::Vector3 from = w.at();
    if (c.touch) {
      eng::ui().press({300, 300}, 0);
      eng::ui().moveTo({300, 300 + way * 100}, 0);  // full deflection up or down
    } else {
      eng::input().setAxis("Vertical", way);
    }
    w.run.runSeconds(0.5);
    eng::input().setAxis("Vertical", 0);
    if (c.touch) eng::ui().release(0);
    eng::Vector3 d = w.at() - from;
    d.y = 0;
    EXPECT_NEAR(d.magnitude() / 0.5f, c.speed, 0.05f);
    EXPECT_NEAR(d.z * way, d.magnitude(), 0.02f);
    way = -way;
  }
}

TEST(PlayerLocomotion, RHeldFliesUpAndReleasedTheFlightSinksAndLands) {
  Walk w;
  ASSERT_TRUE(w.player && w.player->anim);
  const float ground = w.at().y;
  eng::input().pressButton("joystick button 5");
  w.run.runFrames(1);
  EXPECT_TRUE(w.player->isJump);
  EXPECT_EQ(w.animator()->getInteger("FlyMove"), 1);
  EXPECT_NEAR(w.at().y - ground, 0.6f, 0.03f);
  w.run.runFrames(1);
  const float lifted = w.at().y;
  w.run.runSeconds(1);
  EXPECT_NEAR(w.at().y - lifted, 2.0f, 0.05f);
  EXPECT_EQ(w.animator()->getInteger("FlyMove"), 1);

  eng::input().releaseButton("joystick button 5");
  w.run.runFrames(2);
  const float top = w.at().y;
  w.run.runSeconds(0.5);
  EXPECT_NEAR(top - w.at().y, 1.5f, 0.05f);
  EXPECT_TRUE(w.player->isJump);
  EXPECT_EQ(w.animator()->getInteger("FlyMove"), 2);
  EXPECT_TRUE(w.run.runUntil([&] { return !w.player->isJump; }, 2));
  EXPECT_EQ(w.animator()->getInteger("FlyMove"), 0);
  EXPECT_NEAR(w.at().y, ground, 0.1f);

  // With the jump setting the same button makes one jump: up, down, done.
  w.main->env1.flyMode = 1;
  eng::input().pressButton("joystick button 5");
  w.run.runFrames(1);
  eng::input().releaseButton("joystick button 5");
  EXPECT_TRUE(w.player->isJump2);
  EXPECT_FALSE(w.player->isJump);
  float highest = ground;
  EXPECT_TRUE(w.run.runUntil(
      [&] {
        highest = std::max(highest, w.at().y);
        return !w.player->isJump2;
      },
      3));
  EXPECT_GT(highest - ground, 0.8f);  // the rise of 5 m/s against the capsule's 3 m/s sink
  EXPECT_FALSE(w.player->isJump);
}

TEST(PlayerLocomotion, VehicleSpeedIsCappedByKindAndDecaysWithoutReachingZero) {
  Walk w;
  ASSERT_TRUE(w.player);
  game::Character& p = *w.player;
  p.isMobile = true;
  const float caps[] = {3.5f, 5, 5, 6, 4, 6, 6, 6};
  eng::input().setAxis("Vertical", 1);
  for (int kind = 0; kind < 8; ++kind) {
    SCOPED_TRACE("kind " + std::to_string(kind));
    p.mobileNo = kind;
    p.speed = 10;
    w.run.runFrames(1);
    EXPECT_FLOAT_EQ(p.speed, caps[kind]);
  }
  eng::input().setAxis("Vertical", 0);
  p.mobileNo = 3;
  p.speed = 6;
  w.run.runSeconds(0.5);
  EXPECT_NEAR(p.speed, 5.0f, 1e-3f);
  p.speed = 0.02f;
  w.run.runSeconds(0.5);
  EXPECT_GT(p.speed, 0);
  EXPECT_LT(p.speed, 2.0f / 60);
}

TEST(PlayerLocomotion, MealTimesDoubleTheHungerOfMovingAndTheFootstepLoopFollowsTheSpeed) {
  Walk w;
  ASSERT_TRUE(w.player && w.main);
  struct Case {
    float datetime, hungry, factor;
  } cases[] = {
      {36000, 40, 1},  // 10:00
      {41400, 40, 2},  // 11:30
      {43200, 40, 2},  // 12:00, the window's end
      {41400, 30, 1},  // not hungry enough yet
      {66600, 40, 2},  // 18:30
      {70000, 40, 1},  // after 19:00
  };
  float way = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE("datetime " + std::to_string(c.datetime) + " hungry " + std::to_string(c.hungry));
    w.main->datetime = c.datetime;
    w.player->hungry = c.hungry;
    eng::input().setAxis("Vertical", way);
    w.run.runFrames(30);
    // 3 m/s of speed value x 0.05 per second, for half a second.
    EXPECT_NEAR(w.player->hungry - c.hungry, 0.075f * c.factor, 0.004f);
    way = -way;
  }

  auto* steps = dynamic_cast<eng::AudioSource*>(w.main->audioSource2.get());
  ASSERT_TRUE(steps);
  struct Step {
    float stick;
    const std::string& clip;
    float pitch;
  } loops[] = {{std::sqrt(2.0f / 3), w.main->se31, 1.1f}, {1, w.main->se14, 0.7f}};
  for (const Step& s : loops) {
    SCOPED_TRACE("clip " + s.clip);
    eng::input().setAxis("Vertical", s.stick);
    w.run.runFrames(3);
    ASSERT_TRUE(steps->clip());
    EXPECT_EQ(steps->clip()->name, s.clip);
    EXPECT_TRUE(steps->loop);
    EXPECT_NEAR(steps->pitch, s.pitch, 1e-3f);
    EXPECT_TRUE(steps->isPlaying());
  }
  eng::input().setAxis("Vertical", 0);
  w.run.runFrames(2);
  EXPECT_EQ(game::Main::footStep, 0);
  EXPECT_FALSE(steps->isPlaying());
}

// The zombie player's Y opens its command window and a second Y closes it,
// so a click read by two frames would leave the window shut.
TEST(PlayerLocomotion, OneClickOfAPadReachesExactlyOnePlayerFrame) {
  Walk w;
  ASSERT_TRUE(w.player);
  w.player->type = static_cast<int>(game::CharacterType::zombieHuman);
  eng::Vector2 pad;
  ASSERT_TRUE(eng::ui().elementCenter("/Canvas/Game/Joypad/PadY", pad));
  eng::input().setMouse(pad, eng::Input::kMouseLeftBit);
  w.run.runFrames(1);
  EXPECT_FALSE(w.player->messageWindow);
  eng::input().setMouse(pad, 0);  // released in the next frame's own input poll
  w.run.runFrames(1);
  EXPECT_TRUE(w.player->messageWindow);
  w.run.runFrames(5);
  EXPECT_TRUE(w.player->messageWindow);
}

TEST(PlayerLocomotion, TheFrameRunsWithoutTheCarouselAndAPadEachReportedOnce) {
  Walk w;
  ASSERT_TRUE(w.player);
  eng::SceneObject* carousel = w.run.find("/Town/Park/krutil");
  eng::SceneObject* pad = w.run.find("/Canvas/Game/Joypad/PadA");
  ASSERT_TRUE(carousel && pad);
  w.run.scene().destroy(carousel);
  w.run.scene().destroy(pad);
  const eng::Vector3 from = w.at();
  eng::input().setAxis("Vertical", 1);
  for (int i = 0; i < 3; ++i) {
    w.player->timerFast = 0;  // the housekeeping that looks for the carousel
    w.run.runFrames(10);
  }
  EXPECT_GT(eng::Vector3::distance(w.at(), from), 1.5f);
  int carouselLines = 0, padLines = 0;
  for (const eng::LogLine& l : w.run.log.lines()) {
    carouselLines += l.text.find("no krutil") != std::string::npos;
    padLines += l.text.find("_joypadA") != std::string::npos;
  }
  EXPECT_EQ(carouselLines, 1);
  EXPECT_EQ(padLines, 1);
}


TEST(PlayerLocomotion, TheZombiePlayersWindowRalliesReleasesAndMakesNearZombiesDance) {
  Walk w;
  ASSERT_TRUE(w.player);
  w.player->type = static_cast<int>(game::CharacterType::zombieHuman);
  game::Character* near = w.run.character(10);
  game::Character* far = w.run.character(11);
  ASSERT_TRUE(near && far);
  near->type = far->type = static_cast<int>(game::CharacterType::zombie);
  near->zomMaster = far->zomMaster = 5;
  // Presses and releases a gamepad button; the release is the click.
  auto press = [&](const char* button) {
    eng::input().pressButton(button);
    w.run.runFrames(1);
    near->transform().setPosition(w.at() + eng::Vector3{2, 0, 0});
    far->transform().setPosition(w.at() + eng::Vector3{10, 0, 0});
    eng::input().releaseButton(button);
    w.run.runFrames(1);
  };
  const char* kY = "joystick button 3";
  press(kY);
  ASSERT_TRUE(w.player->messageWindow);
  press("joystick button 2");  // X: follow me
  EXPECT_FALSE(w.player->messageWindow);
  EXPECT_EQ(near->zomMaster, 2);
  EXPECT_EQ(far->zomMaster, 5);
  press(kY);
  press("joystick button 4");  // L: dance
  EXPECT_FALSE(w.player->messageWindow);
  EXPECT_EQ(w.animator()->getCurrentState(0).name.rfind("Dance", 0), 0u);
  eng::Animator* nearAnimator = near->anim->getComponent<eng::Animator>();
  EXPECT_EQ(nearAnimator->getCurrentState(0).name.rfind("Dance", 0), 0u);
  press(kY);
  press("joystick button 1");  // B: bye-bye
  EXPECT_EQ(near->zomMaster, -1);
  EXPECT_EQ(far->zomMaster, 5);
}

}  // namespace
