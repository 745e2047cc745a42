// Cleaning the school at 14:30: students scrub the floor round their own
// chair with a deck brush until club time; everybody else has free time.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/math/vector.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "game/character/character.h"
#include "game/character/walk_support.h"
#include "game/game_fixture.h"
#include "game/manager/main.h"
#include "game/school_class.h"
#include "game/walkers.h"

namespace {

using game::Character;
using game::Main;
using game_test::GameRun;
using school_class::animBool;
using st = Character::st;

int of(st s) { return static_cast<int>(s); }

constexpr float kQuarterToThreeLessTen = 53090;  // 14:44:50

TEST(Cleaning, AnybodyButAStudentGoesToFreeTimeAtOnce) {
  GameRun run;
  Main::English = true;
  Character* teacher = walkers::place(run, 49, walkers::kField, 1, 0);
  ASSERT_NE(teacher, nullptr);
  teacher->newGoal0(of(st::cleanSchool), nullptr);
  EXPECT_EQ(teacher->state, of(st::freetime));
  EXPECT_EQ(school_class::balloonText(*teacher), "");
  EXPECT_FALSE(teacher->tempItem);
}

TEST(Cleaning, AStudentScrubsRoundItsChairWithAFreshBrushUntilClubTime) {
  GameRun run;
  walkers::startUp(run);
  Main::English = true;
  Main::speed4 = 4;
  Main* m = run.main();
  // The student's chair on open ground, so that every scrub spot drawn round
  // it is already walkable and stays where it was drawn.
  const eng::Vector3 base = walkers::kField + eng::Vector3(0, 0, 4);
  eng::SceneObject* chair = run.scene().createObject("Chair");
  chair->transform().setPosition(base);
  Character* c = walkers::place(run, 10, walkers::kField);
  ASSERT_NE(c, nullptr);
  walkers::cameraNear(*c);
  Main::studentChair.resize(11);
  Main::studentChair[10] = chair;
  const eng::ObjectRef old = run.scene().createObject("umbrella");
  c->tempItem = old;

  school_class::BalloonLog balloons;
  c->newGoal0(of(st::cleanSchool), nullptr);
  balloons.sample({c});
  EXPECT_TRUE(balloons.said(c->no, "Let's clean"));
  ASSERT_TRUE(run.runUntil([&] { return c->tempItem && c->tempItem->name() == "deckbrush"; }, 10));
  EXPECT_FALSE(old);
  const eng::ObjectRef brush = c->tempItem;
  EXPECT_TRUE(game::isWithin(brush.get(), c->playerRightHand.get()));
  EXPECT_LT(eng::Vector3::distance(c->transform().position(), base), 0.5f);

  // Spot after spot round the chair, scrubbing at each.
  std::vector<eng::Vector3> spots{c->goalPos};
  std::vector<float> speeds{c->speed};
  bool scrubbed = false;
  ASSERT_TRUE(run.runUntil(
      [&] {
        scrubbed = scrubbed || animBool(*c, "Sanity");
        if (!(c->goalPos == spots.back())) {
          spots.push_back(c->goalPos);
          speeds.push_back(c->speed);
        }
        return spots.size() >= 6;
      },
      40));
  EXPECT_TRUE(scrubbed);
  for (std::size_t i = 0; i < spots.size(); ++i) {
    SCOPED_TRACE(i);
    const eng::Vector3 d = spots[i] - base;
    EXPECT_LE(std::fabs(d.x), 2.0f);
    EXPECT_LE(std::fabs(d.z), 2.0f);
    // At least 1 m from the chair as drawn, its up offset counted in.
    EXPECT_GE(std::sqrt(d.x * d.x + d.z * d.z), std::sqrt(1 - 0.3f * 0.3f) - 1e-3f);
    EXPECT_GE(speeds[i], 0.3f);
    EXPECT_LE(speeds[i], 1.0f);
  }
  EXPECT_EQ(c->state, of(st::cleanSchool));
  EXPECT_TRUE(brush);

  // Club time at 14:45 restarts everybody: the brush goes and the scrubbing stops.
  ASSERT_TRUE(run.runUntil([&] { return animBool(*c, "Sanity"); }, 10));
  m->datetime = kQuarterToThreeLessTen;
  m->timeSchedule = 8;
  m->state = of(st::cleanSchool);
  m->setEnabled(true);
  ASSERT_TRUE(run.runUntil([&] { return c->state != of(st::cleanSchool); }, 12));
  EXPECT_FALSE(brush);
  EXPECT_FALSE(c->tempItem);
  EXPECT_FALSE(animBool(*c, "Sanity"));
}

}  // namespace
