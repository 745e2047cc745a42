// The cat by the player's home: when it comes over, when it strolls, how
// often it re-aims, and that it holds still while the game does.
#include <gtest/gtest.h>

#include "engine/scene/object.h"
#include "game/character/character.h"
#include "game/manager/main.h"
#include "game/manager/scene_util.h"
#include "game/reaction_scene.h"
#include "game/world/cat.h"

namespace {

using game::Main;

struct Yard {
  reaction_scene::Field f{0};
  game::cat* kitty = nullptr;
  Yard() {
    kitty = game::componentAt<game::cat>(f.run.find("/cat"));
    Main::isTopMenu = false;
  }
  eng::Vector3 at() const { return kitty->transform().position(); }
  // The cat at `catAt` and the player `away` from it decide afresh.
  void decide(const eng::Vector3& catAt, const eng::Vector3& away) {
    kitty->stopAllRoutines();
    kitty->transform().setPosition(catAt);
    kitty->isGoal = true;
    f.player->transform().setPosition(catAt + away);
    kitty->startRoutine(kitty->stateCat());
    f.run.runFrames(2);
  }
  eng::Vector3 home() const { return kitty->homePos; }
};

TEST(Cat, ComesToAPlayerAtAMiddleDistanceNearHomeAndStrollsOtherwise) {
  struct Case {
    const char* what;
    float catFromHome;
    float player;
    bool comes;
  };
  const Case cases[] = {
      {"10 m off, at home", 0, 10, true},        {"5 m off", 0, 5, true},
      {"3 m: too close", 0, 3, false},           {"30 m: too far", 0, 30, false},
      {"10 m off, 45 m from home", 45, 10, false}, {"24 m off, 35 m from home", 35, 24, true},
  };
  Yard y;
  ASSERT_TRUE(y.f.ready() && y.kitty);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Along the street west of the home, which is open ground.
    y.decide(y.home() + eng::Vector3{0, 0, -c.catFromHome}, {0, 0, -c.player});
    EXPECT_EQ(y.kitty->goal.get() == &y.f.player->gameObject(), c.comes);
    EXPECT_FALSE(y.kitty->isGoal);
    if (c.comes) {
      EXPECT_LT(eng::Vector3::distance(y.kitty->goalPos, y.f.player->transform().position()), 3.5f);
    }
  }
}

TEST(Cat, AboutThreeStrollsInTenEndAtHome) {
  Yard y;
  ASSERT_TRUE(y.f.ready() && y.kitty);
  int home = 0;
  const int strolls = 60;
  for (int i = 0; i < strolls; ++i) {
    y.decide(y.home() + eng::Vector3{0, 0, -8}, {0, 0, 100});
    ASSERT_FALSE(y.kitty->goal);
    home += eng::Vector3::distance(y.kitty->goalPos, y.home()) < 0.5f;
  }
  EXPECT_GT(home, strolls * 0.15);
  EXPECT_LT(home, strolls * 0.45);
}

TEST(Cat, ReAimsAtMostEveryThreeSecondsAndOnlyWhenThePlayerMovedOn) {
  Yard y;
  ASSERT_TRUE(y.f.ready() && y.kitty);
  y.decide(y.home(), {0, 0, -20});
  ASSERT_TRUE(y.kitty->goal);
  // The player walks away along the street at 2 m/s: the aim changes once per 3 s at most.
  int aims = 0;
  eng::Vector3 aim = y.kitty->goalPos;
  for (int frame = 0; frame < 6 * 60; ++frame) {
    y.f.player->transform().setPosition(y.f.player->transform().position() + eng::Vector3{0, 0, -2.0f / 60});
    y.f.run.runFrames(1);
    if (y.kitty->goalPos != aim) {
      ++aims;
      aim = y.kitty->goalPos;
    }
  }
  EXPECT_GE(aims, 1);
  EXPECT_LE(aims, 2);
  // A player standing still: once aimed at the spot beside the player, the cat keeps it.
  y.decide(y.home(), {0, 0, -20});
  y.f.run.runSeconds(3.5);
  aim = y.kitty->goalPos;
  y.f.run.runSeconds(3.5);
  EXPECT_EQ(y.kitty->goalPos, aim);
}

TEST(Cat, HoldsStillWhilePausedOrAtTheTopMenu) {
  for (bool paused : {true, false}) {
    SCOPED_TRACE(paused);
    Yard y;
    ASSERT_TRUE(y.f.ready() && y.kitty);
    y.decide(y.home(), {0, 0, -15});
    ASSERT_FALSE(y.kitty->isGoal);
    Main::pause = paused;
    Main::isTopMenu = !paused;
    const eng::Vector3 before = y.at();
    y.f.run.runSeconds(1);
    EXPECT_EQ(y.at(), before);
    Main::pause = false;
    Main::isTopMenu = false;
    y.f.run.runSeconds(1);
    EXPECT_GT(eng::Vector3::distance(y.at(), before), 0.5f);
  }
}

}  // namespace
