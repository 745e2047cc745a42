// The item window's meals: the held food eaten, the held drink drunk and the
// burger on a café tray eaten, what each does to the needs, the zombie head
// and the pumpkin, a meal spoiled by letting go of it, and the item window
// closed however the meal ends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "game/character/character.h"
#include "game/errand_scene.h"
#include "game/game_fixture.h"
#include "game/held_items.h"
#include "game/manager/main.h"
#include "game/manager/scene_util.h"
#include "game/school_class.h"
#include "game/walkers.h"
#include "game/world/tray.h"

namespace {

using errand_scene::ErrandScene;
using game::Character;
using game::Main;
using game_test::GameRun;
using held_items::holdFrom;
using school_class::animBool;

// Picks the routine to run, not the kind of item held, so a test can pair a routine with an item
// it does not accept.
enum class Meal { eat, drink, tray };

eng::Routine mealOf(Character* c, Meal meal) {
  switch (meal) {
    case Meal::eat: return c->stateEat();
    case Meal::drink: return c->stateDrink();
    default: return c->stateEat2();
  }
}

// Places are 2 m apart along x, so eaters side by side do not stand in each other.
eng::Vector3 spot(int k) { return walkers::kField + eng::Vector3(2.0f * static_cast<float>(k), 0, 0); }

// The item window open, as it is when R starts a meal.
void openItemWindow(Character& c) {
  // Both flags are set because windowClosed looks at both, and a flag left from before would blur
  // the result.
  c.itemWindow = true;
  c.isStateEat = false;
  // The needs' own errands are held off: a hungry or bursting character would go out.
  c.timerFast = 1000;
}

// Closed means that the window is gone and no meal is running; one flag alone is not enough.
bool windowClosed(const Character& c) { return !c.itemWindow && !c.isStateEat; }

// A "fastFood/tray" in the right hand with `food` (a template, "" none) as its meal.
game::tray* holdTray(GameRun& run, Character& c, const std::string& food) {
  eng::SceneObject* t = holdFrom(run, c, "fastFood/tray");
  game::tray* record = game::componentAt<game::tray>(t);
  // Without a tray component this returns null, and with an empty name it returns a tray that
  // carries no food.
  if (!record || food.empty()) return record;
  // The food is an object of its own, linked to the tray by this reference, so the meal has to use
  // up both.
  record->food = game::instantiateNamed(food, c.transform().position(), eng::Quaternion::identity());
  return record;
}

// Runs accepted and refused meals side by side and reads the needs just before and just after 6 s,
// when a meal takes effect. A refused meal must close the window at once and change nothing.
TEST(EatAndDrink, EachMealByWhatIsHeldAndTheWindowClosedAfter) {
  GameRun run;
  ErrandScene scene(run);
  struct Row {
    const char* what;
    Meal meal;
    const char* held;
    float hungry, urine, power;
    float hungryAfter, urineAfter, powerAfter, hpAfter, emotionAfter;
    bool consumed;
  };
  // Eating takes 50 off hunger and adds 30 to power and hp and 10 to emotion; drinking takes 30
  // off and adds 20 to power and hp. Results are clamped: hunger 30 ends at 0 and power 90 at 100.
  // Where a cola is used, urine rises by 20 just once, from 10 to 30. The refused rows show that
  // hp starts at 50.
  const Row rows[] = {
      {"a burger eaten", Meal::eat, "foods/Hambuger", 30, 10, 90, 0, 10, 100, 80, 10, true},
      {"a drink eaten as a food: its sound's +20", Meal::eat, "foods/Cola", 65, 10, 50, 15, 30, 80, 80, 10, true},
      {"a drink drunk: +20 once", Meal::drink, "foods/Cola", 60, 10, 50, 30, 30, 70, 70, 0, true},
      {"a burger is no drink", Meal::drink, "foods/Hambuger", 60, 10, 50, 60, 10, 50, 50, 0, false},
      {"a broom is no food", Meal::eat, "Broom", 60, 10, 50, 60, 10, 50, 50, 0, false},
      {"no tray in hand", Meal::tray, "foods/Cake", 60, 10, 50, 60, 10, 50, 50, 0, false},
  };
  std::vector<Character*> eaters;
  // These references turn false once their object is destroyed, which is how the test sees that an
  // item was used up.
  std::vector<eng::ObjectRef> items;
  for (int k = 0; k < static_cast<int>(std::size(rows)); ++k) {
    const Row& row = rows[k];
    Character* c = scene.person(10 + k, spot(k));
    ASSERT_TRUE(c) << row.what;
    items.emplace_back(holdFrom(run, *c, row.held));
    ASSERT_TRUE(items.back()) << row.what;
    c->hungry = row.hungry;
    c->urine = row.urine;
    c->power = row.power;
    c->emotion = 0;
    openItemWindow(*c);
    c->startRoutine(mealOf(c, row.meal));
    // No frame has run yet: startRoutine carries the routine up to its first wait, so a refusal
    // has already closed the window here.
    EXPECT_EQ(windowClosed(*c), !row.consumed) << row.what << ": refused at once";
    eaters.push_back(c);
  }
  // The player's window: its backdrop panel is put away too.
  Character* player = scene.person(2, spot(7));
  ASSERT_TRUE(player && player->PanelImage);
  ASSERT_TRUE(holdFrom(run, *player, "foods/Milk"));
  openItemWindow(*player);
  player->PanelImage->setActive(true);
  player->startRoutine(player->stateDrink());

  // 5.9 s and then 0.2 s more bracket the 6 s mark. Everything before it must leave hunger as it
  // was.
  scene.runSeconds(5.9);
  for (std::size_t k = 0; k < eaters.size(); ++k) {
    SCOPED_TRACE(rows[k].what);
    EXPECT_NEAR(eaters[k]->hungry, rows[k].hungry, 0.1) << "no effect before 6 s";
    if (rows[k].consumed) {
      EXPECT_TRUE(eaters[k]->isStateEat);
    }
  }
  EXPECT_TRUE(player->PanelImage->activeSelf());
  scene.runSeconds(0.2);
  for (std::size_t k = 0; k < eaters.size(); ++k) {
    const Row& row = rows[k];
    const Character* c = eaters[k];
    SCOPED_TRACE(row.what);
    EXPECT_NEAR(c->hungry, row.hungryAfter, 0.1);
    EXPECT_NEAR(c->urine, row.urineAfter, 0.2);
    EXPECT_NEAR(c->power, row.powerAfter, 1);
    EXPECT_NEAR(c->hp, row.hpAfter, 0.1);
    EXPECT_NEAR(c->emotion, row.emotionAfter, 0.1);
    EXPECT_TRUE(windowClosed(*c));
    if (row.consumed) {
      EXPECT_FALSE(items[k]);
      EXPECT_FALSE(c->holdItem);
      // The hand is cleared in two places, the reference to the item and the number kept for it;
      // -1 stands for nothing held.
      EXPECT_EQ(c->isItemHave, -1);
      EXPECT_TRUE(scene.balloons.said(c->no, "delicious"));
    } else {
      // A refused item must still exist and still be the one in the hand.
      EXPECT_TRUE(items[k] && c->holdItem == items[k]);
    }
  }
  EXPECT_TRUE(windowClosed(*player));
  EXPECT_FALSE(player->PanelImage->activeSelf());
  EXPECT_FALSE(player->holdItem);
}

// Follows one timeline counted from the start of the meals, with the effect at 6 s. The head's
// eater is held from 10 s and turns at 15 s, and the player who ate the pumpkin dies at 12.5 s.
// The zombie eats the same head and must stay as it is.
TEST(EatAndDrink, TheZombieHeadTurnsTheLivingAndThePumpkinEndsThePlayersGame) {
  GameRun run;
  ErrandScene scene(run);
  Character* living = scene.person(10, spot(0));
  // Beyond sight: onlookers of a zombie would run off.
  Character* zombie =
      scene.person(11, spot(1) + eng::Vector3(0, 0, 20), static_cast<int>(game::CharacterType::zombieHuman));
  Character* player = scene.person(2, spot(3) + eng::Vector3(0, 0, -20));
  ASSERT_TRUE(living && zombie && player);
  // Keeps the zombie in place, so that it eats and does not go after the others.
  zombie->freeze = true;
  for (Character* c : {living, zombie}) ASSERT_TRUE(holdFrom(run, *c, "foods/ZomOyaji_head"));
  ASSERT_TRUE(holdFrom(run, *player, "foods/Pumpkin"));
  // Given a value other than -1 so that its reset on turning can be seen.
  living->murderNo = 7;
  for (Character* c : {living, zombie, player}) {
    c->hungry = 60;
    c->hp = 100;
    openItemWindow(*c);
    c->startRoutine(c->stateEat());
  }
  // Just past the effect at 6 s. The head fills like other food, hunger going from 60 to 10, even
  // though the balloon says it tastes bad.
  scene.runSeconds(6.1);
  for (Character* c : {living, zombie}) {
    SCOPED_TRACE(c->no);
    EXPECT_TRUE(scene.balloons.said(c->no, "not delicious"));
    EXPECT_NEAR(c->hungry, 10, 0.1);
    EXPECT_TRUE(windowClosed(*c));
  }
  EXPECT_TRUE(scene.balloons.said(player->no, "delicious"));
  scene.runSeconds(4);  // 10.1 s: the head's eater held, the pumpkin's aching
  EXPECT_TRUE(animBool(*living, "APPREHENDED"));
  EXPECT_FALSE(animBool(*zombie, "APPREHENDED"));
  EXPECT_TRUE(scene.balloons.said(player->no, "stomachache"));
  // Still short of 6 + 6.5 = 12.5 s, so the player has the ache but is alive; the next step of 0.4
  // s crosses that mark.
  scene.runSeconds(2.2);  // 12.3 s
  EXPECT_FALSE(player->isDead);
  scene.runSeconds(0.4);  // 12.7 s: 6.5 s after the meal
  EXPECT_TRUE(player->isDead);
  EXPECT_TRUE(Main::isGameOver);
  // The change is due at 6 + 4 + 5 = 15 s. Checking at 14.9 and 15.2 s pins the moment and not
  // just the outcome.
  scene.runSeconds(2.2);  // 14.9 s
  EXPECT_EQ(living->type, 0);
  scene.runSeconds(0.3);  // 15.2 s: 4 + 5 s after the meal
  EXPECT_EQ(living->type, static_cast<int>(game::CharacterType::zombieHuman));
  EXPECT_EQ(living->murderNo, -1);
  EXPECT_EQ(zombie->type, static_cast<int>(game::CharacterType::zombieHuman));
}

// The item is dropped at 3 s, halfway to the effect, and the check comes at 6.5 s, after it would
// have happened. The routine must notice the empty hand, skip every effect and still close the
// window.
TEST(EatAndDrink, LettingGoOfTheMealBeforeItsEffectSpoilsIt) {
  GameRun run;
  ErrandScene scene(run);
  struct Row {
    const char* what;
    Meal meal;
    const char* held;
  };
  const Row rows[] = {{"a cake", Meal::eat, "foods/Cake"},
                      {"a cola", Meal::drink, "foods/Cola"},
                      {"a tray", Meal::tray, "fastFood/tray"}};
  std::vector<Character*> eaters;
  std::vector<eng::ObjectRef> items;
  for (int k = 0; k < static_cast<int>(std::size(rows)); ++k) {
    Character* c = scene.person(10 + k, spot(k));
    ASSERT_TRUE(c);
    // The tray row builds its item with a burger on it, so the spoiled meal is a real one and not
    // a refusal for lack of food.
    items.emplace_back(rows[k].meal == Meal::tray ? &holdTray(run, *c, "fastFood/burger")->gameObject()
                                                  : holdFrom(run, *c, rows[k].held));
    c->hungry = 60;
    c->urine = 10;
    openItemWindow(*c);
    c->startRoutine(mealOf(c, rows[k].meal));
    eaters.push_back(c);
  }
  scene.runSeconds(3);
  for (Character* c : eaters) c->ItemDrop();
  scene.runSeconds(3.5);
  for (std::size_t k = 0; k < eaters.size(); ++k) {
    SCOPED_TRACE(rows[k].what);
    const Character* c = eaters[k];
    EXPECT_NEAR(c->hungry, 60, 0.1);
    // A finished cola would have brought urine from 10 to 30.
    EXPECT_NEAR(c->urine, 10, 0.2) << "the drink's sound adds nothing";
    // Dropping ends the meal without destroying the item, unlike a finished meal.
    EXPECT_TRUE(items[k]) << "what was let go of lies in the world";
    EXPECT_TRUE(windowClosed(*c));
    EXPECT_FALSE(scene.balloons.said(c->no, "delicious"));
  }
}

TEST(EatAndDrink, TheTraysBurgerIsEatenFromTheHandAndBothAreUsedUp) {
  GameRun run;
  ErrandScene scene(run);
  Character* player = scene.person(2, spot(0));
  Character* other = scene.person(10, spot(1));
  ASSERT_TRUE(player && other);
  game::tray* meal = holdTray(run, *player, "fastFood/burger");
  // The second eater has a tray with nothing on it. The meal still runs its full course, with the
  // same gain and the tray used up.
  game::tray* empty = holdTray(run, *other, "");
  ASSERT_TRUE(meal && meal->food && empty);
  // References are taken before the meal because the tray components are destroyed with their
  // objects, so the plain pointers must not be used afterwards.
  const eng::ObjectRef trayObject = &meal->gameObject();
  const eng::ObjectRef burger = meal->food;
  const eng::ObjectRef emptyTray = &empty->gameObject();
  for (Character* c : {player, other}) {
    c->hungry = 65;
    c->emotion = 0;
    openItemWindow(*c);
    c->startRoutine(c->stateEat2());
  }
  scene.runSeconds(1);
  // During the meal the burger is parented under the player, while holdItem goes on pointing to
  // the tray. Code that looks at holdItem therefore sees the tray, not the food.
  EXPECT_TRUE(burger->transform().isChildOf(player->transform())) << "the burger in the hand";
  EXPECT_TRUE(player->holdItem == trayObject) << "the tray stays the hand's item";
  EXPECT_TRUE(player->isStateEat);
  // 6.2 s in all, just past the effect: hunger falls by 50 from 65 to 15 and emotion rises by 10
  // for both eaters.
  scene.runSeconds(5.2);
  for (Character* c : {player, other}) {
    SCOPED_TRACE(c->no);
    EXPECT_NEAR(c->hungry, 15, 0.1);
    EXPECT_NEAR(c->emotion, 10, 0.1);
    EXPECT_FALSE(c->holdItem);
    EXPECT_EQ(c->isItemHave, -1);
    EXPECT_TRUE(windowClosed(*c));
  }
  // The burger is checked separately, as destroying the tray alone would leave it behind in the
  // player's hand.
  EXPECT_FALSE(trayObject);
  EXPECT_FALSE(burger);
  EXPECT_FALSE(emptyTray);
}

}  // namespace
