// The batting game's pitcher: the speed of its pitches, when a pitch is
// cancelled and when the pitcher waits.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/math/vector.h"
#include "engine/scene/object.h"
#include "game/activities/pitcher.h"
#include "game/character/character.h"
#include "game/manager/main.h"
#include "game/manager/main2.h"
#include "game/manager/scene_util.h"
#include "game/reaction_scene.h"
#include "game/school_class.h"
#include "game/world/base_ball.h"

namespace {

using game::Character;
using game::Main;
using reaction_scene::Field;
using st = Character::st;

TEST(Pitcher, ThePitchSpeedMultipliesTheRecordsFactorsInOrder) {
  struct Case {
    const char* what;
    int no, sex, model;
    float expected;  // for a drawn 5
  };
  const Case cases[] = {
      {"roster divisible by 3", 3, 0, 0, 4.5f},      {"remainder 1", 4, 0, 0, 6.0f},
      {"remainder 2: none", 5, 0, 0, 5.0f},          {"a boy", 5, 1, 0, 8.0f},
      {"a girl of model 3", 5, 0, 3, 8.5f},          {"a boy of model 3: the boy's only", 5, 1, 3, 8.0f},
      {"a boy, roster divisible by 3", 3, 1, 0, 7.2f}, {"roster 62 (62 mod 3 is 2)", 62, 0, 0, 9.5f},
      {"roster 62 as a girl of model 3", 62, 0, 3, 16.15f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_NEAR(game::pitchSpeed(c.no, c.sex, c.model, 5), c.expected, 1e-4f);
  }
  EXPECT_EQ(game::pitchSpeedFigure(6.99f), 69);
  EXPECT_EQ(game::pitchSpeedFigure(4.0f), 40);
}

struct Mound {
  Field f{1};
  Character* pitcher = nullptr;
  game::baseBall* ball = nullptr;
  eng::Vector3 mound, plate;

  Mound() {
    auto* m2 = game::componentAt<game::Main2>(f.run.find("/Main2"));
    mound = m2->wayPoints[20]->transform().position();
    plate = m2->wayPoints[21]->transform().position();
    ball = game::componentAt<game::baseBall>(f.m->baseBall);
    pitcher = &f.put(0, mound - walkers::kField + eng::Vector3{2, 0, 2});
    f.m->pitcherNo = pitcher->no;
    f.m->stateBaseBall = 0;
    f.m->inBatterBox = false;
    pitcher->newGoal0(static_cast<int>(st::toBaseBallClub), nullptr);
  }
  bool atMound() {
    return f.run.runUntil(
        [&] {
          return eng::Vector3::distance(pitcher->transform().position(), mound) < 1e-3f &&
                 school_class::animBool(*pitcher, "Pitcher");
        },
        10);
  }
  // The player steps into the box; the HUD carries a line the pitch wait clears.
  void stepIn() {
    f.m->inBatterBox = true;
    f.player->showMessage("batting");
  }
  bool waitEnds(double limit) {
    return f.run.runUntil([&] { return f.hud().empty(); }, limit);
  }
};

TEST(Pitcher, ThePitcherTakesTheMoundAndThrowsTowardHomePlate) {
  Mound t;
  ASSERT_TRUE(t.ball);
  ASSERT_TRUE(t.atMound());
  const eng::Vector3 facing = t.pitcher->transform().forward();
  EXPECT_NEAR(std::atan2(facing.x, facing.z) * 180 / 3.14159265f, 135, 0.5f);
  EXPECT_EQ(t.f.m->unfairBall + t.f.m->strikeBall + t.f.m->outCount + t.f.m->homeRun, 0);
  t.stepIn();
  ASSERT_TRUE(t.waitEnds(6.2));
  // The wind-up, then the pitch: the ball in the hand, aimed near the plate.
  t.f.run.runSeconds(2.3);
  EXPECT_EQ(t.f.m->stateBaseBall, 0);
  ASSERT_TRUE(t.f.run.runUntil([&] { return t.f.m->stateBaseBall == 1; }, 0.3));
  const eng::Vector3 from = t.f.m->baseBall->transform().position();
  ASSERT_TRUE(t.pitcher->playerRightHand);
  EXPECT_LT(eng::Vector3::distance(from, t.pitcher->playerRightHand->transform().position()), 0.05f);
  const float v = t.ball->speed.magnitude();
  // Roster 10 (remainder 1), a girl: 4..7 x 1.2.
  EXPECT_GE(v, 4.8f - 1e-3f);
  EXPECT_LE(v, 8.4f + 1e-3f);
  EXPECT_EQ(t.f.m->pitcherBallSpeed, game::pitchSpeedFigure(v));
  const eng::Vector3 toPlate = (t.plate - from).normalized();
  EXPECT_GT(eng::Vector3::dot(t.ball->speed.normalized(), toPlate), 0.99f);
}

TEST(Pitcher, LeavingTheBoxDuringTheWaitCancelsThePitchButNotDuringTheWindUp) {
  Mound t;
  ASSERT_TRUE(t.atMound());
  // Out of the box 2 s into the 4-6 s wait: no pitch when the wait ends.
  t.stepIn();
  t.f.run.runSeconds(2);
  t.f.m->inBatterBox = false;
  ASSERT_TRUE(t.waitEnds(4.2));
  t.f.run.runSeconds(3);
  EXPECT_EQ(t.f.m->stateBaseBall, 0);
  // Back in: the wait starts over; out again as the wind-up begins: it pitches.
  t.stepIn();
  ASSERT_TRUE(t.waitEnds(6.2));
  t.f.m->inBatterBox = false;
  EXPECT_TRUE(t.f.run.runUntil([&] { return t.f.m->stateBaseBall == 1; }, 2.6));
}

TEST(Pitcher, ACarriedOrFrozenPitcherWaitsAndPitchesOnceFree) {
  struct Case {
    const char* what;
    void (*hold)(Mound&, bool);
  };
  const Case cases[] = {
      {"frozen", [](Mound& t, bool on) { t.pitcher->freeze = on; }},
      {"carried by the player", [](Mound& t, bool on) { t.f.player->isDakko = on ? t.pitcher->no : -1; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Mound t;
    ASSERT_TRUE(t.atMound());
    c.hold(t, true);
    t.stepIn();
    t.f.run.runSeconds(8);
    EXPECT_EQ(t.f.hud(), "batting") << "the pitch wait never began";
    EXPECT_EQ(t.f.m->stateBaseBall, 0);
    c.hold(t, false);
    t.stepIn();  // a fresh line: the old one would soon run out by itself
    EXPECT_TRUE(t.waitEnds(6.2));
    EXPECT_TRUE(t.f.run.runUntil([&] { return t.f.m->stateBaseBall == 1; }, 2.6));
  }
}

}  // namespace
