// The shop markers' goods (row 35 of the player's table): restocking a held
// stack, bullets for an aimed gun, and everything else into empty hands.
#include <gtest/gtest.h>

#include <string>

#include "engine/scene/object.h"
#include "game/combat/weapon.h"
#include "game/pickup_scene.h"
#include "game/world/ball2.h"
#include "game/world/buy.h"
#include "game/world/medicine.h"
#include "game/world/ticket.h"

namespace {

using game::Main;
using game::RowOutcome;
using pickup_scene::Counter;

// Plays out sales at a shop counter, where the goods row decides whether to restock, load a gun or
// sell into empty hands. A test builds a Shop, sets the player's purse and hands, puts out a
// marker and calls row(), which shows the prompt and, given the pad button "A", also buys. The
// outcome is read back from the player's money, held item and magazines, from the prompt, and from
// the purse of whoever is paid. The clerk on duty and the language live in Main, and hands stay
// filled between calls, so what one sale leaves behind can decide the next.
struct Shop : Counter {
  // A marker of its own: an object named "item" selling `itemName`.
  eng::SceneObject* marker(const std::string& itemName, int price, int no = 0) {
    eng::SceneObject* o = scene().createObject("item");
    auto* goods = o->addComponent<game::buy>();
    goods->itemName = itemName;
    goods->price = price;
    goods->no = no;
    offer(o);
    return o;
  }
  // The base must be named here: this row hides Counter::row, so an unqualified call with two
  // arguments would not find it.
  RowOutcome row(const char* pad = nullptr) { return Counter::row(game::shopGoodsRow, pad); }
  // Callers that go on to use the returned object assert first that it is not null.
  eng::SceneObject* hold(const std::string& path, int itemNo = 100) {
    eng::SceneObject* o = make(path);
    give(p, o, itemNo);
    return o;
  }
};

TEST(ShopGoods, RestockThenBulletsThenEmptyHandsInThatOrder) {
  Shop s;
  ASSERT_TRUE(s.f.ready());
  s.p.money = 500;
  // A held bow at the arrows: one more arrow.
  eng::SceneObject* bow = s.hold("bow");
  ASSERT_NE(bow, nullptr);
  bow->getComponent<game::ball2>()->zansu = 4;
  s.marker("arrow", 100);
  EXPECT_EQ(s.row("A"), RowOutcome::endFrame);
  EXPECT_EQ(s.prompt(), "(A)Buy arrow($1)");
  EXPECT_EQ(bow->getComponent<game::ball2>()->zansu, 5);
  // The manager's zanKnife follows the held stack even when that stack is a bow's arrows: both
  // read 5.
  EXPECT_EQ(s.m.zanKnife, 5);
  EXPECT_EQ(s.p.money, 400);
  // Holding anything, a general marker offers nothing and the walk goes on.
  s.marker("Cola", 120);
  // The purse holds 400 and the Cola costs 120, so it is the bow still in hand that rules the sale
  // out, not the price.
  EXPECT_EQ(s.row("A"), RowOutcome::notApplicable);
  EXPECT_EQ(s.p.money, 400);
  // Empty hands at the bullets: no gun, no offer.
  s.p.holdItem = {};
  // Empty hands are written as -1 because 0 is a valid item number: the Cola bought below has
  // number 0 and leaves isItemHave at 0.
  s.p.isItemHave = -1;
  // With a clerk on duty, the missing gun is what is left to refuse the bullets.
  Main::shopperNo2 = s.f.at(0).no;
  s.marker("bullets", 1000);
  EXPECT_EQ(s.row(), RowOutcome::notApplicable);
  // Empty hands, exactly the price: the goods are bought and the purse is empty.
  s.marker("Cola", 400);
  EXPECT_EQ(s.row("A"), RowOutcome::endFrame);
  EXPECT_EQ(s.p.money, 0);
  ASSERT_TRUE(s.p.holdItem);
  EXPECT_EQ(s.p.holdItem->name(), "Cola");
  EXPECT_EQ(s.p.isItemHave, 0);
  // Plain foods pay nobody.
  EXPECT_EQ(s.f.at(0).money, 0);
}

// Bullets need a clerk on duty, alive and not a zombie, and a gun in hand. The first four rows
// each break one of these and expect no sale; the last meets them all.
TEST(ShopGoods, BulletsOnlyFromALivingHumanClerkForAnAimedGun) {
  Shop s;
  ASSERT_TRUE(s.f.ready());
  game::Character& clerk = s.f.at(0);
  const struct {
    const char* what;
    bool onDuty, dead;
    int kind;
    const char* held;
    bool offered;
  } cases[] = {
      {"no clerk", false, false, 0, "Pistol", false},
      {"a dead clerk", true, true, 0, "Pistol", false},
      {"a zombie clerk", true, false, 51, "Pistol", false},
      {"no gun", true, false, 0, "Rock", false},
      {"a living clerk and a pistol", true, false, 49, "Pistol", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // -1 stands for nobody on duty; the clerk character itself remains in the scene.
    Main::shopperNo2 = c.onDuty ? clerk.no : -1;
    clerk.isDead = c.dead;
    clerk.type = c.kind;
    // One Shop serves all the cases, so purses and the magazine count are set back before each
    // sale, or an earlier payment would be counted again.
    clerk.money = 0;
    s.p.money = 1000;
    s.p.magazine = 0;
    eng::SceneObject* gun = s.hold(c.held, 108);
    ASSERT_NE(gun, nullptr);
    auto* record = gun->getComponent<game::weapon>();
    // The gun's own count is taken before the sale, since a fresh pistol need not start at zero.
    // The lookup may give null for something that is no weapon, hence the guard.
    const int spares = record ? record->magazine : 0;
    s.marker("bullets", 1000);
    EXPECT_EQ(s.row("A"), c.offered ? RowOutcome::endFrame : RowOutcome::notApplicable);
    EXPECT_EQ(s.p.money, c.offered ? 0 : 1000);
    EXPECT_EQ(clerk.money, c.offered ? 1000 : 0);
    EXPECT_EQ(s.p.magazine, c.offered ? 1 : 0);
    if (c.offered) {
      EXPECT_EQ(s.prompt(), "(A)Buy bullets($10)");
      ASSERT_NE(record, nullptr);
      // One purchase raises two counters by one: the player's magazine and the one in the gun's
      // own record.
      EXPECT_EQ(record->magazine, spares + 1);
    }
  }
}

// The dollar figure is the price divided by 100 with the rest dropped, so 150 shows $1 and 50
// shows $0, while yen are shown undivided. The purse is compared with the full price: 149 against
// 150 is already too little. Medicine is shown under a name of its own instead of its itemName.
TEST(ShopGoods, PricesShowWholeDollarsInEnglishAndYenInChinese) {
  Shop s;
  ASSERT_TRUE(s.f.ready());
  const struct {
    const char* itemName;
    int price, no, money;
    bool english;
    const char* prompt;
  } cases[] = {
      {"Onigiri", 150, 16, 500, true, "(A)Buy Onigiri($1)"},
      {"Onigiri", 150, 16, 500, false, "(A)Onigiri购买(150日元)"},
      {"Onigiri", 150, 16, 149, true, "Not enough money($1)"},
      {"Onigiri", 150, 16, 149, false, "钱不够(150日元)"},
      {"medicine", 800, 5, 900, true, "(A)Buy AntiZombie liquid($8)"},
      {"medicine", 800, 5, 900, false, "(A)抗僵尸药购买(800日元)"},
      {"FireWorks2", 500, 0, 900, false, "(A)买烟花2(500日元)"},
      {"feed", 100, 155, 900, false, "(A)买饵(100日元)"},
      {"feed", 50, 155, 900, true, "(A)Buy feed($0)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.prompt);
    Main::English = c.english;
    s.p.money = c.money;
    s.marker(c.itemName, c.price, c.no);
    // No button is pressed, so this checks the prompt alone. A purse that is too small still ends
    // the frame, because the refusal is itself a prompt.
    EXPECT_EQ(s.row(), RowOutcome::endFrame);
    EXPECT_EQ(s.prompt(), c.prompt);
  }
}

TEST(ShopGoods, GoodsWithoutATemplateChargeNothingAndAreLoggedOnce) {
  Shop s;
  ASSERT_TRUE(s.f.ready());
  s.p.money = 500;
  s.marker("NoSuchGoods", 100);
  // The second press shows that the failure is logged once and not on each attempt, and that the
  // prompt and the ended frame stay the same.
  for (int press = 0; press < 2; ++press) {
    EXPECT_EQ(s.row("A"), RowOutcome::endFrame);
    EXPECT_EQ(s.prompt(), "(A)Buy NoSuchGoods($1)");
  }
  EXPECT_EQ(s.p.money, 500);
  EXPECT_FALSE(s.p.holdItem);
  EXPECT_EQ(s.f.run.log.count("shop: no template NoSuchGoods"), 1);
}

TEST(ShopGoods, AKnifeStackStartsWithOneAndEachRestockAddsOne) {
  Shop s;
  ASSERT_TRUE(s.f.ready());
  s.p.money = 1000;
  s.marker("ThrowingKnife", 200, 139);
  s.row("A");
  ASSERT_TRUE(s.p.holdItem);
  EXPECT_EQ(s.p.holdItem->name(), "ThrowingKnife");
  EXPECT_EQ(s.p.isItemHave, 139);
  EXPECT_EQ(s.p.holdItem->getComponent<game::ball2>()->zansu, 1);
  EXPECT_EQ(s.m.zanKnife, 1);
  EXPECT_TRUE(s.p.gunfire);
  ASSERT_TRUE(s.p.crosshair);
  EXPECT_TRUE(s.p.crosshair->activeSelf());
  // The same marker now takes the restock path, because the knives from the first purchase are in
  // hand. Two purchases at 200 bring the purse from 1000 to 600.
  s.row("A");
  EXPECT_EQ(s.prompt(), "(A)Buy ThrowingKnife($2)");
  EXPECT_EQ(s.p.holdItem->getComponent<game::ball2>()->zansu, 2);
  EXPECT_EQ(s.m.zanKnife, 2);
  EXPECT_EQ(s.p.money, 600);
  // Half a second later the stack is in the right hand.
  s.f.run.runSeconds(0.6);
  ASSERT_TRUE(s.p.holdItem);
  EXPECT_NE(s.p.holdItem->transform().parent(), nullptr);
}

TEST(ShopGoods, TicketsPayTheServerOnDutyOnlyWhenAliveHatsPayTheClerkEvenDead) {
  Shop s;
  ASSERT_TRUE(s.f.ready());
  game::Character& server = s.f.at(1);
  const struct {
    const char* itemName;
    int no;
    bool hairPost, dead, paid;
    const char* line;
  } cases[] = {
      {"HairTicket", 0, true, false, true, "give the ticket\nthey go to \nthe hair saloon"},
      {"HairUndoTicket", 0, true, true, false, "give the ticket\ntheir hair style undo"},
      {"ClothTicket", 3, false, false, true, "give the ticket\nthey go to \nthe clothes store"},
      {"ClothUndoTicket", 0, false, true, false, "give the ticket\ntheir clothes undo"},
      {"ArmyHat", 141, false, true, true, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.itemName);
    // The server holds exactly one of the two posts and the other is vacant, so a payment to the
    // wrong post would not reach this purse.
    s.m.barber2 = c.hairPost ? server.no : -1;
    s.m.clothes2 = c.hairPost ? -1 : server.no;
    server.isDead = c.dead;
    server.money = 0;
    // The hands must be emptied each time, or the goods from the previous case would block this
    // sale.
    s.p.holdItem = {};
    s.p.money = 2000;
    s.p.showTalkText("");
    s.marker(c.itemName, 300, c.no);
    s.row("A");
    // The player pays the 300 whether or not the server receives it; a dead server's ticket money
    // goes to nobody.
    EXPECT_EQ(s.p.money, 1700);
    EXPECT_EQ(server.money, c.paid ? 300 : 0);
    ASSERT_TRUE(s.p.holdItem);
    EXPECT_EQ(s.p.holdItem->name(), c.itemName);
    EXPECT_EQ(s.p.isItemHave, c.no);
    if (*c.line) {
      EXPECT_EQ(reaction_scene::Field::balloon(s.p), c.line);
    }
    if (auto* ticket = s.p.holdItem->getComponent<game::Ticket>()) {
      EXPECT_EQ(ticket->no, c.no);
    }
  }
}

TEST(ShopGoods, ABoughtMedicineKeepsTheLanguageItWasBoughtIn) {
  Shop s;
  ASSERT_TRUE(s.f.ready());
  Main::English = false;
  Main::shopperNo2 = s.f.at(0).no;
  s.f.at(0).isDead = true;  // a dead clerk is paid all the same
  s.p.money = 800;
  s.marker("medicine", 800, 5);
  s.row("A");
  ASSERT_TRUE(s.p.holdItem);
  s.f.run.runFrames(1);
  // The language changes only after the bottle has lived through a frame, and two more frames
  // follow, so a name refreshed every frame would turn English here.
  Main::English = true;
  s.f.run.runFrames(2);
  ASSERT_TRUE(s.p.holdItem);
  const auto* bottle = s.p.holdItem->getComponent<game::Medicine>();
  ASSERT_NE(bottle, nullptr);
  EXPECT_EQ(bottle->name, "抗僵尸药");
  EXPECT_EQ(bottle->no, 5);
  EXPECT_FALSE(bottle->empty);
  EXPECT_EQ(s.f.at(0).money, 800);
}

}  // namespace
