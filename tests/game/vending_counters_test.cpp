// The player's drink machines and food counters (row 48) and getting off the
// bus or the tram (row 49).
#include <gtest/gtest.h>

#include <string>

#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "game/activities/food_names.h"
#include "game/character/character.h"
#include "game/manager/main.h"
#include "game/manager/scene_util.h"
#include "game/player/action_rows.h"
#include "game/player/joypad.h"
#include "game/reaction_scene.h"

namespace {

using game::Character;
using game::Main;
using game::RowOutcome;
using reaction_scene::Field;

// Calls the two action rows directly and reads what a single call leaves behind: the prompt, the
// money, the held item and the outcome. The fixture sets the player beside a machine or counter
// and clicks or withholds the A pad for just that call, so the offer and the purchase can be
// checked apart. Shop adds the clerk that the first counter looks for. Main's English and
// shopperNo are static and outlive a fixture, so a test must set the values it depends on.
struct Counters {
  Field f{1};
  Character& p() { return *f.player; }
  Main& m() { return *f.m; }

  Counters() {
    Main::English = true;
    // The hand must start empty, because the machines and the school counter offer nothing to a
    // player who holds something.
    if (f.player) {
      f.player->holdItem = {};
      f.player->isItemHave = -1;
    }
  }
  // One call of a row, with the A pad clicked for it or not.
  RowOutcome row(game::ActionRow rowFunction, bool a) {
    // The flag is written in both cases, so a false also wipes out an earlier click, and it is
    // cleared after the call so that one click buys once.
    auto* joypad = game::componentAt<game::Joypad>(f.m->_joypadA);
    if (joypad) joypad->onClicked = a;
    game::ActionFrame frame{p(), m()};
    const RowOutcome outcome = rowFunction(frame);
    if (joypad) joypad->onClicked = false;
    return outcome;
  }
  RowOutcome row48(bool a = false) { return row(game::vendingAndCountersRow, a); }
  RowOutcome row49(bool a = false) { return row(game::getOffRow, a); }
  // The player `metres` from `o` along x.
  void standBy(const eng::SceneObject& o, float metres) {
    // Detached first, so that no former parent, such as a vehicle, carries the player along after
    // it is placed.
    p().transform().setParent(nullptr);
    p().transform().setPosition(o.transform().position() + eng::Vector3{metres, 0, 0});
  }
  int objectsNamed(const std::string& name) {
    int n = 0;
    // An object marked for destruction can still be in the list, so it is left out of the count.
    for (eng::SceneObject* o : f.run.scene().allObjects())
      if (o->name() == name && !o->destroyPending()) ++n;
    return n;
  }
};

TEST(VendingAndCounters, AMachineSellsForOneTwentyCents) {
  Counters c;
  ASSERT_TRUE(c.f.ready() && c.p().drink);
  eng::SceneObject& machine = *c.p().drink;
  c.standBy(machine, 0.5f);
  // Counted beforehand because the scene may hold objects of this name already; only the
  // difference tells of a sale.
  const int colas = c.objectsNamed("Cola");
  // One cent short of the price of 120. The refused click still ends the frame, but takes no money
  // and sets down no drink.
  c.p().money = 119;
  EXPECT_EQ(c.row48(true), RowOutcome::endFrame);
  EXPECT_EQ(c.p().preAction1, "Cola:Not enough money($1.2)");
  EXPECT_EQ(c.p().money, 119);
  EXPECT_EQ(c.objectsNamed("Cola"), colas);

  // Exactly the price is enough. The call without a click only shows the prompt; the click then
  // takes 120 - 120 = 0.
  c.p().money = 120;
  EXPECT_EQ(c.row48(), RowOutcome::endFrame);
  EXPECT_EQ(c.p().preAction1, "(A)Buy Cola");
  EXPECT_EQ(c.p().money, 120);
  EXPECT_EQ(c.row48(true), RowOutcome::endFrame);
  EXPECT_EQ(c.p().money, 0);
  EXPECT_EQ(c.objectsNamed("Cola"), colas + 1) << "the drink is set down, named without (Clone)";
  EXPECT_FALSE(c.p().holdItem) << "the bought drink lies on the machine";

  Main::English = false;
  // Well above the price, so that the prompt is the offer and not the refusal.
  c.p().money = 500;
  c.row48();
  EXPECT_EQ(c.p().preAction1, "(A)Cola购买");

  // A metre away, or holding anything, the machine offers nothing.
  c.standBy(machine, 1.0f);
  EXPECT_EQ(c.row48(), RowOutcome::notApplicable);
  c.standBy(machine, 0.5f);
  // Any object will do as the held item. The player is back at 0.5 m first, so only the full hand
  // can explain the refusal.
  c.p().holdItem = c.f.run.find("/Main");
  EXPECT_EQ(c.row48(), RowOutcome::notApplicable);
}

TEST(VendingAndCounters, OfTwoMachinesWithinReachTheFirstServes) {
  Counters c;
  ASSERT_TRUE(c.f.ready() && c.p().drink && c.p().drink2);
  eng::SceneObject& first = *c.p().drink;
  eng::SceneObject& water = *c.p().drink2;
  // With the machines 0.6 m apart and the player 0.3 m along, both are equally near, so their
  // order decides and not the distance.
  water.transform().setPosition(first.transform().position() + eng::Vector3{0.6f, 0, 0});
  c.standBy(first, 0.3f);
  c.p().money = 1000;
  c.row48();
  EXPECT_EQ(c.p().preAction1, "(A)Buy Cola");
  // The counterpart shows that the second machine does sell once the first is out of reach, here
  // 1.5 m away.
  water.transform().setPosition(first.transform().position() + eng::Vector3{1.8f, 0, 0});
  c.standBy(first, 1.5f);  // 0.3 m from the water machine only
  c.row48();
  EXPECT_EQ(c.p().preAction1, "(A)Buy water_bottle");
}

// Both pointers stay null when their object is absent, so a test asserts before it uses them.
// Main::shopperNo ties the clerk to the school counter; the test of the second counter sets it to
// -1 to do without one.
struct Shop : Counters {
  Character* clerk = nullptr;
  eng::SceneObject* counter = nullptr;
  Shop() {
    counter = p().shop.get();
    if (f.ready()) {
      clerk = &f.put(0, {0, 0, 0}, 54);
      Main::shopperNo = clerk->no;
    }
  }
  // The clerk is moved along z while standBy moves the player along x, so each distance to the
  // counter can be set without changing the other.
  void clerkAt(float metres) { clerk->transform().setPosition(counter->transform().position() + eng::Vector3{0, 0, metres}); }
};

TEST(VendingAndCounters, TheSchoolCounterNeedsItsClerk) {
  Shop s;
  ASSERT_TRUE(s.f.ready() && s.counter);
  s.standBy(*s.counter, 0.3f);
  s.p().money = 200;
  // The clerk counts as present at 1.9 m but not at 2.1 m. The player has 200, so the refusal can
  // only come from the missing clerk.
  s.clerkAt(2.1f);
  EXPECT_EQ(s.row48(true), RowOutcome::endFrame);
  EXPECT_EQ(s.p().preAction1, "You can't buy\nbecause no clerk");
  EXPECT_EQ(s.p().money, 200);
  s.clerkAt(1.9f);
  // Within reach but dead is the same as no clerk. He is revived before the money runs short, so
  // each refusal has one cause.
  s.clerk->isDead = true;
  s.row48();
  EXPECT_EQ(s.p().preAction1, "You can't buy\nbecause no clerk");
  s.clerk->isDead = false;
  s.p().money = 119;
  s.row48(true);
  EXPECT_EQ(s.p().preAction1, "Not enough money($1.2)");
  EXPECT_EQ(s.p().money, 119);
  EXPECT_FALSE(s.p().holdItem);

  s.p().money = 200;
  // Zeroed so that the sale can be read off directly: the player goes from 200 to 80, the clerk
  // from 0 to 120, and locked[3] from 0 to 1.
  s.clerk->money = 0;
  s.m().mis1.locked[3] = 0;
  s.row48();
  EXPECT_EQ(s.p().preAction1, "(A)Buy food($1.2)");
  EXPECT_EQ(s.row48(true), RowOutcome::endFrame);
  EXPECT_EQ(s.p().money, 80);
  EXPECT_EQ(s.clerk->money, 120);
  EXPECT_EQ(s.m().mis1.locked[3], 1);
  ASSERT_TRUE(s.p().holdItem);
  EXPECT_EQ(s.p().holdItem->name(), game::foodObjectName(s.p().isItemHave));
  // Holding the food, the counter offers nothing more.
  EXPECT_EQ(s.row48(true), RowOutcome::notApplicable);
  EXPECT_EQ(s.p().money, 80);
}

TEST(VendingAndCounters, TheCountersSellOnlyTheShopsFoods) {
  Shop s;
  ASSERT_TRUE(s.f.ready() && s.counter);
  s.clerkAt(1);
  s.standBy(*s.counter, 0.3f);
  // Indexed by food number. The isBuyFood assertion comes before the write, so a number that is
  // not a shop food ends the test first.
  bool seen[21] = {};
  for (int i = 0; i < 40; ++i) {
    // Each round needs an empty hand and the price in full, or the row would not sell again.
    s.p().itemDelete();
    s.p().money = 120;
    ASSERT_EQ(s.row48(true), RowOutcome::endFrame);
    const int f = s.p().isItemHave;
    ASSERT_TRUE(Character::isBuyFood(f)) << f;
    ASSERT_TRUE(s.p().holdItem);
    EXPECT_EQ(s.p().holdItem->name(), game::foodObjectName(f));
    seen[f] = true;
  }
  int kinds = 0;
  // Each bool adds 0 or 1, giving the number of different foods among the 40 purchases. Only a
  // lower bound is asked for, since the draw varies.
  for (bool b : seen) kinds += b;
  EXPECT_GT(kinds, 5) << "the draw spreads over the list";
}

TEST(VendingAndCounters, TheSecondCounterPaysNobody) {
  Shop s;
  ASSERT_TRUE(s.f.ready());
  ASSERT_GT(s.m().points.size(), 1u);
  eng::SceneObject* counter = s.m().points[1].get();
  ASSERT_NE(counter, nullptr);
  // Placing a character can run frames, so the player is put at the counter only afterwards.
  Character* seller = walkers::place(s.f.run, 58, counter->transform().position() + eng::Vector3{0, 0, 2.5f}, 55);
  ASSERT_NE(seller, nullptr);
  Main::shopperNo = -1;
  s.standBy(*counter, 0.3f);
  s.p().money = 300;
  s.row48(true);
  EXPECT_EQ(s.p().preAction1, "You can't buy\nbecause no clerk") << "2.5 m is too far";
  // A tenth of a metre nearer is enough. This counter reaches further for its seller than the
  // school counter, which already refuses at 2.1 m.
  seller->transform().setPosition(counter->transform().position() + eng::Vector3{0, 0, 2.4f});
  // Both start at 0 so that staying at 0 means something: the player pays 300 - 120 = 180, yet the
  // seller gets nothing and locked[3] is not raised.
  seller->money = 0;
  s.m().mis1.locked[3] = 0;
  s.row48();
  EXPECT_EQ(s.p().preAction1, "(A)Buy food($1.2)");
  EXPECT_EQ(s.row48(true), RowOutcome::endFrame);
  EXPECT_EQ(s.p().money, 180);
  EXPECT_EQ(seller->money, 0);
  EXPECT_EQ(s.m().mis1.locked[3], 0) << "no mission here";
  EXPECT_TRUE(Character::isBuyFood(s.p().isItemHave));
}

TEST(VendingAndCounters, GettingOffTheBusAndTheTram) {
  Counters c;
  ASSERT_TRUE(c.f.ready() && c.m().bus && c.m().tram);
  const struct {
    const char* name;
    eng::SceneObject* vehicle;
    const char* prompt;
  } rides[] = {{"bus", c.m().bus.get(), "(A)Get off bus"}, {"Tram", c.m().tram.get(), "(A)Get off Tram"}};
  for (const auto& r : rides) {
    SCOPED_TRACE(r.name);
    // isBus is set for the tram as well; busName tells the two rides apart, and the player rides
    // as a child of the vehicle.
    c.p().isBus = true;
    c.p().busName = r.name;
    c.p().transform().setParent(&r.vehicle->transform());
    c.p().transform().setLocalPosition({0, 0.28f, 0});
    // The prompt alone must not end the ride. It appears in preAction2, not in the preAction1 that
    // the machines and counters use.
    EXPECT_EQ(c.row49(), RowOutcome::endFrame);
    EXPECT_EQ(c.p().preAction2, r.prompt);
    EXPECT_TRUE(c.p().isBus);
    EXPECT_EQ(c.row49(true), RowOutcome::endFrame);
    EXPECT_FALSE(c.p().isBus);
    EXPECT_EQ(c.p().transform().parent(), nullptr);
    const eng::Transform& v = r.vehicle->transform();
    // The player lands two units to the vehicle's own right, so the expected spot turns with its
    // heading. With the ride over, the row no longer applies.
    EXPECT_LT(eng::Vector3::distance(c.p().transform().position(), v.position() + v.right() * 2), 1e-3f);
    EXPECT_EQ(c.row49(), RowOutcome::notApplicable);
  }
}

}  // namespace
