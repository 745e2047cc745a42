// Endings the player's situations share: money picked up, the held
// weapon's muzzle taken, the player seated on a swing.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/input/input.h"
#include "engine/scene/object.h"
#include "game_fixture.h"

namespace {

using game_test::GameRun;

// Checks how three of the player's situations end, by calling the character's methods directly on
// objects created for the purpose in a running game. Each test builds a Play, which starts the
// game first and only then fetches the player and the manager from it. A failed start is recorded
// without stopping the constructor, so the tests assert the pointers before they use them.
struct Play {
  Play() {
    EXPECT_TRUE(run.startNewGame(1.5));
    player = run.character(2);
    main = run.main();
  }
  GameRun run{7};
  game::Character* player = nullptr;
  game::Main* main = nullptr;
};

TEST(PlayerActions, MoneyPickUpsGiveTheirRangeAndLeaveNothingBehind) {
  Play p;
  ASSERT_TRUE(p.player);
  game::Character& c = *p.player;
  struct Case {
    const char* name;
    // The range runs from base - 5 to base + 29: 60 gives 55 to 89, 180 gives 175 to 209.
    int base, least, most;
  } cases[] = {{"Coin", 60, 55, 89}, {"Dollar_bag", 120, 115, 149}, {"Gold_bar", 180, 175, 209}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    int least = 1 << 30, most = 0;
    for (int i = 0; i < 60; ++i) {
      eng::SceneObject* money = p.run.scene().createObject(k.name);
      c.pickupItemObj = money;
      c.triggerItemObj = money;
      c.pickupItem = 3;
      const int before = c.money;
      c.pickupMoney(k.base);
      least = std::min(least, c.money - before);
      most = std::max(most, c.money - before);
      EXPECT_FALSE(c.pickupItemObj);
      EXPECT_FALSE(c.triggerItemObj);
      EXPECT_EQ(c.pickupItem, -1);
      EXPECT_TRUE(money->destroyPending());
    }
    EXPECT_GE(least, k.least);
    EXPECT_LE(most, k.most);
    // Strict, so a payout that never varies fails even when it lies within the range.
    EXPECT_LT(least, most);
  }
}

TEST(PlayerActions, TheMuzzleOfTheHeldWeaponAndTheSwingSeat) {
  Play p;
  ASSERT_TRUE(p.player && p.main && p.player->crosshair);
  game::Character& c = *p.player;
  eng::SceneObject* bow = p.run.scene().createObject("bow");
  eng::SceneObject* muzzle = p.run.scene().createObject("bow_gunFire");
  muzzle->transform().setParent(&bow->transform());
  c.holdItem = bow;
  c.takeMuzzle();
  EXPECT_EQ(c.gunfire.get(), muzzle);
  EXPECT_TRUE(c.crosshair->activeSelf());

  eng::SceneObject* seat = p.run.scene().createObject("swing2");
  seat->transform().setPositionAndRotation({3, 1, 4}, eng::Quaternion::euler(0, 90, 0));
  // A non-zero start shows that sitting down resets the value.
  p.main->swing_axis2 = 12;
  c.sitOnSwing(seat, true);
  EXPECT_EQ(c.transform().parent(), &seat->transform());
  // Local to the seat, so the seat's own place and turn don't enter into it.
  EXPECT_NEAR(c.transform().localPosition().y, -0.8f, 1e-5f);
  EXPECT_TRUE(p.main->onSwing2);
  EXPECT_EQ(p.main->swing_axis2, 0);
  // Moving the stick gets the player off again.
  eng::input().setAxis("Vertical", 1);
  p.run.runFrames(1);
  eng::input().setAxis("Vertical", 0);
  EXPECT_FALSE(p.main->onSwing2);
  EXPECT_EQ(c.transform().parent(), nullptr);
}

}  // namespace
