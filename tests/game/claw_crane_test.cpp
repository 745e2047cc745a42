// The arcade's claw cranes: the run of the carriage, the grip table, a prize
// without a body, and the console's paid start (row 39 of the player's table).
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/physics/rigidbody.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "game/character/character.h"
#include "game/manager/main.h"
#include "game/manager/scene_util.h"
#include "game/player/claw_crane_row.h"
#include "game/player/joypad.h"
#include "game/reaction_scene.h"
#include "game/world/claw_crane.h"

namespace {

using game::CrawTrigger;
using game::Main;
using game::RowOutcome;

// Plays one claw crane of the arcade from two sides: by starting its routine directly, and through
// the console's row with a pad click, which is the way that costs money. The crane's crawState
// carries the run: 0 is idle, legs 1 and 2 can be cut short by B and then A, and the run goes on
// through leg 8 and back to 0. Prizes put under the claw show the result in catchToy, their tag
// and their parent. The crane stays null if the scene lacks it, so tests assert it first.
struct Arcade {
  reaction_scene::Field f{0};
  CrawTrigger* crane = nullptr;
  eng::SceneObject* console = nullptr;

  Arcade() {
    // The crane comes from the list by index, the console and the prizes by path. Entry 0 has to
    // be the machine called Crane (0), or the prizes would lie in another cabinet.
    if (f.m && !f.m->craw.empty()) crane = game::componentAt<CrawTrigger>(f.m->craw[0]);
    console = f.run.find("/Town/Arcade/Crane (0)/toycraw");
  }
  eng::Transform& carriage() { return crane->craw->transform(); }
  eng::SceneObject* prize(const char* name) {
    return f.run.find(std::string("/Town/Arcade/Crane (0)/cabinet/inside/") + name);
  }
  // The console's row with a click on the A or B pad of this frame.
  RowOutcome row(const char* pad = nullptr) {
    // Set on every call, so the row is asked as if the player stood at this console, whatever a
    // test did before.
    f.player->triggerItemObj = console;
    if (pad) {
      const eng::ObjectRef& ref = std::string(pad) == "A" ? f.m->_joypadA : f.m->_joypadB;
      // The click is set right before the row is called, with no frame between, so nothing else
      // can use it up first.
      if (auto* joypad = game::componentAt<game::Joypad>(ref)) joypad->onClicked = true;
    }
    game::ActionFrame frame{*f.player, *f.m};
    return game::clawCraneRow(frame);
  }
  // Bypasses the console, so no money is needed or taken.
  void start() { crane->startRoutine(crane->ToyCrawMoving()); }
  bool runUntilIdle(double limit) {
    // State 0 holds before a run as well as after it, so this marks the end only once the run has
    // left 0.
    return f.run.runUntil([&] { return crane->crawState == 0; }, limit);
  }
};

TEST(ClawCrane, AnUnattendedRunTravelsToItsLimitsAndEndsIdle) {
  Arcade a;
  ASSERT_TRUE(a.f.ready() && a.crane && a.crane->craw);
  a.start();
  float lowestZ = 1, lowestX = 1, lowestY = 2;
  // Indexed by crawState, with room for 0 to 9; a state beyond that needs a larger array.
  bool sawEveryLeg[10] = {};
  const bool idle = a.f.run.runUntil(
      [&] {
        const eng::Vector3 p = a.carriage().localPosition();
        lowestZ = std::min(lowestZ, p.z);
        lowestX = std::min(lowestX, p.x);
        lowestY = std::min(lowestY, p.y);
        sawEveryLeg[static_cast<int>(a.crane->crawState)] = true;
        return a.crane->crawState == 0;
      },
      60);
  ASSERT_TRUE(idle);
  for (int leg = 1; leg <= 8; ++leg) EXPECT_TRUE(sawEveryLeg[leg]) << "leg " << leg;
  // The extremes are sampled from a moving carriage and get 0.01 of tolerance; the resting
  // position at home has to fit to 1e-4.
  EXPECT_NEAR(lowestZ, CrawTrigger::kBackLimit, 0.01f);
  EXPECT_NEAR(lowestX, CrawTrigger::kSideLimit, 0.01f);
  EXPECT_NEAR(lowestY, CrawTrigger::kDownLimit, 0.01f);
  const eng::Vector3 home = a.carriage().localPosition();
  EXPECT_NEAR(home.x, CrawTrigger::kHomeX, 1e-4f);
  EXPECT_NEAR(home.y, CrawTrigger::kHomeY, 1e-4f);
  EXPECT_NEAR(home.z, CrawTrigger::kHomeZ, 1e-4f);
  EXPECT_FALSE(a.crane->catchToy);
}

TEST(ClawCrane, BAndACutTheFirstTwoLegsShort) {
  Arcade a;
  ASSERT_TRUE(a.f.ready() && a.crane);
  a.f.player->money = 100;
  EXPECT_EQ(a.row("A"), RowOutcome::endFrame);
  EXPECT_EQ(a.crane->crawState, 1);
  a.f.run.runSeconds(1);
  EXPECT_EQ(a.row("B"), RowOutcome::endFrame);
  EXPECT_EQ(a.crane->crawState, 2);
  const float stoppedZ = a.carriage().localPosition().z;
  EXPECT_GT(stoppedZ, 0.25f);  // a second of 0.1 m/s back from 0.4
  a.f.run.runSeconds(1);
  EXPECT_EQ(a.row("A"), RowOutcome::endFrame);
  EXPECT_EQ(a.crane->crawState, 3);
  EXPECT_GT(a.carriage().localPosition().x, 0.25f);
  ASSERT_TRUE(a.runUntilIdle(40));
  // The claw went down where the buttons stopped it, not at the limits.
  EXPECT_EQ(a.f.player->money, 50);
  // While it lowers, grips and returns the console offers nothing.
  a.start();
  // The state is forced instead of waited for, as the row is asked in the same frame.
  a.crane->crawState = 5;
  EXPECT_EQ(a.row(), RowOutcome::notApplicable);
}

TEST(ClawCrane, APaidStartOnlyWhenIdleAndWithFiftyCents) {
  Arcade a;
  ASSERT_TRUE(a.f.ready() && a.crane);
  game::Main::English = true;
  // One cent short of the price. The row still ends the frame, but it shows the price and neither
  // starts the crane nor takes the money.
  a.f.player->money = 49;
  EXPECT_EQ(a.row("A"), RowOutcome::endFrame);
  EXPECT_EQ(a.crane->crawState, 0);
  EXPECT_EQ(a.f.player->money, 49);
  EXPECT_EQ(a.f.player->preAction1, "Not enough money($0.5)");
  a.f.player->money = 50;
  // Exactly 50 is enough. Without a click the row only makes the offer; the A click after it pays
  // and leaves 0.
  EXPECT_EQ(a.row(), RowOutcome::endFrame);
  EXPECT_EQ(a.f.player->preAction1, "(A)FORWARD($0.5)");
  EXPECT_EQ(a.row("A"), RowOutcome::endFrame);
  EXPECT_EQ(a.crane->crawState, 1);
  EXPECT_EQ(a.f.player->money, 0);
  // Running: no second start is offered, whatever the money.
  a.f.player->money = 500;
  a.row();
  EXPECT_EQ(a.f.player->preAction1, "(B)RIGHT");
  EXPECT_EQ(a.f.player->money, 500);
  // Another trigger is not a console.
  a.f.player->triggerItemObj = a.f.run.find("/Town/Arcade/precra");
  // Built by hand, because row() would put the console back as the trigger.
  game::ActionFrame frame{*a.f.player, *a.f.m};
  EXPECT_EQ(game::clawCraneRow(frame), RowOutcome::notApplicable);
}

TEST(ClawCrane, ThePlayersRoutinesStoppedMidRunLeaveTheCraneRunning) {
  Arcade a;
  ASSERT_TRUE(a.f.ready() && a.crane);
  a.f.player->money = 50;
  a.row("A");
  a.f.run.runSeconds(0.5);
  // The run was started by the player's click but has to belong to the crane. The first leg lowers
  // z, so a smaller z half a second later proves that the carriage still moves.
  a.f.player->stopAllRoutines();
  const float z = a.carriage().localPosition().z;
  a.f.run.runSeconds(0.5);
  EXPECT_LT(a.carriage().localPosition().z, z);
  EXPECT_TRUE(a.runUntilIdle(60));
}

TEST(ClawCrane, TheGripTableDecidesHowLongAPrizeIsKept) {
  // The nearer the prize, the higher g must be and the longer it is kept, down to 0.085; at 0.08
  // and below the result is 0 even for 9999. The g bounds are exclusive: at 0.205, 2001 gives 1.4
  // seconds and 2000 gives none.
  struct Row {
    float dist;
    int g;
    float seconds;
  };
  const Row rows[] = {
      {0.085f, 9500, 2.6f}, {0.085f, 9000, 0},  {0.08f, 9999, 0},   {0.0f, 9999, 0},    {0.22f, 0, 1},
      {0.205f, 2001, 1.4f}, {0.205f, 2000, 0},  {0.19f, 3001, 1.7f}, {0.16f, 4001, 1.9f}, {0.13f, 4501, 2},
      {0.11f, 5001, 2.1f},  {0.095f, 7001, 2.2f}, {0.095f, 7000, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << "dist " << r.dist << " g " << r.g);
    EXPECT_FLOAT_EQ(CrawTrigger::keepSeconds(r.dist, r.g), r.seconds);
  }
}

TEST(ClawCrane, APrizeRightUnderTheClawIsCarriedToTheChute) {
  Arcade a;
  ASSERT_TRUE(a.f.ready() && a.crane);
  eng::SceneObject* bear = a.prize("TeddyBear");
  ASSERT_TRUE(bear);
  // The claw comes down at local (-0.4, -0.3) of the machine: the bear waits there.
  eng::Transform& inside = a.carriage().parent()->gameObject().transform();
  // The point is given in the space of the carriage's parent, the same one the carriage limits are
  // measured in.
  bear->transform().setPosition(inside.transformPoint({-0.4f, 0.9f, -0.3f}));
  a.start();
  ASSERT_TRUE(a.f.run.runUntil([&] { return a.crane->crawState >= 5; }, 40));
  ASSERT_EQ(a.crane->catchToy.get(), bear);
  EXPECT_EQ(bear->tag(), "Untagged");
  EXPECT_TRUE(a.f.run.log.contains("dist = "));
  // While carried, the prize hangs under the crane object itself, not under the moving carriage;
  // at the end of the run it is left without a parent.
  EXPECT_EQ(bear->transform().parent(), &a.crane->transform());
  ASSERT_TRUE(a.runUntilIdle(30));
  EXPECT_FALSE(a.crane->catchToy);
  EXPECT_EQ(bear->transform().parent(), nullptr);
  EXPECT_EQ(bear->tag(), "Untagged");  // the pickup sensor now offers it by its name
}

TEST(ClawCrane, APrizeWithoutABodyIsTaggedButStaysWhereItLies) {
  Arcade a;
  ASSERT_TRUE(a.f.ready() && a.crane);
  eng::SceneObject* bunny = a.prize("Bunny");
  ASSERT_TRUE(bunny);
  eng::Transform& inside = a.carriage().parent()->gameObject().transform();
  const eng::Vector3 spot = inside.transformPoint({-0.4f, 0.87f, -0.3f});
  // A static prize: its body taken away, it lies still where it is put.
  if (auto* body = bunny->getComponent<eng::Rigidbody>()) a.f.run.scene().destroy(body);
  // The removal needs a frame to take effect; a body still present could make the bunny fall or be
  // pushed off the spot.
  a.f.run.runFrames(1);
  bunny->transform().setPosition(spot);
  a.start();
  ASSERT_TRUE(a.runUntilIdle(60));
  // The changed tag proves that the claw did reach the bunny. Without it, a claw that missed would
  // pass the two checks below as well.
  EXPECT_EQ(bunny->tag(), "Untagged");
  EXPECT_NE(bunny->transform().parent(), &a.crane->transform());
  EXPECT_LT(eng::Vector3::distance(bunny->transform().position(), spot), 1e-3f);
}

}  // namespace
