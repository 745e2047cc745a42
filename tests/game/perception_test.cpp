// Who a character notices: the nearest visible character of a kind and the
// sight test, on the soccer field with a wall put up by the test.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/layers.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "game/character/character.h"
#include "game/game_fixture.h"
#include "game/character/walk_support.h"
#include "game/manager/main.h"
#include "game/walkers.h"

namespace {

using game::Character;
using game_test::GameRun;

const eng::Vector3 kAway{200, 0, 0};

struct Field {
  GameRun run;
  Character* searcher = nullptr;
  std::vector<Character*> others;  // roster numbers 11, 12, ...
  eng::SceneObject* wall = nullptr;

  Field() {
    searcher = walkers::place(run, 10, walkers::kField);
    for (int no = 11; no <= 13; ++no) others.push_back(walkers::place(run, no, walkers::kField + kAway));
    wall = run.scene().createObject("wall");
    auto* box = wall->addComponent<eng::BoxCollider>();
    box->setSize({4, 3, 0.1f});
    wall->transform().setPosition(kAway);
  }
  // Puts character 11 + i at searcher + offset (standing unless walking).
  void put(int i, const eng::Vector3& offset, bool walking = false) {
    Character* c = others[static_cast<std::size_t>(i)];
    c->transform().setPosition(walkers::kField + offset);
    c->isGoal = !walking;
  }
  void reset() {
    for (Character* c : others) {
      c->transform().setPosition(walkers::kField + kAway);
      c->isGoal = true;
      c->isDead = false;
      c->type = 0;
    }
    wall->transform().setPosition(kAway);
    searcher->lookableNearestNo = -1;
    frame();
  }
  // One frame, then the physics queries see every collider where the test
  // put it (on its own a frame holds no physics step one time in six).
  void frame() {
    run.runFrames(1);
    run.engine().service<eng::PhysicsWorld>()->syncTransforms();
  }
  void wallAhead(float z) {
    wall->transform().setPosition(walkers::kField + eng::Vector3(0, 1.5f, z));
  }
};

TEST(Perception, TheNearestVisibleCharacterByDistanceFacingAndSightLine) {
  Field f;
  ASSERT_TRUE(f.searcher && f.others[2]);
  const auto nearest = [&](int kind = 0) {
    f.frame();
    return f.searcher->GetNearest0(kind);
  };
  const float side25 = std::sqrt(2.5f * 2.5f - 0.09f);
  const float side35 = std::sqrt(3.5f * 3.5f - 0.09f);

  f.reset();
  f.put(0, {0, 0, -1.4f}, true);
  EXPECT_EQ(nearest(), -1) << "1.4 m straight behind";

  f.reset();
  f.put(0, {side25, 0, -0.3f});
  EXPECT_EQ(nearest(), 11) << "2.5 m, 0.3 m behind the facing plane";
  f.put(0, {side35, 0, -0.3f});
  EXPECT_EQ(nearest(), -1) << "3.5 m, 0.3 m behind the facing plane";

  f.reset();
  // Scanned first, the walker's 5 % sets the bar the stander then misses.
  f.put(0, {1, 0, std::sqrt(2.05f * 2.05f - 1)}, true);
  f.put(1, {-1, 0, std::sqrt(3.0f)});
  EXPECT_EQ(nearest(), 11) << "a walker at 2.05 m counts nearer than a stander at 2.0 m";

  f.reset();
  f.wallAhead(0.6f);
  f.put(0, {0, 0, 1.2f});
  EXPECT_EQ(nearest(), 11) << "1.2 m behind a wall";
  f.put(0, {0, 0, 5});
  EXPECT_EQ(nearest(), -1) << "5 m behind a wall";

  // A third body with a solid collider (as the player's capsule) blocks.
  f.reset();
  auto* capsule = f.others[0]->gameObject().addComponent<eng::CapsuleCollider>();
  capsule->setRadius(0.3f);
  capsule->setHeight(1.8f);
  capsule->setCenter({0, 0.9f, 0});
  f.put(0, {0, 0, 3});
  f.put(1, {0, 0, 6});
  f.others[0]->isDead = true;
  EXPECT_EQ(nearest(), -1) << "a body between blocks the line to the living one beyond";
  EXPECT_EQ(nearest(1), 11);
}

TEST(Perception, TwoStudentsInTheOpenSeeEachOtherThroughTheirOwnBodyColliders) {
  Field f;
  ASSERT_TRUE(f.searcher && f.others[0]);
  Character* other = f.others[0];
  // The player's controller capsule stands in for any solid body collider.
  auto* capsule = other->gameObject().addComponent<eng::CapsuleCollider>();
  capsule->setRadius(0.3f);
  capsule->setHeight(1.6f);
  capsule->setCenter({0, 0.8f, 0});
  f.reset();
  f.put(0, {0, 0, 5});
  other->transform().setRotation(eng::Quaternion::euler(0, 180, 0));
  f.frame();
  EXPECT_EQ(f.searcher->GetNearest0(0), 11);
  EXPECT_EQ(other->GetNearest0(0), 10);
  EXPECT_TRUE(f.searcher->lookable(11, 10));
  EXPECT_TRUE(other->lookable(10, 10));
  ASSERT_TRUE(f.searcher->hit.has_value()) << "the line ends in the other's capsule";
}

TEST(Perception, TheCarriedBodyIsNeverFoundAndACachedTeacherIsReturnedAsItIs) {
  Field f;
  ASSERT_TRUE(f.searcher);
  Character* player = walkers::place(f.run, 2, walkers::kField + eng::Vector3(0, 0, -30));
  ASSERT_NE(player, nullptr);
  f.reset();
  f.put(0, {0, 0, 1});
  f.others[0]->isDead = true;
  player->isDakko = 11;
  f.frame();
  // The player's frame holds a carried body at its hands: this one is held
  // right in front of the searcher.
  f.put(0, {0, 0, 1});
  f.run.engine().service<eng::PhysicsWorld>()->syncTransforms();
  EXPECT_EQ(f.searcher->GetNearest0(6), -1);
  EXPECT_EQ(f.searcher->GetNearest0(7), -1);
  player->isDakko = -1;
  EXPECT_EQ(f.searcher->GetNearest0(7), 11);

  f.reset();
  f.others[1]->type = 1;
  f.others[2]->type = 1;
  f.put(1, {0, 0, 6});
  f.put(2, {0, 0, 2});
  f.others[1]->isDead = true;
  f.searcher->lookableNearestNo = 12;
  f.frame();
  EXPECT_EQ(f.searcher->GetNearest0(2), 12);
  f.searcher->lookableNearestNo = -1;
  EXPECT_EQ(f.searcher->GetNearest0(2), 13);
}

// The nearest living one as a walk through the roster finds it, casting a
// sight line to every candidate nearer than the best so far.
int rosterWalk(Character& viewer) {
  eng::PhysicsWorld* physics = game::physicsWorld();
  const eng::Vector3 here = viewer.transform().position();
  const eng::Vector3 facing = viewer.transform().forward();
  float best = 999;
  int result = -1;
  for (std::size_t n = 0; n < game::Main::chcc.size(); ++n) {
    const Character* c = game::Main::chcc[n].get();
    if (!c || static_cast<int>(n) == viewer.no || c->isExit || !c->playerHead || c->isDead) continue;
    const eng::Vector3 offset = c->transform().position() - here;
    float d = offset.magnitude();
    if (!(d < best)) continue;
    if (!c->isGoal) d *= 0.95f;
    const float a = eng::Vector3::dot(offset, facing);
    if ((a < -0.2f && d > 3) || (a < -0.4f && d > 0.2f && d < 3)) continue;
    if (d >= 1.5f) {
      const auto hit = physics->linecast(viewer.playerHead->transform().position(),
                                         c->playerHead->transform().position(), 1u << eng::kDefaultLayer,
                                         eng::TriggerInteraction::Ignore);
      if (hit && !game::isWithin(hit->object.get(), &c->gameObject())) continue;
    }
    result = static_cast<int>(n);
    best = d;
  }
  return result;
}

TEST(Perception, TheNearestIsTheRosterWalksChoiceInCrowdsOfWalkersAndStanders) {
  Field f;
  ASSERT_TRUE(f.searcher);
  for (int no = 14; no <= 17; ++no) f.others.push_back(walkers::place(f.run, no, walkers::kField + kAway));
  for (Character* c : f.others) ASSERT_NE(c, nullptr);
  eng::Random random(29);
  int found = 0;
  for (int trial = 0; trial < 150; ++trial) {
    f.reset();
    std::vector<float> radii;
    for (std::size_t i = 0; i < f.others.size(); ++i) {
      // Often nearly as far as one before: a walker and a stander within the walker's 5 %.
      const bool nearTie = !radii.empty() && random.value() < 0.4f;
      const float r = nearTie ? radii[random.index(radii.size())] * random.range(0.94f, 1.02f) : random.range(0.5f, 9.0f);
      radii.push_back(r);
      const float angle = random.range(-2.4f, 2.4f);  // radians off the facing: some behind
      f.put(static_cast<int>(i), {r * std::sin(angle), 0, r * std::cos(angle)}, random.value() < 0.5f);
      f.others[i]->isDead = random.value() < 0.15f;
    }
    if (random.value() < 0.5f)
      f.wall->transform().setPosition(walkers::kField +
                                      eng::Vector3(random.range(-3.0f, 3.0f), 1.5f, random.range(1.0f, 6.0f)));
    f.frame();
    const int expected = rosterWalk(*f.searcher);
    EXPECT_EQ(f.searcher->GetNearest0(0), expected) << "trial " << trial;
    found += expected >= 0;
  }
  EXPECT_GT(found, 75) << "most trials have someone in sight";
}

TEST(Perception, TheSightTestAtItsEdgesAndForMissingCharacters) {
  Field f;
  ASSERT_TRUE(f.searcher);
  f.reset();
  f.wallAhead(-0.2f);
  f.put(0, {0, 0, -0.4f});
  f.frame();
  EXPECT_TRUE(f.searcher->lookable(11, 10)) << "0.4 m behind, through a wall";
  f.reset();
  f.put(0, {0, 0, 4});
  f.frame();
  const float d = f.searcher->getDistance(11);
  EXPECT_FALSE(f.searcher->lookable(11, d));
  EXPECT_TRUE(f.searcher->lookable(11, d + 0.01f));
  // Guards and zombies are numbered past the roster's end in some games.
  EXPECT_FALSE(f.searcher->lookable(72, 10));
  EXPECT_FALSE(f.searcher->lookable(-1, 10));
  EXPECT_EQ(f.searcher->getDistance(72), 9999);
  EXPECT_EQ(f.searcher->getDot(72), 0);
  EXPECT_EQ(f.searcher->getHP(72), 0);
  EXPECT_TRUE(f.run.log.contains("roster: no character numbered"));
}

}  // namespace
