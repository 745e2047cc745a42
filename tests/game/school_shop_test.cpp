// The school shop and the evening store: which foods are sold and made from
// which templates, the counter where the clerk serves and takes the money,
// a clerk away from the counter, a food already in hand, and the store way
// point where nobody serves and the first four carry their food home.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/math/vector.h"
#include "engine/scene/object.h"
#include "game/activities/food_names.h"
#include "game/activities/school_shop.h"
#include "game/character/character.h"
#include "game/errand_scene.h"
#include "game/game_fixture.h"
#include "game/held_items.h"
#include "game/manager/main.h"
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

// The roster number given to the clerk. A test that needs a clerk at work must also write it to
// Main::shopperNo, as creating the person here does not do so.
constexpr int kClerkNo = 54;
constexpr int kClerk = static_cast<int>(game::CharacterType::clerk);
// The customers' starting spot. Tests with two customers shift the second by 1.5 m along x so that
// the bodies do not overlap.
const eng::Vector3 kBeforeCounter{-15, 0, -11.5f};

TEST(SchoolShop, WhatIsSoldAndWhenTheCounterSendsToTheCafe) {
  struct Sale {
    int number;
    bool sold;
  };
  // The rows stand on both sides of the edges of two ranges, 2 to 10 and 16 to 20: 1 and 11 are
  // refused while 2 and 10 are sold. 57 and -1 check numbers well outside them.
  for (Sale s : {Sale{0, false}, Sale{1, false}, Sale{2, true}, Sale{10, true}, Sale{11, false}, Sale{15, false},
                 Sale{16, true}, Sale{20, true}, Sale{21, false}, Sale{57, false}, Sale{-1, false}}) {
    EXPECT_EQ(Character::isBuyFood(s.number), s.sold) << s.number;
  }
  struct Visit {
    int roll, money;
    bool cafe;
  };
  // Both conditions must hold: a roll below 4000 and at least 150 in money. 3999 with 150 goes to
  // the café, but 4000 with 150 stays, and so does 0 with 149. The last row shows that plenty of
  // money does not make up for a high roll.
  for (Visit v : {Visit{0, 150, true}, Visit{3999, 150, true}, Visit{4000, 150, false}, Visit{0, 149, false},
                  Visit{3999, 120, false}, Visit{9999, 10000, false}}) {
    EXPECT_EQ(game::goesToCafeInstead(v.roll, v.money), v.cafe) << v.roll << " " << v.money;
  }
}

TEST(SchoolShop, EveryFoodForSaleComesFromItsTemplateAndTheMilkIsDrunk) {
  GameRun run;
  ErrandScene scene(run);
  Character* c = scene.person(10, kBeforeCounter);
  ASSERT_TRUE(c && c->shop);
  // Goes through the whole food table and skips what isBuyFood refuses, so a number newly put on
  // sale is checked here without a change to the test.
  for (int n = 0; n < static_cast<int>(c->foods.size()); ++n) {
    if (!Character::isBuyFood(n)) continue;
    SCOPED_TRACE(n);
    eng::SceneObject* food = game::handFood(*c, n);
    ASSERT_TRUE(food);
    EXPECT_EQ(food->name(), game::foodObjectName(n));
    EXPECT_TRUE(c->holdItem.get() == food);
    EXPECT_TRUE(c->isFoods(c->holdItem));
    // Number 7, the milk, is the only drink for sale.
    EXPECT_EQ(c->isDrink(c->holdItem), n == 7);
    // Empties the hand before the next food, so the checks on holdItem see one food at a time.
    c->itemDelete();
  }
  run.runFrames(1);

  // The milk bought is drunk: the bladder fills by 20, once.
  const eng::ObjectRef milk = game::handFood(*c, 7);
  ASSERT_TRUE(milk);
  // The starting values leave room for each effect to show: the bladder goes from 10 to 30, hunger
  // from 30 down to 0, emotion from 0 to 30 and power from 90 to 100.
  c->urine = 10;
  c->hungry = 30;
  c->emotion = 0;
  c->power = 90;
  c->startRoutine(game::eatBoughtFood(c));
  // 11.9 seconds and the 0.2 below bracket the meal's end at about 12: the milk must still be held
  // at 11.9 and be gone at 12.1.
  scene.runSeconds(11.9);
  EXPECT_TRUE(c->holdItem == milk) << "the food is held until the meal's end";
  EXPECT_NEAR(c->urine, 30, 0.5);
  EXPECT_NEAR(c->hungry, 0, 0.1);
  EXPECT_NEAR(c->emotion, 30, 0.1);
  EXPECT_FLOAT_EQ(c->power, 100);
  scene.runSeconds(0.2);
  // The reference itself must have gone empty, which shows that the milk was destroyed and not
  // merely let go of.
  EXPECT_FALSE(milk);
  EXPECT_FALSE(c->holdItem);
  EXPECT_EQ(c->isItemHave, -1);
  scene.runSeconds(10);
  EXPECT_EQ(balloonText(*c), "Gochisosama!");
  // Checked again ten seconds later, because a second filling would bring the bladder to about 50.
  EXPECT_NEAR(c->urine, 30, 0.5);
}

