// The town's armed patrol figure: it shoots at a player in clear sight
// within 15 m, not through a wall, and waits when its target is dropped.
#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "game/character/character.h"
#include "game/combat/police_bullet.h"
#include "game/manager/main.h"
#include "game/manager/scene_util.h"
#include "game/reaction_scene.h"
#include "game/world/mob.h"

namespace {

using game::Mob;
using game::PoliceBullet;

struct Patrol {
  reaction_scene::Field f{0};
  Mob* mob = nullptr;
  std::vector<float> shots;  // game seconds of each police bullet seen
  Patrol() { mob = game::componentAt<Mob>(f.run.find("/PatrolFigure")); }
  eng::Vector3 at() const { return mob->transform().position(); }
  // Runs, noting the new police bullets and where the first one heads.
  eng::Vector3 firstFw;
  int firstOwner = 0;
  void watch(double seconds) {
    const double end = f.run.engine().time().time + seconds;
    while (f.run.engine().time().time < end) {
      f.run.runFrames(1);
      for (PoliceBullet* b : f.run.scene().findAllComponents<PoliceBullet>()) {
        eng::SceneObject* o = &b->gameObject();
        if (seen(o)) continue;
        if (shots.empty()) {
          firstFw = b->fw;
          firstOwner = b->owner;
        }
        shots.push_back(static_cast<float>(f.run.engine().time().time));
        known.push_back(o);
      }
    }
  }
  std::vector<eng::ObjectRef> known;
  bool seen(eng::SceneObject* o) const {
    for (const eng::ObjectRef& k : known)
      if (k.get() == o) return true;
    return false;
  }
};

TEST(PatrolFigure, ShootsAPlayerInClearSightEveryFiveToSixSeconds) {
  Patrol p;
  ASSERT_TRUE(p.f.ready() && p.mob);
  // The player 8 m ahead of the figure, on open ground by the road.
  p.f.player->transform().setPosition(p.at() + p.mob->transform().forward() * 8);
  p.watch(13);
  ASSERT_GE(p.shots.size(), 2u);
  EXPECT_EQ(p.firstOwner, Mob::kBulletOwner);
  const eng::Vector3 hips = p.f.player->playerHipmaster->transform().position();
  const eng::Vector3 toHips = (hips - p.mob->gunfire->transform().position()).normalized();
  EXPECT_GT(eng::Vector3::dot(p.firstFw, toHips), 0.95f);
  for (std::size_t i = 1; i < p.shots.size(); ++i) {
    EXPECT_GE(p.shots[i] - p.shots[i - 1], 5.0f);
    EXPECT_LE(p.shots[i] - p.shots[i - 1], 6.6f);
  }
}

TEST(PatrolFigure, NoShotBehindAWallOrBeyondFifteenMetres) {
  Patrol p;
  ASSERT_TRUE(p.f.ready() && p.mob);
  // The furnace chamber's back wall between the figure and the player.
  p.mob->stopAllRoutines();
  p.mob->transform().setPositionAndRotation({-30, 0, -74}, eng::Quaternion::identity());
  p.f.player->transform().setPosition({-30, 0, -70.2f});
  p.watch(3);
  EXPECT_TRUE(p.shots.empty());
  p.f.player->transform().setPosition({-30, 0, -74 + 16});
  p.watch(3);
  EXPECT_TRUE(p.shots.empty());
}

TEST(PatrolFigure, ADroppedTargetLeavesTheFigureWaiting) {
  Patrol p;
  ASSERT_TRUE(p.f.ready() && p.mob);
  p.f.player->transform().setPosition(p.at() + eng::Vector3{40, 0, 0});
  p.mob->lookTarget = -1;
  p.mob->isGoal = true;
  p.mob->goal = {};
  p.mob->stopAllRoutines();
  p.mob->startRoutine(p.mob->stateSakura());
  const eng::Vector3 before = p.at();
  p.f.run.runSeconds(2);
  EXPECT_LT(eng::Vector3::distance(p.at(), before), 0.1f);  // the agent may settle it onto the ground
  EXPECT_FALSE(p.mob->goal);
  p.mob->lookTarget = 2;
  p.f.run.runSeconds(2);
  EXPECT_EQ(p.mob->goal.get(), &p.f.player->gameObject());
}

}  // namespace
