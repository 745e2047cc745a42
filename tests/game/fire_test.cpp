// The spray can's fire: how many flames may burn, how one spreads, and whom
// it burns.
#include <gtest/gtest.h>

#include <vector>

#include "engine/physics/box_collider.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "game/character/character.h"
#include "game/combat/fire.h"
#include "game/combat_scene.h"
#include "game/game_fixture.h"
#include "game/manager/main.h"
#include "game/manager/scene_util.h"
#include "game/walkers.h"

namespace {

using eng::SceneObject;
using eng::Vector3;
using game::Character;
using game::Main;
using game_test::GameRun;

constexpr float kHp = 1000;

// Flames that have gone out but are still waiting to be destroyed are not counted. The order of
// the list is not relied on anywhere below.
std::vector<game::fire*> flames(GameRun& run) {
  std::vector<game::fire*> out;
  for (game::fire* f : run.scene().findAllComponents<game::fire>())
    if (!f->gameObject().destroyPending()) out.push_back(f);
  return out;
}

// The flame after its first step, or nullptr when it went out at once.
game::fire* lightAt(GameRun& run, const Vector3& at) {
  // Held through a reference and not a plain pointer, because the flame may be destroyed during
  // the frame. Both endings give nullptr: the object already gone, or still there but marked for
  // destruction.
  const eng::ObjectRef flame = game::instantiateNamed("fire", at, eng::Quaternion::identity());
  run.runFrames(1);
  SceneObject* o = flame.get();
  return o && !o->destroyPending() ? o->getComponent<game::fire>() : nullptr;
}

TEST(Fire, TheTwentiethSprayLightsTheTwentyFirstDoesNot) {
  GameRun run;
  combat_scene::Scene s = combat_scene::start(run);
  ASSERT_TRUE(s.main && s.player);
  // Only the counter is raised, to 19; no such flames exist. That is why one spray gives a single
  // flame in the scene while FireCount reads 20.
  s.main->FireCount = game::fire::kMaxCount - 1;
  s.player->startRoutine(s.main->FireSystem());
  run.runFrames(2);
  ASSERT_EQ(flames(run).size(), 1u);
  EXPECT_EQ(s.main->FireCount, 20);
  // Two metres ahead of the player and 0.8 up: a player at the origin facing +z would light (0,
  // 0.8, 2).
  const Vector3 expected = s.player->transform().position() + s.player->transform().forward() * 2 + Vector3(0, 0.8f, 0);
  EXPECT_NEAR((flames(run)[0]->transform().position() - expected).magnitude(), 0, 1e-3f);

  s.player->startRoutine(s.main->FireSystem());
  run.runFrames(2);
  EXPECT_EQ(flames(run).size(), 1u) << "no flame while 20 burn";
  // Nor does one made by other means count: it goes out at once.
  EXPECT_EQ(lightAt(run, walkers::kField + Vector3(5, 0, 5)), nullptr);
  EXPECT_EQ(flames(run).size(), 1u);
  // The refused flame must leave the counter as it found it. If going out took one off without
  // having added one, the limit would drift.
  EXPECT_EQ(s.main->FireCount, 20);
}

TEST(Fire, TheCountComesBackToZeroAfterTheLastFlamesMinute) {
  GameRun run;
  combat_scene::Scene s = combat_scene::start(run);
  game::fire* a = lightAt(run, walkers::kField + Vector3(5, 0.5f, 5));
  game::fire* b = lightAt(run, walkers::kField + Vector3(-5, 0.5f, 5));
  ASSERT_TRUE(a && b);
  EXPECT_EQ(s.main->FireCount, 2);
  // The timers are moved forward so the test need not run the full lifetime. Flame a has 0.2 s
  // left and b 0.5 s, so after 0.3 s only a is out, and after 0.6 s both are.
  a->timer = game::fire::kLifeSeconds - 0.2f;
  b->timer = game::fire::kLifeSeconds - 0.5f;
  run.runSeconds(0.3);
  EXPECT_EQ(s.main->FireCount, 1);
  run.runSeconds(0.3);
  EXPECT_EQ(s.main->FireCount, 0);
  EXPECT_TRUE(flames(run).empty());
}

TEST(Fire, AFlameSpreadsOnceUpwardsAndNeverThroughAWall) {
  GameRun run;
  combat_scene::start(run);
  const Vector3 open = walkers::kField + Vector3(6, 0.5f, 6);
  game::fire* f = lightAt(run, open);
  ASSERT_TRUE(f);
  // Leaves 0.01 s to go, so the frames run next carry the flame past its spreading time.
  f->timer2 = game::fire::kSpreadSeconds - 0.01f;
  run.runFrames(2);
  ASSERT_EQ(flames(run).size(), 2u);
  EXPECT_FALSE(f->flag);
  // The search may return the two flames in either order, so the new one is whichever is not f.
  game::fire* neighbour = flames(run)[0] == f ? flames(run)[1] : flames(run)[0];
  const Vector3 step = neighbour->transform().position() - open;
  EXPECT_NEAR(step.magnitude(), 1, 1e-3f);
  EXPECT_GE(step.y, 0) << "it spreads upwards";
  // The flag is what still allows a flame to spread. Left on, the neighbour could light a third
  // flame and spoil the count of 2.
  neighbour->flag = false;  // only the first flame is watched from here
  f->timer2 = game::fire::kSpreadSeconds - 0.01f;
  run.runFrames(2);
  EXPECT_EQ(flames(run).size(), 2u) << "a flame that spread never spreads again";

  // A flame boxed in by walls on layer "Default" tries again and again in vain.
  const Vector3 boxed = walkers::kField + Vector3(-6, 0.5f, 6);
  // Offsets are taken from the flame's own point. The box has a lid and four sides but no floor,
  // since a flame does not spread downwards.
  auto wall = [&](Vector3 offset, Vector3 size) {
    SceneObject* w = run.scene().createObject("wall");
    w->transform().setPosition(boxed + offset);
    w->addComponent<eng::BoxCollider>()->setSize(size);
  };
  // The lid's underside is 0.6 - 0.05 = 0.55 above the flame, and the inner faces of the sides are
  // 0.55 away as well. A step of 1 therefore has to cross a wall.
  wall({0, 0.6f, 0}, {1.4f, 0.1f, 1.4f});
  wall({0.6f, 0.25f, 0}, {0.1f, 0.8f, 1.4f});
  wall({-0.6f, 0.25f, 0}, {0.1f, 0.8f, 1.4f});
  wall({0, 0.25f, 0.6f}, {1.4f, 0.8f, 0.1f});
  wall({0, 0.25f, -0.6f}, {1.4f, 0.8f, 0.1f});
  game::fire* walled = lightAt(run, boxed);
  ASSERT_TRUE(walled);
  // Includes the two flames in the open. Both have their flag off, so any growth from here on
  // could only come from the walled one.
  const std::size_t before = flames(run).size();
  for (int attempt = 0; attempt < 10; ++attempt) {
    walled->timer2 = game::fire::kSpreadSeconds - 0.01f;
    run.runFrames(2);
  }
  EXPECT_EQ(flames(run).size(), before);
  EXPECT_TRUE(walled->flag) << "it keeps trying";
  // A stored hit shows that a try was made and met something, so the unchanged count is not just a
  // flame that never tried.
  EXPECT_TRUE(walled->hit.has_value());
}

TEST(Fire, ItBurnsWhoeverIsFreeToBurnThePlayerIncluded) {
  struct Case {
    const char* label;
    bool freeze;
    bool riding;
    bool burns;
  };
  const Case cases[] = {
      {"walking", false, false, true},
      {"held still", true, false, false},
      {"riding", false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // A new run for each case, so no flame or dead student carries over into the next one.
    GameRun run;
    combat_scene::start(run);
    Character* student = combat_scene::person(run, 10, 6, 0, 0, kHp);
    ASSERT_TRUE(student);
    student->freeze = c.freeze;
    student->isMobile = c.riding;
    lightAt(run, student->transform().position());
    run.runFrames(3);
    EXPECT_EQ(student->isDead, c.burns);
  }
  // The player's case has a run of its own because it also ends the game, which a student's death
  // is not checked for.
  GameRun run;
  combat_scene::Scene s = combat_scene::start(run);
  lightAt(run, s.player->transform().position());
  run.runFrames(3);
  EXPECT_TRUE(s.player->isDead);
  EXPECT_TRUE(Main::isGameOver);
}

}  // namespace
