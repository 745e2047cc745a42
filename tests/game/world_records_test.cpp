// The seats, flats and house doorways of the school as its first frame
// leaves them.
#include <gtest/gtest.h>

#include "game/game_fixture.h"
#include "game/world/chair.h"
#include "game/world/house.h"
#include "game/world/one_room.h"

namespace {

TEST(WorldRecords, SeatsStartFreeFlatsKnowTheirSpotsAndHousesTheirManager) {
  game_test::GameRun run;
  const auto chairs = run.scene().findAllComponents<game::chair>(true);
  ASSERT_FALSE(chairs.empty());
  for (game::chair* c : chairs) c->reserveNo = 7;  // as if taken before the first step
  const auto flats = run.scene().findAllComponents<game::OneRoom>(true);
  const auto houses = run.scene().findAllComponents<game::house>(true);
  ASSERT_FALSE(flats.empty());
  ASSERT_FALSE(houses.empty());
  run.runFrames(1);

  bool maidCafeSeat = false;
  for (const game::chair* c : chairs) {
    if (!c->gameObject().activeInHierarchy()) continue;
    EXPECT_EQ(c->reserveNo, -1) << c->gameObject().path();
    maidCafeSeat = maidCafeSeat || c->type != 0;
  }
  EXPECT_TRUE(maidCafeSeat);  // the scene's café kinds are kept
  for (const game::OneRoom* f : flats) {
    EXPECT_TRUE(f->home && f->chair && f->bed && f->toilet) << f->gameObject().path();
  }
  for (const game::house* h : houses) {
    if (!h->gameObject().activeInHierarchy()) continue;
    EXPECT_TRUE(h->main) << h->gameObject().path();
    EXPECT_TRUE(h->first);
  }
}

}  // namespace
