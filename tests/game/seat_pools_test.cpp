// The seat pools of "/Main2": places go back once a second when their holder
// has walked away, is gone, or never was in the roster.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/game_fixture.h"
#include "game/manager/main.h"
#include "game/manager/main2.h"

namespace {

using game::Main;
using game::Main2;
using game_test::GameRun;

struct PoolRun {
  PoolRun() : main2(run.find("/Main2")->getComponent<Main2>()) { run.runFrames(1); }

  // A stand-in body for roster number `no` (a plain object: nothing moves it).
  eng::SceneObject* holder(int no, const eng::Vector3& at) {
    eng::SceneObject* body = run.scene().createObject("Holder" + std::to_string(no));
    body->transform().setPosition(at);
    if (Main::ch.size() <= static_cast<std::size_t>(no)) Main::ch.resize(static_cast<std::size_t>(no) + 1);
    Main::ch[static_cast<std::size_t>(no)] = body;
    return body;
  }
  // A place at a whole-metre position, so distances come out exact.
  eng::ObjectRef place(const eng::Vector3& at) {
    eng::SceneObject* p = run.scene().createObject("Place");
    p->transform().setPosition(at);
    return p;
  }
  // Runs to just past the next release check.
  void check() {
    main2->timer = 0;
    run.runFrames(1);
  }

  GameRun run;
  Main2* main2;
};

TEST(SeatPools, TheSchoolsPoolsStartFreeWithTheManager) {
  PoolRun pools;
  ASSERT_NE(pools.main2, nullptr);
  EXPECT_TRUE(pools.main2->main);
  EXPECT_EQ(pools.main2->wayPoints.size(), 31u);
  for (const std::vector<int>* owners : {&pools.main2->libChairsOwn, &pools.main2->mensToiletsOwn,
                                         &pools.main2->CouncilChairsOwn, &pools.main2->SeaChairsOwn}) {
    EXPECT_FALSE(owners->empty());
    for (int owner : *owners) EXPECT_EQ(owner, -1);
  }
}

TEST(SeatPools, AHolderAtTheReleaseDistanceLosesThePlaceAndOneInsideKeepsIt) {
  struct Case {
    const char* pool;
    std::vector<eng::ObjectRef> Main2::*places;
    std::vector<int> Main2::*owners;
    float release;
  };
  const Case cases[] = {{"library", &Main2::libChairs, &Main2::libChairsOwn, 1},
                        {"restroom", &Main2::mensToilets, &Main2::mensToiletsOwn, 2},
                        {"council", &Main2::CouncilChairs, &Main2::CouncilChairsOwn, 1},
                        {"beach", &Main2::SeaChairs, &Main2::SeaChairsOwn, 1.5f}};
  PoolRun pools;
  Main2& m = *pools.main2;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pool);
    (m.*c.places)[0] = pools.place({10, 0, 20});
    (m.*c.places)[1] = pools.place({10, 0, 30});
    pools.holder(3, {10 + c.release, 0, 20});
    pools.holder(4, {10, 0, 30 - (c.release - 0.125f)});
    (m.*c.owners)[0] = 3;
    (m.*c.owners)[1] = 4;
    pools.check();
    EXPECT_EQ((m.*c.owners)[0], -1);
    EXPECT_EQ((m.*c.owners)[1], 4);
    (m.*c.owners)[1] = -1;
  }
}

TEST(SeatPools, TheCheckComesOnceASecondAndAHolderNearbyKeepsItsPlace) {
  PoolRun pools;
  Main2& m = *pools.main2;
  m.libChairs[0] = pools.place({10, 0, 20});
  m.libChairs[1] = pools.place({10, 0, 30});
  pools.holder(3, {10, 0, 20.5f});
  eng::SceneObject* leaving = pools.holder(4, {10, 0, 30});
  m.libChairsOwn[0] = 3;
  m.libChairsOwn[1] = 4;
  m.timer = 1;
  leaving->transform().setPosition({10, 0, 35});
  pools.run.runSeconds(0.9);
  EXPECT_EQ(m.libChairsOwn[1], 4);  // not checked yet
  pools.run.runSeconds(0.2);
  EXPECT_EQ(m.libChairsOwn[1], -1);
  pools.run.runSeconds(5);
  EXPECT_EQ(m.libChairsOwn[0], 3);
}

TEST(SeatPools, GoneOrUnknownHoldersFreeTheirPlacesAndShortOwnerListsLimitTheWalk) {
  PoolRun pools;
  Main2& m = *pools.main2;
  m.SeaChairs.assign({pools.place({0, 0, 0}), pools.place({5, 0, 0}), pools.place({9, 0, 0}), {}, pools.place({20, 0, 0})});
  m.SeaChairsOwn = {3, 70, -7, 6};  // one short of the places
  pools.run.scene().destroy(pools.holder(3, {0, 0, 0}));
  pools.holder(6, {50, 0, 0});  // far from a place that is missing
  pools.run.runFrames(1);
  pools.check();
  EXPECT_EQ(m.SeaChairsOwn, (std::vector<int>{-1, -1, -7, 6}));
}

}  // namespace