TEST(SchoolShop, TheClerkSellsFor120AndTheCustomerEatsAtAFreeSeat) {
  GameRun run;
  ErrandScene scene(run);
  eng::SceneObject* clerkChair = run.find("/School/shopChair");
  ASSERT_TRUE(clerkChair);
  Character* clerk = scene.person(kClerkNo, clerkChair->transform().position(), kClerk);
  Character* buyer = scene.person(10, kBeforeCounter);
  Character* poor = scene.person(11, kBeforeCounter + eng::Vector3(-1.5f, 0, 0));
  ASSERT_TRUE(clerk && buyer && poor && buyer->shop);
  Main::shopperNo = kClerkNo;
  clerk->money = 1000;
  // The buyer has exactly the price and the other customer is one short, so the two stand on
  // either side of the limit. The full 120 must then turn up with the clerk: 1000 becomes 1120.
  buyer->money = 120;
  poor->money = 119;
  for (Character* c : {buyer, poor}) {
    c->hungry = 60;
    c->emotion = 0;
  }

  // The refusal is checked straight after the start, before the test runs the scene any further,
  // so it must not depend on a walk to the counter.
  ErrandScene::start(poor, st::gotoShop, buyer->shop.get());
  EXPECT_EQ(poor->state, of(st::freetime));
  EXPECT_EQ(balloonText(*poor), "no enough money.");
  EXPECT_EQ(poor->money, 119);

  // The camera by the counter: the clerk's body animates (far bodies stand still).
  scene.watched = clerk;
  ErrandScene::start(buyer, st::gotoShop, buyer->shop.get());
  bool clerkGreeted = false;
  int seat = -1;
  float hunger = buyer->hungry;
  float mealDrop = 0;
  // The condition also serves as a recorder. The greeting, the claimed seat and the drop in hunger
  // happen along the way, and could not all be read from the final state.
  ASSERT_TRUE(scene.runUntil(
      [&] {
        clerkGreeted = clerkGreeted || clerk->isAnime("Greet");
        // Keeps the largest fall between two looks, so slow changes of hunger during the errand do
        // not add to the 50 taken off at once by the meal.
        if (hunger - buyer->hungry > mealDrop) mealDrop = hunger - buyer->hungry;
        hunger = buyer->hungry;
        // FreeSeats holds the roster number of each seat's owner. The index found stays in seat
        // even if the claim is dropped later, which is why the claim is checked again after the
        // run.
        for (int i = 0; i < static_cast<int>(Main::FreeSeats.size()); ++i)
          if (Main::FreeSeats[static_cast<std::size_t>(i)] == buyer->no) seat = i;
        return buyer->state != of(st::gotoShop);
      },
      90));
  EXPECT_EQ(buyer->state, of(st::freetime));
  EXPECT_EQ(buyer->money, 0);
  EXPECT_EQ(clerk->money, 1120);
  EXPECT_TRUE(clerkGreeted);
  EXPECT_NEAR(clerk->emotion, 10, 0.1);
  for (const char* line : {"I need to \nhurry to the store", "I’ll take this.", "Itadakimasu!", "Gochisosama!"})
    EXPECT_TRUE(scene.balloons.said(buyer->no, line)) << line;
  // Its lunch seat: one of the first 31 free seats, claimed and sat on until the meal's end.
  ASSERT_GE(seat, 0);
  EXPECT_LE(seat, 30);
  EXPECT_EQ(Main::FreeSeats[static_cast<std::size_t>(seat)], buyer->no) << "the seat is not given back here";
  const eng::SceneObject* chair = Main::freeSeat[static_cast<std::size_t>(seat)].get();
  ASSERT_TRUE(chair);
  EXPECT_LT(eng::Vector3::distance(buyer->transform().position(), chair->transform().position()), 0.05f);
  EXPECT_TRUE(buyer->isSitdown);
  EXPECT_NEAR(mealDrop, 50, 0.01);
  EXPECT_FALSE(buyer->holdItem);
  EXPECT_NEAR(buyer->emotion, 50, 0.5);
}

