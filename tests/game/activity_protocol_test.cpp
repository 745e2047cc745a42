// What every activity routine shares: class numbers, staff kinds, food and
// drink by held object, the eating sound's effect, dropping the school bag
// and the game-clock waits.
#include <gtest/gtest.h>

#include <string>

#include "engine/app/engine.h"
#include "engine/math/quaternion.h"
#include "engine/physics/rigidbody.h"
#include "engine/routine/routine.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "game/activities/food_names.h"
#include "game/activities/game_wait.h"
#include "game/character/character.h"
#include "game/game_fixture.h"
#include "game/manager/main.h"
#include "game/walkers.h"

namespace {

using game::Character;
using game::Main;
using game_test::GameRun;

// The flag belongs to the caller and must outlive the routine, which writes to it only once the
// whole wait is over.
eng::Routine gameWaitOfFivePlusOne(bool* done) {
  co_await game::gameWaitPlusOne(5);
  *done = true;
}

TEST(ActivityProtocol, ClassNumbersAndStaffKinds) {
  GameRun run;
  Character* c = walkers::place(run, 10, walkers::kField);
  ASSERT_TRUE(c);
  // Each pair is a number and the class expected for it. The character only serves to make the
  // call; its own number, 10, plays no part in the expected values.
  const std::pair<int, int> classes[] = {{48, 1}, {53, 6}, {54, 6}, {15, 2}, {0, 1}, {47, 6}};
  for (auto [no, klass] : classes) EXPECT_EQ(c->getMyClassNo(no), klass) << no;
  for (int kind : {1, 2, 3, 4, 5, 45}) EXPECT_TRUE(Character::isTeacher(kind)) << kind;
  // The refused kinds include the direct neighbours of the accepted ones: 0 and 6 around 1 to 5,
  // 44 and 46 around 45.
  for (int kind : {0, 6, 40, 44, 46, 50}) EXPECT_FALSE(Character::isTeacher(kind)) << kind;
}

TEST(ActivityProtocol, FoodAndDrinkByHeldObject) {
  GameRun run;
  Character* c = walkers::place(run, 10, walkers::kField);
  ASSERT_TRUE(c);
  // This has to stop the test on a mismatch, because the loop below reads both lists with one
  // index.
  ASSERT_EQ(game::foodNames().entries.size(), c->foods.size());
  // The vocabulary follows the characters' list entry by entry.
  for (std::size_t i = 0; i < c->foods.size(); ++i) EXPECT_EQ(game::foodNames().entries[i].entry, c->foods[i]) << i;

  // Makes a bare object with nothing but a name, so the answers below depend on the name alone.
  auto named = [&](const std::string& name) -> eng::ObjectRef { return run.scene().createObject(name); };
  EXPECT_FALSE(c->isFoods(nullptr));
  // The medicine entry is part of the foods list and still must not count as food.
  EXPECT_FALSE(c->isFoods(named(c->foods[game::kMedicineEntry])));
  EXPECT_FALSE(c->isFoods(named("medicine")));
  EXPECT_TRUE(c->isFoods(named("Pumpkin")));
  EXPECT_TRUE(c->isFoods(named("可乐")));
  EXPECT_FALSE(c->isFoods(named("Broom")));
  // A real food item, as its template makes it.
  eng::SceneObject* cola = run.scene().instantiate("foods/Cola", walkers::kField, eng::Quaternion::identity());
  ASSERT_TRUE(cola);
  // An instantiated object carries a clone suffix in its name. It is removed first because food is
  // recognised by the plain name.
  cola->setName(game::withoutClone(cola->name()));
  EXPECT_TRUE(c->isFoods(cola));
  EXPECT_TRUE(c->isDrink(cola));
  EXPECT_FALSE(c->isDrink(named("cola")));
  EXPECT_FALSE(c->isDrink(nullptr));

  // Drinking fills the bladder each time; eating does not.
  c->holdItem = cola;
  c->urine = 0;
  c->EatOrDrinkSound();
  c->EatOrDrinkSound();
  // Two drinks bring the value from 0 to 40. The cake and then the empty hand must leave it there.
  EXPECT_EQ(c->urine, 40);
  c->holdItem = named("Cake");
  c->EatOrDrinkSound();
  EXPECT_EQ(c->urine, 40);
  c->holdItem = {};
  c->EatOrDrinkSound();
  EXPECT_EQ(c->urine, 40);
}

TEST(ActivityProtocol, DroppedBagsFall) {
  GameRun run;
  Character* c = walkers::place(run, 10, walkers::kField);
  ASSERT_TRUE(c);
  // Hangs a bag on the character as a carried one: parented to it and kinematic, so that physics
  // does not pull it away. dropBag has to undo both.
  auto carried = [&](const char* name) {
    eng::SceneObject* bag = run.scene().instantiate(name, &c->transform());
    if (bag) bag->setName(game::withoutClone(bag->name()));
    if (auto* body = bag ? bag->getComponent<eng::Rigidbody>() : nullptr) body->setKinematic(true);
    return bag;
  };
  eng::SceneObject* inHand = carried("bag2");
  eng::SceneObject* onBack = carried("bag");
  ASSERT_TRUE(inHand && onBack);
  c->holdItem = inHand;
  // Any value other than -1 would do for the two slots here, since -1 is what dropBag must write
  // to mark them empty.
  c->isItemHave = 7;
  c->holdItem2 = onBack;
  c->isItemHave2 = 8;
  c->dropBag();
  EXPECT_FALSE(c->holdItem);
  EXPECT_FALSE(c->holdItem2);
  EXPECT_EQ(c->isItemHave, -1);
  EXPECT_EQ(c->isItemHave2, -1);
  for (eng::SceneObject* bag : {inHand, onBack}) {
    // Without a parent the bag no longer follows the character, and with a body that is not
    // kinematic gravity can take it.
    EXPECT_EQ(bag->transform().parent(), nullptr);
    auto* body = bag->getComponent<eng::Rigidbody>();
    ASSERT_TRUE(body);
    EXPECT_FALSE(body->isKinematic());
  }
}

TEST(ActivityProtocol, GameWaitFollowsTheGameClock) {
  GameRun run;
  Character* c = walkers::place(run, 10, walkers::kField);
  ASSERT_TRUE(c);
  // At game speed 2 the five game seconds pass in 5 / 2 = 2.5 s, while the extra one is not
  // scaled: 2.5 + 1 = 3.5 s in all.
  Main::speed4 = 2;
  bool done = false;
  const double start = run.engine().time().time;
  c->startRoutine(gameWaitOfFivePlusOne(&done));
  // The limit of 10 s turns a wait that never ends into a failure instead of a hang.
  ASSERT_TRUE(run.runUntil([&] { return done; }, 10));
  EXPECT_NEAR(run.engine().time().time - start, 3.5, 0.05);
}

}  // namespace
