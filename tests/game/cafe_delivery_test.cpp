// The player as the fast-food waiter: an assembled tray named after what
// lies on it, handed to a seated customer, paid for when it is the order
// (with the maid café's heart show), the counter's maid called over for a
// tray piled too high, and the order asked for again.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/scene/object.h"
#include "game/cafe_scene.h"
#include "game/canvas_session.h"
#include "game/character/character.h"
#include "game/manager/main.h"
#include "game/player/action_rows.h"
#include "game/player/cafe_delivery.h"
#include "game/school_class.h"
#include "game/world/tray.h"

namespace {

using cafe_scene::kA;
using cafe_scene::kB;
using game::Character;
using game::Main;
using game::RowOutcome;
using school_class::balloonText;

constexpr int kCustomerNo = 10;
constexpr int kCafe = static_cast<int>(Character::st::cafe);

// The order of the rules matters. One bun, two steaks and one cheese miss the double cheese rule,
// which needs two of each, and fall through to "double_burger"; without a bun no filling counts.
TEST(CafeDelivery, ATrayIsNamedByTheFirstRuleThatHolds) {
  struct Case {
    int bun, steak, chease, fish;
    const char* name;
  } cases[] = {
      {0, 2, 2, 0, "no bun"},
      {1, 2, 2, 0, "double_cheese_burger"},
      {1, 3, 5, 0, "double_cheese_burger"},
      {1, 2, 1, 0, "double_burger"},
      {1, 1, 3, 0, "cheese_burger"},
      {1, 1, 0, 0, "burger"},
      {2, 0, 1, 1, "fish_burger"},
      {1, 1, 0, 1, "unknown"},
      {1, 0, 0, 0, "unknown"},
  };
  for (const Case& k : cases) {
    game::tray t;
    t.bun = k.bun;
    t.steak = k.steak;
    t.chease = k.chease;
    t.fish = k.fish;
    EXPECT_EQ(game::burgerName(t), k.name) << k.bun << k.steak << k.chease << k.fish;
  }
  // Pay is in cents, so 1000 later shows as "+$10" in the floating text.
  struct Pay {
    const char* name;
    int cents;
  } pays[] = {{"burger", 200},       {"cheese_burger", 300}, {"double_burger", 600}, {"double_cheese_burger", 1000},
              {"fish_burger", 200},  {"fish_cheese_burger", 400}, {"Cake", 200}};
  for (const Pay& p : pays) EXPECT_EQ(game::deliveryPay(p.name), p.cents) << p.name;
}

// Adds a customer to the café play. When play could not be entered the customer stays null, so
// tests assert both before using them.
struct Cafe : cafe_scene::Play {
  Character* customer = nullptr;