// The clerk is frozen 2.5 m to the side of the counter, so the sale cannot take place and only the
// time limit can end the errand.
TEST(SchoolShop, ACustomerGivesUpOnAClerkAwayFromTheCounterAfter120SecondsWhateverTheGameSpeed) {
  for (float speed : {1.0f, 2.0f}) {
    SCOPED_TRACE(speed);
    GameRun run(1, 20);
    ErrandScene scene(run);
    Character* buyer = scene.person(10, kBeforeCounter);
    ASSERT_TRUE(buyer && buyer->shop);
    const eng::Vector3 counter = buyer->shop->transform().position();
    Character* clerk = scene.person(kClerkNo, counter + eng::Vector3(2.5f, 0, 0), kClerk);
    ASSERT_TRUE(clerk);
    clerk->freeze = true;
    Main::shopperNo = kClerkNo;
    Main::speed4 = speed;
    buyer->money = 149;  // enough for the shop, too little for the café
    buyer->hungry = 60;
    ErrandScene::start(buyer, st::gotoShop, buyer->shop.get());
    // Waits for both the goal and the line at the counter, so the walk there is not counted in the
    // 120 seconds.
    ASSERT_TRUE(scene.runUntil(
        [&] { return buyer->isGoal && scene.balloons.said(buyer->no, "I need to \nhurry to the store"); }, 30));
    const double arrived = run.engine().time().time;
    ASSERT_TRUE(scene.runUntil([&] { return buyer->state != of(st::gotoShop); }, 130));
    // Measured on the engine's clock at both speeds. A wait scaled by speed4 would come out near
    // 60 or 240 seconds in the second pass, far outside the 0.15 allowed.
    EXPECT_NEAR(run.engine().time().time - arrived, 120, 0.15);
    EXPECT_EQ(buyer->state, of(st::freetime));
    EXPECT_EQ(buyer->money, 149);
    EXPECT_FALSE(buyer->holdItem);
  }
}

TEST(SchoolShop, AFoodInHandIsEatenInsteadOfShopping) {
  GameRun run;
  ErrandScene scene(run);
  struct Row {
    st errand;
    st next;
  };
  // The two errands differ in what follows the meal: the school shop leads to free time, the
  // evening store to going home.
  const Row rows[] = {{st::gotoShop, st::freetime}, {st::gotoShop2, st::home}};
  std::vector<Character*> eaters;
  for (int k = 0; k < 2; ++k) {
    Character* c = scene.person(10 + k, kBeforeCounter + eng::Vector3(-1.5f * static_cast<float>(k), 0, 0));
    ASSERT_TRUE(c && held_items::holdFrom(run, *c, "foods/Cake"));
    c->money = 500;
    c->hungry = 60;
    ErrandScene::start(c, rows[k].errand, c->shop.get());
    eaters.push_back(c);
  }
  ASSERT_TRUE(scene.runUntil([&] { return scene.took(10, rows[0].next) && scene.took(11, rows[1].next); }, 6));
  for (Character* c : eaters) {
    SCOPED_TRACE(c->no);
    // The untouched 500 and the missing purchase line show that nothing was bought. Hunger falls
    // from 60 to 10, so the food in hand counts as a full meal.
    EXPECT_EQ(c->money, 500);
    EXPECT_FALSE(c->holdItem);
    EXPECT_NEAR(c->hungry, 10, 0.5);
    EXPECT_TRUE(scene.balloons.said(c->no, "Gochisosama!"));
    EXPECT_FALSE(scene.balloons.said(c->no, "I’ll take this."));
  }
}

