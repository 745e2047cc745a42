// Dry and wet weather: the effects parented to the player's body, and the
// snowfall that builds up on the snow materials.
#include <gtest/gtest.h>

#include <string>

#include "engine/render/particle_system.h"
#include "engine/scene/object.h"
#include "game/canvas_session.h"
#include "game/game_fixture.h"

namespace {

using game::Main;
using game_test::CanvasSession;
using game_test::GameRun;

// The player's direct children of that name that are not on their way out.
int effectsNamed(eng::SceneObject& body, const std::string& name) {
  int n = 0;
  // An effect whose destruction has been requested can still hang on the body, so destroyPending
  // keeps it out of the count; otherwise a replaced rain could count as two.
  for (eng::Transform* child : body.transform().children())
    if (child->gameObject().name() == name && !child->gameObject().destroyPending()) ++n;
  return n;
}

bool playing(const eng::ObjectRef& holder) {
  // An empty reference, or an object without a particle system, counts as not playing, so a check
  // fails instead of dereferencing null.
  const auto* particles = holder ? holder->getComponent<eng::ParticleSystem>() : nullptr;
  return particles && particles->isPlaying();
}

class WeatherTest : public ::testing::Test {
 protected:
  // Declared before the session because members are initialised in declaration order and
  // startCanvasSession needs a constructed run.
  GameRun run;
  CanvasSession s = game_test::startCanvasSession(run);
  eng::SceneObject& body() { return s.player->gameObject(); }
};

TEST_F(WeatherTest, TwoRainsLeaveOneRainEffectOnThePlayer) {
  // Starts above zero so that the zero checked below shows that rain cleared it.
  s.main->snowAmount = 0.3f;
  s.main->Rainny();
  s.main->Rainny();
  run.runFrames(1);
  EXPECT_EQ(s.main->whether, 1);
  EXPECT_EQ(s.main->snowAmount, 0) << "rain takes the snow away";
  EXPECT_EQ(effectsNamed(body(), "Rain Storm Parent Mobile"), 1);
  ASSERT_TRUE(s.main->whether1);
  EXPECT_EQ(&s.main->whether1->transform().parent()->gameObject(), &body());
  EXPECT_EQ(s.main->whether2.get(), nullptr);
  EXPECT_EQ(Main::RainInner->name(), "RainInner");
  EXPECT_EQ(Main::RainOuter->name(), "RainOuter");
  EXPECT_TRUE(playing(Main::RainInner));
  EXPECT_TRUE(playing(Main::RainOuter));
  // The effect goes where the player goes.
  const eng::Vector3 before = s.main->whether1->transform().position();
  // Moves the body 5 along x and runs no frame, so the effect has to follow through its parent
  // link alone.
  body().transform().setPosition(body().transform().position() + eng::Vector3{5, 0, 0});
  EXPECT_NEAR(s.main->whether1->transform().position().x, before.x + 5, 1e-4);
}

TEST_F(WeatherTest, AThunderstormThenSunRemovesRainAndLightning) {
  s.main->ThunderStorm();
  run.runFrames(1);
  // The thunderstorm gives the same 1 as plain rain; whether2, empty after Rainny alone, is what
  // tells the two apart.
  EXPECT_EQ(s.main->whether, 1);
  EXPECT_EQ(effectsNamed(body(), "Rain Storm Parent Mobile"), 1);
  EXPECT_EQ(effectsNamed(body(), "Lightning Parent Mobile"), 1);
  ASSERT_TRUE(s.main->whether2);
  EXPECT_EQ(s.main->whether2->name(), "Lightning Parent Mobile");
  // Set after the storm, so the amount Sunny meets is known whatever the storm did to the snow.
  s.main->snowAmount = 0.3f;
  s.main->Sunny();
  run.runFrames(1);
  EXPECT_EQ(s.main->whether, 0);
  EXPECT_EQ(effectsNamed(body(), "Rain Storm Parent Mobile"), 0);
  EXPECT_EQ(effectsNamed(body(), "Lightning Parent Mobile"), 0);
  EXPECT_EQ(s.main->whether1.get(), nullptr);
  EXPECT_EQ(s.main->whether2.get(), nullptr);
  EXPECT_FLOAT_EQ(s.main->snowAmount, 0.3f) << "sun leaves the snow where it lies";
  s.main->Sunny();
  EXPECT_EQ(s.main->whether, 0);
}

TEST_F(WeatherTest, TheBlizzardPlaysItsTwoSnowSystems) {
  // The blizzard lands in whether1, RainInner and RainOuter, the same places rain uses, so the
  // rain further down has to replace it rather than join it.
  eng::SceneObject* blizzard = s.main->showWeatherEffect("Snow Blizzard Parent Mobile", "SnowInner", "SnowOuter");
  ASSERT_NE(blizzard, nullptr);
  EXPECT_EQ(s.main->whether1.get(), blizzard);
  EXPECT_EQ(Main::RainInner->name(), "SnowInner");
  EXPECT_EQ(Main::RainOuter->name(), "SnowOuter");
  EXPECT_TRUE(playing(Main::RainInner));
  EXPECT_TRUE(playing(Main::RainOuter));
  s.main->Rainny();
  run.runFrames(1);
  EXPECT_EQ(effectsNamed(body(), "Snow Blizzard Parent Mobile"), 0) << "rain replaces the blizzard";
  EXPECT_EQ(effectsNamed(body(), "Rain Storm Parent Mobile"), 1);
}

// Four frames a second keep the hundred seconds of snowfall short.
TEST(WeatherSnow, GrowsByStepsOfTwoSecondsToItsFullCover) {
  GameRun run(1, 4);
  run.startUp();
  Main* main = run.main();
  ASSERT_NE(main, nullptr);
  main->startRoutine(main->makeSnow());
  EXPECT_EQ(main->snowAmount, 0) << "nothing before the first wait";
  // At 0.25 s a frame this is 7 frames, one short of the first two-second step.
  run.runSeconds(1.75);
  EXPECT_EQ(main->snowAmount, 0);
  // Now 2.25 s have passed, which holds one step of 0.012.
  run.runSeconds(0.5);
  EXPECT_NEAR(main->snowAmount, 0.012f, 1e-6);
  run.runSeconds(2);
  EXPECT_NEAR(main->snowAmount, 0.024f, 1e-6);
  // The total is 100.25 s, so fifty steps of 0.012 make 0.6; the tolerance is wider here because
  // fifty float additions gather rounding error.
  run.runSeconds(96);
  EXPECT_NEAR(main->snowAmount, 0.6f, 1e-5);
  // Four more seconds would hold two more steps, 0.024, if the routine were still running.
  main->setSnow(0);
  run.runSeconds(4);
  EXPECT_EQ(main->snowAmount, 0) << "the snowfall has ended after its fiftieth step";
}

TEST_F(WeatherTest, WithoutAPlayerBodyOnlyTheWeatherChanges) {
  // The roster as it stands before the cast has a player body.
  const eng::ObjectRef playerBody = Main::ch[2];
  // The roster is static, so the entry has to be put back below; the checks in between are
  // non-fatal and cannot skip that.
  Main::ch[2] = nullptr;
  s.main->Rainny();
  EXPECT_EQ(s.main->whether, 1);
  s.main->ThunderStorm();
  EXPECT_EQ(s.main->whether, 1);
  EXPECT_EQ(s.main->whether1.get(), nullptr);
  EXPECT_EQ(s.main->whether2.get(), nullptr);
  EXPECT_EQ(run.log.count("weather: no player body yet"), 1);
  s.main->Sunny();
  EXPECT_EQ(s.main->whether, 0);
  Main::ch[2] = playerBody;
  s.main->Rainny();
  EXPECT_TRUE(s.main->whether1) << "the effect comes once the player has a body";
}

TEST_F(WeatherTest, AMissingEffectTemplateIsLoggedOnceAndSkipped) {
  s.main->Rainny();
  EXPECT_EQ(s.main->showWeatherEffect("No Such Weather", "RainInner", "RainOuter"), nullptr);
  // The second failing call is there for the log count below, which must stay at one.
  EXPECT_EQ(s.main->showWeatherEffect("No Such Weather", "RainInner", "RainOuter"), nullptr);
  run.runFrames(1);
  EXPECT_EQ(run.log.count("no effect template \"No Such Weather\""), 1);
  EXPECT_EQ(s.main->whether1.get(), nullptr) << "the old effect went all the same";
  EXPECT_EQ(effectsNamed(body(), "Rain Storm Parent Mobile"), 0);
}

}  // namespace