  Cafe() {
    if (!ready()) return;
    putPlayer(cafe_scene::kFastFoodFloor);
    customer = run.character(kCustomerNo);
  }
  // The customer seated 0.6 m before the player, waiting for `order`.
  void seat(const std::string& order, int cafeType) {
    // Puts back what an earlier case may have changed, so the same customer can be seated again
    // and again. The player's hands are left alone: a tray built beforehand survives.
    Character& c = *customer;
    // Running routines are stopped first, so they cannot go on changing the state set below.
    c.stopAllRoutines();
    // The player faces +z, so the customer is straight ahead and turned 180 degrees to face back.
    // The 0.6 m lies inside the serving reach, which is above 0.1 and below 1.
    c.transform().setPositionAndRotation(cafe_scene::kFastFoodFloor + eng::Vector3(0, 0, 0.6f),
                                         eng::Quaternion::euler(0, 180, 0));
    c.state = kCafe;
    c.type = 0;
    c.isDead = c.freeze = false;
    c.timerFast = c.timerFast2 = c.timer5 = 1000;
    c.cafeOrder = order;
    c.cafeType = cafeType;
    c.cafeState = 2;
    c.holdItem = {};
    c.isItemHave = -1;
    c.showTalkText("");
    run.runSeconds(0.35);  // the player's look for the nearest character
  }
  // A tray from the counter's ingredients, in turn.
  void buildTray(const std::vector<std::string>& names) {
    // The touch must be set before the press, because the handler reads it in the frame of the
    // click.
    for (const std::string& name : names) {
      touch(run.find("/Town/FastFood/" + name), 235);
      press(kA);
    }
    // With no ingredient reported any more, the next A can go to the customer.
    untouch();
  }
  // The prompt shows the roster number plus one, so customer 10 reads as "#11" and the name.
  std::string numbered(const std::string& prompt) {
    return prompt + std::to_string(kCustomerNo + 1) + " " + player->getName(kCustomerNo);
  }
  // Whether the held burger reached the customer's hand.
  bool customerHolds(const std::string& name) {
    // The name alone is not enough: the object must also hang below the customer's transform,
    // which shows that it has really changed hands.
    eng::SceneObject* held = customer->holdItem.get();
    return held && held->name() == name && held->transform().isChildOf(customer->transform());
  }
};

bool shown(const std::vector<std::string>& texts, const std::string& text) {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// Two steaks and two cheeses make the ordered double cheese burger, worth 1000 cents. Type 1 seats
// the customer at the fast-food counter, type 0 in the maid café.
TEST(CafeDelivery, TheOrderedBurgerIsPaidToTheWaiter) {
  Cafe c;
  ASSERT_TRUE(c.ready() && c.customer);
  c.buildTray({"bun", "chopped_steak", "chopped_steak", "cheese", "cheese"});
  ASSERT_TRUE(c.player->holdItem);
  c.seat("double_cheese_burger", 1);
  c.player->money = 0;
  // Set by hand so that the number can be followed: it must turn up with the customer while the
  // player's goes back to -1.
  c.player->isItemHave = 231;
  EXPECT_EQ(c.prompt(), c.numbered("(A)Give (B)Recheck order\n#"));
  EXPECT_EQ(c.player->lookTarget, kCustomerNo);
  // Empties the floating texts gathered so far, so that "+$10" can come from this delivery alone.
  game_test::takeFloatingTexts(c.run);
  c.press(kA);
  EXPECT_EQ(c.player->money, 1000);
  EXPECT_TRUE(shown(game_test::takeFloatingTexts(c.run), "+$10"));
  EXPECT_TRUE(c.customerHolds("double_cheese_burger"));
  EXPECT_EQ(c.customer->isItemHave, 231);
  EXPECT_FALSE(c.player->holdItem);
  EXPECT_EQ(c.player->isItemHave, -1);
  c.run.runSeconds(1);
  EXPECT_NE(balloonText(*c.player), "Moe\n Moe\n injection!") << "the fast-food counter has no heart show";
  // Nothing in hand now: only the order can be asked for.
  EXPECT_EQ(c.prompt(), c.numbered("(B)Recheck order\n#"));
}

// One steak with three cheeses is a "cheese_burger", not the "burger" ordered. The customer takes
// it all the same, but the money stays at 300.
TEST(CafeDelivery, ATrayPiledTooHighCallsTheCounterMaidAndAWrongOrderPaysNothing) {
  Cafe c;
  ASSERT_TRUE(c.ready() && c.customer);
  Character* maid = c.run.character(66);
  ASSERT_TRUE(maid);
  // Type 50 is a zombie in these tests, so this makes sure that the maid is still herself and can
  // be called.
  ASSERT_LE(maid->type, 49);
  c.buildTray({"bun", "chopped_steak", "cheese", "cheese", "cheese"});
  c.seat("burger", 1);
  c.player->money = 300;
  c.press(kA);
  EXPECT_TRUE(c.customerHolds("cheese_burger"));
  EXPECT_FALSE(c.player->holdItem);
  EXPECT_EQ(c.player->money, 300);
  EXPECT_EQ(maid->state, static_cast<int>(Character::st::Call));
  // The report names character 2, the player. The empty goal and the -1 below mean that she walks
  // to a position, not to a target object.
  EXPECT_EQ(maid->reportNo, 2);
  EXPECT_EQ(maid->goalNo, -1);
  EXPECT_FALSE(maid->goal);
  // Her walk aims at the player, offset by her own bias and put on the floor.
  EXPECT_LT((maid->goalPos - c.player->transform().position()).magnitude(), 2.0f);
  EXPECT_EQ(balloonText(*maid), c.player->getName(2) + "\nToo Many!");
}

TEST(CafeDelivery, OnlyALivingSeatedCustomerStrictlyWithinReachIsServed) {
  Cafe c;
  ASSERT_TRUE(c.ready() && c.customer);
  Character& n = *c.customer;
  // Calls the customer row directly with a chosen distance, so the limits can be tested to the
  // centimetre without moving anyone. Ending the frame means that the row took it, even though no
  // button is pressed.
  auto row = [&](float distance) {
    game::ActionFrame frame{*c.player, *c.m, kCustomerNo, distance};
    return game::cafeCustomerRow(frame);
  };
  c.seat("burger", 1);
  // Both limits are excluded: 0.1 and 1.0 are refused, 0.11 and 0.99 are served.
  for (auto [distance, served] : {std::pair{0.1f, false}, std::pair{0.11f, true}, std::pair{0.99f, true},
                                  std::pair{1.0f, false}})
    EXPECT_EQ(row(distance) == RowOutcome::endFrame, served) << distance;
  struct Case {
    const char* what;
    void (*spoil)(Character&);
  } cases[] = {
      {"dead", [](Character& x) { x.isDead = true; }},
      {"frozen", [](Character& x) { x.freeze = true; }},
      {"not in the café", [](Character& x) { x.state = 0; }},
      {"no order", [](Character& x) { x.cafeOrder.clear(); }},
      {"a zombie", [](Character& x) { x.type = 50; }},
  };
  for (const Case& k : cases) {
    // Seating again undoes the previous case's fault, so each refusal has a single cause.
    c.seat("burger", 1);
    k.spoil(n);
    EXPECT_EQ(row(0.5f), RowOutcome::notApplicable) << k.what;
  }
  c.seat("burger", 1);
  // A number of -1 stands for nobody near, and the row must decline it.
  game::ActionFrame nobody{*c.player, *c.m, -1, 0};
  EXPECT_EQ(game::cafeCustomerRow(nobody), RowOutcome::notApplicable);
}

TEST(CafeDelivery, BRepeatsTheOrderInTheCustomersWords) {
  Cafe c;
  ASSERT_TRUE(c.ready() && c.customer);
  struct Case {
    bool english;
    const char* order;
    const char* line;
  } cases[] = {{true, "cheese_burger", "cheese_burger,\nplease"},
               {false, "cheese_burger", "吉士汉堡包だよ"},
               {false, "Cake", "Cakeだよ"}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.line);
    // Set before seating, because the frames run there already build the prompt in the chosen
    // language.
    Main::English = k.english;
    c.seat(k.order, 1);
    EXPECT_EQ(c.prompt(), c.numbered(k.english ? "(B)Recheck order\n#" : "(B)确认订单\n#"));
    c.press(kB);
    EXPECT_EQ(balloonText(*c.customer), k.line);
  }
  // With something in hand B still asks, and the hand keeps it.
  Main::English = true;
  c.seat("burger", 1);
  c.player->holdItem = c.make("foods/Cake");
  c.press(kB);
  EXPECT_EQ(balloonText(*c.customer), "burger,\nplease");
  EXPECT_TRUE(c.player->holdItem);
  EXPECT_FALSE(c.customer->holdItem);
}

// The wrong item is still handed over, but brings neither pay nor show. The right cake pays 200 in
// both languages, shown as 200 or, divided by 100, as "+$2".
TEST(CafeDelivery, AMaidCafeCustomerServedHerOrderStartsTheHeartShow) {
  Cafe c;
  ASSERT_TRUE(c.ready() && c.customer);
  struct Case {
    bool english;
    const char* held;
    int pay;
    const char* text;
  } cases[] = {{false, "foods/Donuts", 0, ""}, {false, "foods/Cake", 200, "+200日元"}, {true, "foods/Cake", 200, "+$2"}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.held);
    Main::English = k.english;
    c.run.runSeconds(0.3);  // one floating text per 0.3 s
    // The show of the previous row may still hold the player, so its routine, the freeze and the
    // balloon are cleared before the next delivery.
    c.player->stopAllRoutines();
    c.player->freeze = false;
    c.player->showTalkText("");
    c.seat("Cake", 0);
    c.player->money = 0;
    // The item is put in hand after the seating and just before the press, so it is still there
    // when A is read.
    c.player->holdItem = c.make(k.held);
    game_test::takeFloatingTexts(c.run);
    c.press(kA);
    EXPECT_FALSE(c.player->holdItem);
    EXPECT_TRUE(c.customer->holdItem);
    EXPECT_EQ(c.player->money, k.pay);
    const std::vector<std::string> texts = game_test::takeFloatingTexts(c.run);
    if (k.pay > 0) {
      EXPECT_TRUE(shown(texts, k.text));
      EXPECT_TRUE(c.player->freeze) << "the heart show holds the waiter";
    } else {
      EXPECT_FALSE(c.player->freeze);
    }
    // Seating merely lets go of the held item, so the object is removed here to keep it from
    // staying in the scene for the next row.
    if (eng::SceneObject* given = c.customer->holdItem.get()) c.run.scene().destroy(given);
  }
}

}  // namespace
