// Both toilets, the errands of a full bladder: girls wait for one of the two
// stalls of the girls' toilet (the first tried first), boys take a stall or
// a urinal of the boys' restroom as they wished; the relief, the stall kept
// until its holder has gone, and the girl who should not be in the boys' room.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/scene/object.h"
#include "game/character/character.h"
#include "game/errand_scene.h"
#include "game/game_fixture.h"
#include "game/manager/main.h"
#include "game/manager/main2.h"
#include "game/manager/scene_util.h"
#include "game/school_class.h"
#include "game/walkers.h"

namespace {

using errand_scene::ErrandScene;
using errand_scene::flatDistance;
using errand_scene::of;
using game::Character;
using game::Main;
using game_test::GameRun;
using school_class::balloonText;
using st = Character::st;

constexpr int kBoy = 1;
constexpr int kStallWish = 2999;  // the restroom's wish roll: a stall up to here

eng::Vector3 at(const eng::SceneObject* o) { return o->transform().position(); }

// A seed whose first draw of 0..9999 wishes for a stall (or not).
std::uint32_t seedWishing(bool stall) {
  for (std::uint32_t seed = 1;; ++seed) {
    eng::Random r(seed);
    if ((r.range(0, 9999) <= kStallWish) == stall) return seed;
  }
}

// The boys' restroom routine begun on `c` with its wish drawn from `seed`.
void enterRestroom(Character* c, std::uint32_t seed) {
  c->state = of(st::mensToilet);
  c->speed = 3;
  eng::gameRandom().setSeed(seed);
  c->startRoutine(c->stateMensToilet());
}

TEST(Toilets, GirlsTakeTheFirstFreeStallAndWaitWhileBothAreTaken) {
  GameRun run;
  ErrandScene scene(run);
  ASSERT_TRUE(Main::Toilet01Pos && Main::Toilet02Pos);
  Character* first = scene.person(10, {-1.5f, 0, -12.5f});
  Character* second = scene.person(11, {-0.7f, 0, -12.5f});
  Character* third = scene.person(12, {-2.3f, 0, -12.5f});
  ASSERT_TRUE(first && second && third && first->toilet03);
  const eng::Vector3 room = at(first->toilet03.get());
  scene.watched = first;
  scene.frame();
  // Each one's bladder fills as she is sent: the slow tick would send her on its own.
  const auto send = [](Character* c) {
    c->urine = 90;
    ErrandScene::start(c, st::actToilet, c->toilet03.get());
  };
  send(first);
  ASSERT_TRUE(scene.runUntil([&] { return Main::Toilet01 != -1; }, 10));
  EXPECT_EQ(Main::Toilet01, first->no) << "the first stall first";
  EXPECT_EQ(Main::Toilet02, -1);
  send(second);
  ASSERT_TRUE(scene.runUntil([&] { return Main::Toilet02 != -1; }, 10));
  EXPECT_EQ(Main::Toilet02, second->no);
  send(third);
  ASSERT_TRUE(scene.runUntil([&] { return scene.balloons.said(third->no, "hurry up"); }, 10));

  // Seated, the first girl's bladder is held at 92.4 until she is relieved.
  ASSERT_TRUE(scene.runUntil([&] { return first->isSitdown; }, 10));
  EXPECT_LT(eng::Vector3::distance(first->transform().position(), at(Main::Toilet01Pos.get())), 0.01f);
  bool relieved = false;
  ASSERT_TRUE(scene.runUntil(
      [&] {
        if (first->urine < 1) {
          relieved = scene.floating("-92");
          return true;
        }
        first->urine = 92.4f;
        return false;
      },
      15));
  EXPECT_TRUE(relieved) << "the level before, as a whole number";
  EXPECT_TRUE(scene.balloons.said(first->no, "I feel so much better"));

  // Back in the room, still on the errand: the stall is still hers.
  bool keptOnErrand = true;
  ASSERT_TRUE(scene.runUntil(
      [&] {
        keptOnErrand = keptOnErrand && Main::Toilet01 == first->no;
        return first->state != of(st::actToilet);
      },
      20));
  EXPECT_TRUE(keptOnErrand);
  EXPECT_EQ(first->state, of(st::freetime));
  EXPECT_LT(flatDistance(first->transform().position(), room), 1.5f);
  // Out of the errand and 1.5 m away, it is given back.
  ASSERT_TRUE(scene.runUntil([&] { return Main::Toilet01 != first->no; }, 3));
  // The girl who waited gets a stall once one is free.
  ASSERT_TRUE(scene.runUntil([&] { return Main::Toilet01 == third->no || Main::Toilet02 == third->no; }, 20));
  EXPECT_EQ(third->state, of(st::actToilet));
}

TEST(Toilets, ABladderShortOfFullSendsTheGirlBackAndAStallIsKeptNearIt) {
  GameRun run;
  ErrandScene scene(run);
  ASSERT_TRUE(Main::Toilet02Pos);
  Character* full = scene.person(10, walkers::kField);
  Character* nearlyFull = scene.person(11, walkers::kField + eng::Vector3(2, 0, 0));
  ASSERT_TRUE(full && nearlyFull);
  full->urine = 80;
  nearlyFull->urine = 79.9f;
  for (Character* c : {full, nearlyFull}) ErrandScene::start(c, st::actToilet, c->toilet03.get());
  EXPECT_EQ(nearlyFull->state, of(st::freetime)) << "at the first check";
  scene.runSeconds(1);
  EXPECT_EQ(full->state, of(st::actToilet));

  // A stall holder out of the errand keeps her stall within 1.5 m of it, and
  // one still on it keeps it from anywhere.
  const eng::Vector3 stall = at(Main::Toilet02Pos.get());
  Character* holder = scene.person(12, stall + eng::Vector3(0, 0, -1.0f));
  ASSERT_TRUE(holder);
  Main::Toilet02 = holder->no;
  scene.runSeconds(2);
  EXPECT_EQ(Main::Toilet02, holder->no);
  holder->state = of(st::actToilet);
  holder->transform().setPosition(stall + eng::Vector3(0, 0, -3));
  scene.runSeconds(2);
  EXPECT_EQ(Main::Toilet02, holder->no);
  holder->state = -1;
  holder->transform().setPosition(stall + eng::Vector3(0, 0, -1.6f));
  scene.runSeconds(1.5);
  EXPECT_EQ(Main::Toilet02, -1);
}

TEST(Toilets, BoysTakeAPlaceAsTheyWishedForIt) {
  GameRun run;
  ErrandScene scene(run);
  game::Main2* pools = game::componentAt<game::Main2>(run.find("/Main2"));
  ASSERT_TRUE(pools);
  ASSERT_EQ(pools->mensToilets.size(), 6u);
  std::vector<eng::Vector3> place;
  for (const eng::ObjectRef& p : pools->mensToilets) {
    ASSERT_TRUE(p);
    place.push_back(at(p.get()));
  }
  // Stalls 0 and 1 and the first urinal in use, their users standing at them.
  int nextNo = 20;
  for (std::size_t taken : {0u, 1u, 3u}) {
    Character* user = scene.person(nextNo, place[taken], 0, kBoy);
    ASSERT_TRUE(user);
    user->freeze = true;
    pools->mensToiletsOwn[taken] = nextNo++;
  }
  const eng::SceneObject* entrance = pools->wayPoints[1].get();
  ASSERT_TRUE(entrance);
  Character* stallWisher = scene.person(10, at(entrance), 0, kBoy);
  Character* urinalWisher = scene.person(11, at(entrance) + eng::Vector3(1, 0, 0), 0, kBoy);
  Character* relieved = scene.person(12, at(entrance) + eng::Vector3(-1, 0, 0), 0, kBoy);
  ASSERT_TRUE(stallWisher && urinalWisher && relieved);
  scene.watched = stallWisher;
  scene.frame();
  stallWisher->urine = 85;
  urinalWisher->urine = 85;
  relieved->urine = 19;

  ErrandScene::start(relieved, st::mensToilet);
  EXPECT_EQ(relieved->state, of(st::freetime)) << "not full enough: straight back";
  EXPECT_NE(balloonText(*relieved), "I'll go to\n the boys restroom.");

  enterRestroom(stallWisher, seedWishing(true));
  enterRestroom(urinalWisher, seedWishing(false));
  std::vector<eng::Vector3> urinalWalks;
  bool reliefShown = false;
  ASSERT_TRUE(scene.runUntil(
      [&] {
        if (urinalWalks.empty() || !(urinalWalks.back() == urinalWisher->goalPos))
          urinalWalks.push_back(urinalWisher->goalPos);
        if (stallWisher->urine < 1 && !reliefShown) reliefShown = scene.floating("-85");
        return stallWisher->state == of(st::freetime) && urinalWisher->state == of(st::freetime);
      },
      40));
  // The stall wisher passes the taken stalls and takes the free one, never a urinal.
  EXPECT_EQ(pools->mensToiletsOwn[2], stallWisher->no);
  for (std::size_t urinal : {3u, 4u, 5u}) EXPECT_NE(pools->mensToiletsOwn[urinal], stallWisher->no);
  EXPECT_TRUE(stallWisher->isSitdown);
  EXPECT_TRUE(reliefShown);
  EXPECT_TRUE(scene.balloons.said(stallWisher->no, "good"));
  // The urinal wisher heads for the first urinal though it is taken, then
  // moves on to the next.
  ASSERT_GE(urinalWalks.size(), 3u);
  EXPECT_LT(flatDistance(urinalWalks[1], place[3]), 0.3f);
  EXPECT_LT(flatDistance(urinalWalks[2], place[4]), 0.3f);
  EXPECT_EQ(pools->mensToiletsOwn[4], urinalWisher->no);
  EXPECT_EQ(pools->mensToiletsOwn[3], 22) << "the user of the first keeps it";
  for (Character* boy : {stallWisher, urinalWisher}) {
    SCOPED_TRACE(boy->no);
    EXPECT_LT(boy->urine, 1);
    EXPECT_TRUE(boy->newGoalTanomu) << "handed over to free time";
    EXPECT_FALSE(boy->wait);
  }
}

TEST(Toilets, AGirlInTheBoysRestroomEmbarrassesTheBoyWhoSeesHer) {
  GameRun run;
  ErrandScene scene(run);
  Character* boy = scene.person(10, {-7, 0, -11}, 0, kBoy);
  Character* girl = scene.person(11, {-7, 0, -9}, 0, 0);  // 2 m in front of him
  ASSERT_TRUE(boy && girl);
  scene.frame();
  boy->inMensToilet = girl->inMensToilet = true;
  girl->freeze = true;
  boy->urine = 85;
  ErrandScene::start(boy, st::mensToilet);
  EXPECT_EQ(balloonText(*boy), "I'll go to\n the boys restroom.");
  scene.frame();
  EXPECT_EQ(balloonText(*boy), "Why？");
  EXPECT_TRUE(boy->wait);
  ASSERT_TRUE(scene.runUntil([&] { return !boy->wait; }, 8));
  // Not embarrassed by a girl outside the room.
  girl->inMensToilet = false;
  ASSERT_TRUE(scene.runUntil([&] { return boy->state == of(st::freetime); }, 30));
  EXPECT_LT(boy->urine, 1);
}

TEST(Toilets, AFullBladderSendsGirlsToTheStallsAndBoysToTheRestroom) {
  GameRun run;
  ErrandScene scene(run);
  game::Main2* pools = game::componentAt<game::Main2>(run.find("/Main2"));
  ASSERT_TRUE(pools);
  Character* girl = scene.person(10, {-1.5f, 0, -14}, 0, 0);
  Character* boy = scene.person(11, {-6.5f, 0, -16}, 0, kBoy);
  ASSERT_TRUE(girl && boy);
  for (Character* c : {girl, boy}) {
    c->urine = 85;
    ErrandScene::start(c, st::freetime);
  }
  ASSERT_TRUE(scene.runUntil([&] { return girl->urine < 1 && boy->urine < 1; }, 40));
  EXPECT_TRUE(scene.took(girl->no, st::actToilet));
  EXPECT_TRUE(scene.took(boy->no, st::mensToilet));
  EXPECT_TRUE(Main::Toilet01 == girl->no || Main::Toilet02 == girl->no);
  bool boyPlace = false;
  for (int owner : pools->mensToiletsOwn) boyPlace = boyPlace || owner == boy->no;
  EXPECT_TRUE(boyPlace);
  ASSERT_TRUE(scene.runUntil([&] { return girl->state == of(st::freetime) && boy->state == of(st::freetime); }, 15));
}

}  // namespace
