// The batting game's ball: the swing's power, the pitch count and the nets,
// on the real ballpark with the ball driven straight into its volumes.
#include <gtest/gtest.h>

#include <string>

#include "engine/physics/collider.h"
#include "engine/scene/object.h"
#include "game/character/character.h"
#include "game/manager/main.h"
#include "game/manager/scene_util.h"
#include "game/reaction_scene.h"
#include "game/world/base_ball.h"

namespace {

using game::baseBall;
using game::Main;

// swingPower is called directly, without a scene: sex and model set the base power, the distance
// from the bat scales it, and the heading at contact scales it again and turns the ball's
// direction.
TEST(Baseball, TheSwingsPowerBySexModelDistanceAndTiming) {
  struct Row {
    const char* what;
    int sex, model;
    float distance, heading;
    float power, direction;
  };
  // Most rows vary one input from girl model 1 with power 7.0. At 0.25 the factor is 0.9, so 6.3;
  // beyond 0.4 it is 0.2, so 1.4. A heading of 115 gives 7.0 * 0.7 = 4.9 and turns 20 further to
  // 135; 59 gives the same power and turns 22 back to 37. The edge values show which band a limit
  // belongs to: 110 is still in 100-110, 80 is on time.
  const Row rows[] = {
      {"a boy, any model", 1, 2, 0.1f, 85, 7.0f * 1.3f, 85},
      {"girl model 0", 0, 0, 0.1f, 85, 7.7f, 85},
      {"girl model 1", 0, 1, 0.1f, 85, 7.0f, 85},
      {"girl model 2", 0, 2, 0.1f, 85, 5.95f, 85},
      {"girl model 3", 0, 3, 0.1f, 85, 8.4f, 85},
      {"0.2 is still the sweet spot", 0, 1, 0.2f, 85, 7.0f, 85},
      {"0.2-0.25", 0, 1, 0.25f, 85, 6.3f, 85},
      {"0.25-0.3", 0, 1, 0.3f, 85, 5.6f, 85},
      {"0.3-0.35", 0, 1, 0.35f, 85, 3.5f, 85},
      {"0.35-0.4", 0, 1, 0.4f, 85, 2.1f, 85},
      {"beyond 0.4", 0, 1, 0.41f, 85, 1.4f, 85},
      {"late: above 110", 0, 1, 0.1f, 115, 4.9f, 135},
      {"100-110", 0, 1, 0.1f, 110, 5.6f, 125},
      {"90-100", 0, 1, 0.1f, 100, 6.3f, 110},
      {"80-90 on time", 0, 1, 0.1f, 80, 7.0f, 80},
      {"70-80", 0, 1, 0.1f, 79, 6.3f, 74},
      {"60-70", 0, 1, 0.1f, 60, 5.6f, 48},
      {"early: below 60", 0, 1, 0.1f, 59, 4.9f, 37},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    const baseBall::Swing s = baseBall::swingPower(r.sex, r.model, r.distance, r.heading);
    EXPECT_NEAR(s.power, r.power, 1e-4f);
    EXPECT_FLOAT_EQ(s.heading, r.direction);
  }
}

// The real ballpark with the counts at zero and a pitch speed of 54, which the messages quote. The
// ball stays null without a manager, so tests assert ready() and the ball before using either.
struct Ballpark {
  reaction_scene::Field f{0};
  game::baseBall* ball = nullptr;
  Ballpark() {
    if (!f.m) return;
    ball = game::componentAt<baseBall>(f.m->baseBall);
    f.m->pitcherNo = 0;
    f.m->pitcherBallSpeed = 54;
    f.m->strikeBall = f.m->unfairBall = f.m->outCount = f.m->homeRun = 0;
    if (f.player) f.player->emotion = 0;
  }
  // Null both when the volume is absent and when it has no collider; meet reports either by name.
  eng::Collider* volume(const std::string& name) {
    eng::SceneObject* o = f.run.find("/baseball_stadium01/" + name);
    return o ? o->getComponent<eng::Collider>() : nullptr;
  }
  // The ball in `phase` meets the named volume.
  void meet(int phase, const std::string& name) {
    // The phase decides what a volume means, so it is set before each contact. As used here: 0 the
    // play is over, 1 pitched, 2 swung at, 3 batted, 4 rolling in foul territory, 5 bounced.
    f.m->stateBaseBall = phase;
    eng::Collider* v = volume(name);
    ASSERT_TRUE(v) << name;
    // The trigger handler is called directly, so the result does not depend on the ball's path or
    // on physics.
    ball->onTriggerEnter(*v);
  }
};

TEST(Baseball, FourBallsWalkTheBatterAndThreeStrikesPutHimOut) {
  Ballpark p;
  ASSERT_TRUE(p.f.ready() && p.ball);
  for (int i = 1; i <= 3; ++i) {
    p.meet(1, "ballTarget2");
    EXPECT_EQ(p.f.m->unfairBall, i);
    EXPECT_EQ(p.f.hud(), "Ball 54km/h");
    EXPECT_EQ(p.f.m->stateBaseBall, 0);
  }
  // The fourth ball walks the batter: the message changes and the count starts again from 0
  // instead of showing 4.
  p.meet(1, "ballTarget2");
  EXPECT_EQ(p.f.hud(), "Four Ball 54km/h");
  EXPECT_EQ(p.f.m->unfairBall, 0);

  // Two strikes from two places: the zone itself in phase 1, then the area round it in phase 2.
  // The same area counted as a ball in phase 1 above.
  p.meet(1, "ballTarget");
  p.meet(2, "ballTarget2");  // a missed swing: even the area round the zone is a strike
  EXPECT_EQ(p.f.m->strikeBall, 2);
  EXPECT_EQ(p.f.hud(), "Strike 54km/h");
  p.meet(1, "ballTarget");
  EXPECT_EQ(p.f.hud(), "Strike Out 54km/h");
  EXPECT_EQ(p.f.m->outCount, 1);
  // The strike count is cleared with the out, ready for the next batter.
  EXPECT_EQ(p.f.m->strikeBall, 0);
}

TEST(Baseball, TwoFoulsMakeTwoStrikesAndNoMore) {
  Ballpark p;
  ASSERT_TRUE(p.f.ready() && p.ball);
  // The third foul leaves the count at 2, so a foul can't put the batter out.
  const int expected[] = {1, 2, 2};
  for (int strikes : expected) {
    p.meet(3, "Ami2");
    EXPECT_EQ(p.f.m->strikeBall, strikes);
    EXPECT_EQ(p.f.hud(), "Foul Ball");
    EXPECT_EQ(p.f.m->stateBaseBall, 0);
  }
  // Foul territory, then the ball rolls to a stop: a foul too.
  p.meet(3, "Ami3");
  EXPECT_EQ(p.f.m->stateBaseBall, 4);
  // The fouls above left the count at its limit of 2, where one more would not show; from 0 it
  // does.
  p.f.m->strikeBall = 0;
  // Slow enough to count as stopped, so the next frame's update ends the play.
  p.ball->speed = {0.1f, 0, 0};
  p.f.run.runFrames(1);
  EXPECT_EQ(p.f.m->strikeBall, 1);
  EXPECT_EQ(p.f.m->stateBaseBall, 0);
}

TEST(Baseball, AHomeRunCheersAndABouncedBallComesBackOffTheNet) {
  Ballpark p;
  ASSERT_TRUE(p.f.ready() && p.ball);
  // In phase 3 the ball has not touched the ground, so this net means a home run; the same net in
  // phase 5 below just throws the ball back.
  p.meet(3, "Ami");
  EXPECT_EQ(p.f.m->homeRun, 1);
  EXPECT_EQ(p.f.hud(), "Home Run");
  EXPECT_FLOAT_EQ(p.f.player->emotion, 10);
  EXPECT_EQ(p.f.m->stateBaseBall, 0);

  // The bounce turns x and z round and keeps 0.9 of them: 3 becomes -2.7 and -2 becomes 1.8. The
  // height part, 1, is left alone.
  p.ball->speed = {3, 1, -2};
  p.meet(5, "Ami");
  EXPECT_EQ(p.f.m->homeRun, 1);
  EXPECT_EQ(p.f.m->stateBaseBall, 5);
  EXPECT_NEAR(p.ball->speed.x, -2.7f, 1e-5f);
  EXPECT_NEAR(p.ball->speed.z, 1.8f, 1e-5f);
  EXPECT_FLOAT_EQ(p.ball->speed.y, 1);
}

TEST(Baseball, ASwingMetFarFromTheBatAlwaysMisses) {
  Ballpark p;
  ASSERT_TRUE(p.f.ready() && p.ball && p.f.m->bat0);
  p.f.player->sex = 1;  // the strongest batter
  eng::Collider* bat = p.f.m->bat0->getComponent<eng::Collider>();
  ASSERT_TRUE(bat);
  const eng::Vector3 pitched{5, 0, -5};
  // A single swing proves little, since contact is partly a matter of chance. Offset by 0.3 on
  // both x and z the ball is about 0.42 m from the bat, and all thirty swings must miss, leaving
  // phase and speed untouched.
  for (int swing = 0; swing < 30; ++swing) {
    p.ball->transform().setPosition(p.f.m->bat0->transform().position() + eng::Vector3{0.3f, 0, 0.3f});
    p.ball->speed = pitched;
    p.f.m->stateBaseBall = 2;
    p.ball->onTriggerEnter(*bat);
    ASSERT_EQ(p.f.m->stateBaseBall, 2);
    ASSERT_EQ(p.ball->speed, pitched);
  }
  // Met at the bat itself, the strongest batter connects most of the time.
  int hits = 0;
  for (int swing = 0; swing < 30; ++swing) {
    p.ball->transform().setPosition(p.f.m->bat0->transform().position());
    // Speed and phase are set again for each swing, because a hit changes them and would spoil the
    // next try.
    p.ball->speed = pitched;
    p.f.m->stateBaseBall = 2;
    p.ball->onTriggerEnter(*bat);
    hits += p.f.m->stateBaseBall == 3;
  }
  // Loose limits for a random result: 11 to 29 hits pass, so there must be many hits but also at
  // least one miss.
  EXPECT_GT(hits, 10);
  EXPECT_LT(hits, 30);
}

TEST(Baseball, APitchThroughTheZoneIsAStrikeAndOneOverItABall) {
  struct Pitch {
    float height;
    bool strike;
  };
  // Each pitch gets a fresh ballpark, so a count of 1 can come from that pitch alone.
  for (const Pitch pitch : {Pitch{0.8f, true}, Pitch{1.5f, false}}) {
    SCOPED_TRACE(pitch.height);
    Ballpark p;
    ASSERT_TRUE(p.f.ready() && p.ball);
    // Home plate is at (42, -144); the pitch comes from the mound along (1, 0, -1).
    p.ball->transform().setPosition({41, pitch.height, -143});
    // Normalized first, so the speed is 5 whatever the direction's length. From (41, -143) the
    // diagonal crosses the plate after about 1.4 m. Here the ball really flies, unlike in the
    // tests that call the handler.
    p.ball->speed = eng::Vector3{1, 0, -1}.normalized() * 5;
    p.f.m->stateBaseBall = 1;
    // Phase 0 means that the pitch has been judged, as a strike or a ball.
    ASSERT_TRUE(p.f.run.runUntil([&] { return p.f.m->stateBaseBall == 0; }, 2));
    EXPECT_EQ(p.f.m->strikeBall, pitch.strike ? 1 : 0);
    EXPECT_EQ(p.f.m->unfairBall, pitch.strike ? 0 : 1);
  }
}

}  // namespace
