// Eating beside the activity and the full-bladder accident: what a meal or a
// drink does to the needs, the zombie head and the pumpkin, and how long the
// accident holds a character at each game speed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "game/character/character.h"
#include "game/game_fixture.h"
#include "game/held_items.h"
#include "game/manager/main.h"
#include "game/manager/scene_util.h"
#include "game/school_class.h"
#include "game/walkers.h"

namespace {

using game::Character;
using game::Main;
using game_test::GameRun;

using held_items::holdFrom;

eng::Vector3 spot(int k) { return walkers::kField + eng::Vector3(2.0f * static_cast<float>(k), 0, 0); }

TEST(EatAndPee, MealsDrinksAndWhatIsNoFood) {
  GameRun run;
  walkers::startUp(run);
  Main::English = true;
  struct Row {
    const char* what;
    const char* held;  // template, "" nothing
    float hungry, power, urine;
    float hungryAfter, powerAfter, urineAfter;
    bool eaten;
    const char* line;
  };
  const Row rows[] = {
      {"a burger, hunger 30", "foods/Hambuger", 30, 90, 0, 0, 100, 0, true, "delicious"},
      {"a drink fills the bladder", "foods/Cola", 80, 40, 70, 30, 70, 90, true, "delicious"},
      {"the medicine is no food", "medicine", 80, 40, 0, 80, 40, 0, false, ""},
      {"a broom is no food", "Broom", 80, 40, 0, 80, 40, 0, false, ""},
      {"nothing in hand", "", 80, 40, 0, 80, 40, 0, false, ""},
  };
  std::vector<Character*> eaters;
  std::vector<eng::ObjectRef> items;
  for (int k = 0; k < static_cast<int>(std::size(rows)); ++k) {
    const Row& row = rows[k];
    Character* c = walkers::place(run, 10 + k, spot(k));
    ASSERT_TRUE(c) << row.what;
    c->hungry = row.hungry;
    c->power = row.power;
    c->urine = row.urine;
    c->hpMax = 100;
    c->hp = 50;
    items.emplace_back(*row.held ? holdFrom(run, *c, row.held) : nullptr);
    ASSERT_EQ(static_cast<bool>(items.back()), *row.held != 0) << row.what;
    eaters.push_back(c);
  }
  // The meals are started here, so the slow tick is held off: it would start
  // a second one for the hungry, and its toilet errand's new goal would stop
  // the drinker's.
  for (Character* c : eaters) {
    c->timerFast = 1000;
    c->startRoutine(c->eatFood());
  }
  school_class::BalloonLog balloons;
  for (int frame = 0; frame < 4 * 60; ++frame) {
    run.runFrames(1);
    balloons.sample(eaters);
  }
  for (std::size_t k = 0; k < eaters.size(); ++k) {
    const Row& row = rows[k];
    const Character* c = eaters[k];
    SCOPED_TRACE(row.what);
    EXPECT_NEAR(c->hungry, row.hungryAfter, 0.5);
    EXPECT_NEAR(c->power, row.powerAfter, 0.5);
    EXPECT_NEAR(c->urine, row.urineAfter, 0.5);
    EXPECT_NEAR(c->hp, row.eaten ? 80 : 50, 0.5);
    if (row.eaten) {
      EXPECT_FALSE(items[k]) << "the eaten food is destroyed";
      EXPECT_FALSE(c->holdItem);
      EXPECT_EQ(c->isItemHave, -1);
      EXPECT_TRUE(balloons.said(c->no, row.line));
    } else if (*row.held) {
      EXPECT_TRUE(items[k] && c->holdItem == items[k]) << "what is no food stays in hand";
      EXPECT_EQ(c->isItemHave, held_items::kItemNo);
    }
  }
}

TEST(EatAndPee, TheZombieHeadAndThePumpkin) {
  GameRun run;
  walkers::startUp(run);
  Main::English = true;
  Character* living = walkers::place(run, 10, spot(0));
  // Beyond the 15 m of sight: people who saw it would run and drop their meal.
  Character* zombie = walkers::place(run, 11, spot(1) + eng::Vector3(0, 0, 20),
                                     static_cast<int>(game::CharacterType::zombieHuman));
  // Far from the living eater too, which turns into a zombie before the pumpkin kills.
  Character* pumpkinEater = walkers::place(run, 12, spot(2) + eng::Vector3(0, 0, -20));
  Character* player = walkers::place(run, 2, spot(3));
  ASSERT_TRUE(living && zombie && pumpkinEater && player);
  std::vector<Character*> all{living, zombie, pumpkinEater, player};
  // Held still: a zombie would hunt and bite them.
  zombie->freeze = true;
  for (Character* c : {living, zombie}) ASSERT_TRUE(holdFrom(run, *c, "foods/ZomOyaji_head"));
  // The pumpkin is found by its object name, as the food templates make it.
  for (Character* c : {pumpkinEater, player}) ASSERT_TRUE(holdFrom(run, *c, "foods/Pumpkin"));
  living->murderNo = 7;
  for (Character* c : all) {
    c->hpMax = 100;
    c->hp = 100;
    c->startRoutine(c->eatFood());
  }
  school_class::BalloonLog balloons;
  auto runFor = [&](double seconds) {
    for (int frame = 0; frame < static_cast<int>(seconds * 60 + 0.5); ++frame) {
      run.runFrames(1);
      balloons.sample(all);
    }
  };
  runFor(3.5);
  // A zombie eats the head as any food: gone after 1 + 2 s, nothing else.
  EXPECT_FALSE(zombie->holdItem);
  EXPECT_EQ(zombie->type, static_cast<int>(game::CharacterType::zombieHuman));
  EXPECT_TRUE(balloons.said(zombie->no, "not delicious"));
  EXPECT_TRUE(balloons.said(living->no, "not delicious"));
  EXPECT_TRUE(balloons.said(pumpkinEater->no, "delicious"));
  runFor(6);  // 9.5 s: the living eater has not turned yet, the pumpkin not yet killed
  EXPECT_EQ(living->type, 0);
  EXPECT_FALSE(pumpkinEater->isDead);
  EXPECT_TRUE(balloons.said(pumpkinEater->no, "stomachache"));
  runFor(1);  // 10.5 s: 1 + 4 + 5 s for the head
  EXPECT_EQ(living->type, static_cast<int>(game::CharacterType::zombieHuman));
  EXPECT_EQ(living->murderNo, -1);
  EXPECT_FALSE(pumpkinEater->isDead);
  EXPECT_FALSE(Main::isGameOver);
  runFor(1);  // 11.5 s: 1 + 5 + 5 s for the pumpkin, the player's game over
  EXPECT_TRUE(pumpkinEater->isDead);
  EXPECT_TRUE(player->isDead);
  EXPECT_TRUE(Main::isGameOver);
}

TEST(EatAndPee, TheAccidentHoldsTheCharacterByGameSpeed) {
  GameRun run(1, 20);
  walkers::startUp(run);
  Main::English = true;
  Character* c = walkers::place(run, 10, spot(0));
  // Behind it: onlookers go over to see an accident, and this one is to run its course.
  Character* player = walkers::place(run, 2, spot(0) + eng::Vector3(0, 0, -2));
  ASSERT_TRUE(c && player);
  ASSERT_TRUE(c->playerHipmaster);
  // In free time: the toilet errand (urine 80 and more) waits until the
  // accident is over instead of cutting it short.
  c->state = static_cast<int>(Character::st::freetime);
  std::vector<Character*> both{c, player};
  for (Character* who : both) {
    who->urine = 100;
    who->emotion = 20;
  }
  const eng::Vector3 hip = c->playerHipmaster->transform().position();
  const double start = run.engine().time().time;
  for (Character* who : both) who->startRoutine(who->statePee());
  EXPECT_TRUE(c->wait && c->isSitdown);
  EXPECT_EQ(school_class::balloonText(*c), "I had an accident.");
  EXPECT_FLOAT_EQ(c->urine, 100);
  ASSERT_TRUE(run.runUntil([&] { return c->urine == 0; }, 3));
  EXPECT_NEAR(run.engine().time().time - start, 2, 0.06);
  eng::SceneObject* urine = run.scene().find("Urine");
  ASSERT_TRUE(urine) << "the puddle";
  EXPECT_LT(eng::Vector3::distance(urine->transform().position(), hip), 0.3f);

  ASSERT_TRUE(run.runUntil([&] { return !player->wait; }, 3));
  EXPECT_NEAR(run.engine().time().time - start, 4, 0.06);
  EXPECT_TRUE(c->wait);
  ASSERT_TRUE(run.runUntil([&] { return !c->wait; }, 30));
  EXPECT_NEAR(run.engine().time().time - start, 30, 0.06);
  for (Character* who : both) {
    SCOPED_TRACE(who->no);
    EXPECT_FALSE(who->isSitdown);
    EXPECT_NEAR(who->emotion, -30, 1);
    EXPECT_NEAR(who->urine, 0, 1);
  }
  EXPECT_EQ(school_class::balloonText(*c), "It's awful");

  Main::speed4 = 2;
  const double again = run.engine().time().time;
  c->startRoutine(c->statePee());
  ASSERT_TRUE(run.runUntil([&] { return !c->wait; }, 20));
  EXPECT_NEAR(run.engine().time().time - again, 17.5, 0.06);
}

}  // namespace