TEST(SchoolShop, AtTheEveningStoreTheMoneyIsGoneAndTheFirstFourEatOnTheirSofa) {
  GameRun run;
  ErrandScene scene(run);
  eng::SceneObject* store = run.find("/WayPoint/shop2");
  // The size is tested before points[7] is read, and the name check below makes sure that this
  // entry is still the sofa roster 0 is expected to use.
  ASSERT_TRUE(store && scene.m && scene.m->points.size() > 7 && scene.m->points[7]);
  const eng::SceneObject* sofa = scene.m->points[7].get();
  ASSERT_EQ(sofa->name(), "sofa (0)");
  const eng::Vector3 at = store->transform().position();
  Character* guard = scene.guard(60, at + eng::Vector3(-2, 0, 0));
  Character* townStudent = scene.person(5, at + eng::Vector3(2, 0, 0));
  Character* firstHome = scene.person(0, at + eng::Vector3(0, 0, 2));
  ASSERT_TRUE(guard && townStudent && firstHome);
  // The camera by the guard, from before its first line: its floating price shows.
  scene.watched = guard;
  scene.frame();
  for (Character* c : {guard, townStudent, firstHome}) {
    c->money = 300;
    c->hungry = 60;
    ErrandScene::start(c, st::gotoShop2, store);
  }
  bool priceShown = false;
  eng::Vector3 guardAtMeal;
  std::vector<eng::Vector3> endedAt(3);
  const std::vector<Character*> buyers{guard, townStudent, firstHome};
  // -1 marks a buyer who is still on the errand.
  std::vector<int> next(3, -1);
  ASSERT_TRUE(scene.runUntil(
      [&] {
        // 180 is 300 less the price of 120. Until the price is seen the position is overwritten on
        // each look, so guardAtMeal ends up as the guard's place when it appeared.
        if (guard->money == 180 && !priceShown) {
          priceShown = scene.floating("-$1.2");
          guardAtMeal = guard->transform().position();
        }
        // The walk home is not the point: it goes quicker.
        if (firstHome->goal.get() == sofa) firstHome->speed = 4;
        bool done = true;
        for (std::size_t k = 0; k < buyers.size(); ++k) {
          // Stores only the first state after the errand and the place where it came, since the
          // buyers finish at different times and may walk on while the others are still eating.
          if (next[k] == -1 && buyers[k]->state != of(st::gotoShop2)) {
            next[k] = buyers[k]->state;
            endedAt[k] = buyers[k]->transform().position();
          }
          done = done && next[k] != -1;
        }
        return done;
      },
      90));
  EXPECT_EQ(next[0], of(st::freetime)) << "a guard goes back to its patrol";
  EXPECT_EQ(next[1], of(st::home));
  EXPECT_EQ(next[2], of(st::home));
  for (Character* c : buyers) {
    SCOPED_TRACE(c->no);
    EXPECT_EQ(c->money, 180);
    EXPECT_TRUE(scene.balloons.said(c->no, "Hurry to the store"));
    EXPECT_TRUE(scene.balloons.said(c->no, "Itadakimasu!"));
    EXPECT_TRUE(scene.balloons.said(c->no, "Gochisosama!"));
    EXPECT_FALSE(c->holdItem) << "eaten";
  }
  EXPECT_TRUE(priceShown);
  // The guard and roster 5 eat standing where they bought; roster 0 on its sofa.
  EXPECT_LT(flatDistance(endedAt[0], guardAtMeal), 0.3f);
  EXPECT_LT(flatDistance(endedAt[1], at), 2.5f);
  EXPECT_LT(eng::Vector3::distance(endedAt[2], sofa->transform().position()), 0.05f);
  EXPECT_TRUE(firstHome->isSitdown);
}

}  // namespace
