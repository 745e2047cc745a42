// The ordinary pick-up (row 38 of the player's table): loose things into
// empty hands, stealing what another character holds, filling a syringe at
// a medicine bottle, and a second object with the first stowed.
#include <gtest/gtest.h>

#include <string>
#include "game/player/special_pickups.h"

#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/scene/object.h"
#include "game/pickup_scene.h"
#include "game/world/medicine.h"
#include "game/world/syringe.h"

namespace {

using game::Character;
using game::Main;
using game::RowOutcome;
using pickup_scene::Counter;

// Runs the ordinary pick-up row of the player's table against a scene with one player and other
// characters. A test makes an object, offers it to the player, may first give things to a holder,
// then calls the row with or without a button. Without a button the row writes its prompt and
// moves nothing; A takes or sucks, B steals. Results are read from the prompt, the returned
// RowOutcome and the two hand slots, holdItem with isItemHave and holdItem2 with isItemHave2,
// where a slot's reference and number change together.
struct Pickup : Counter {
  // This declaration hides the base overload, so the base call has to be qualified; a plain
  // two-argument call would find this one-argument function and not compile.
  RowOutcome row(const char* pad = nullptr) { return Counter::row(game::generalPickupRow, pad); }
};

TEST(GeneralPickup, FixturesAndCafeDishesAreNeverPickedUp) {
  Pickup s;
  ASSERT_TRUE(s.f.ready());
  // noPickup answers true when the thing may be taken, the reverse of how its name reads, so the
  // pickable column is compared with it directly. Letter case counts: "chair" may be taken and
  // "Chair" may not.
  const struct {
    const char* name;
    bool pickable;
  } cases[] = {{"chair", true},  {"Chair", false},     {"item", false}, {"Ski", false},  {"wait3", false},
               {"tail", false},  {"BarberChair", false}, {"bag", true}, {"Rock", true},   {"trashbox2", false}};
  for (const auto& c : cases) {
    eng::SceneObject* o = s.scene().createObject(c.name);
    s.p.pickupItemObj = o;
    EXPECT_EQ(s.p.noPickup(), c.pickable) << c.name;
  }
  // The dish is looked up in the loaded scene instead of being created by name like the cases
  // above, so it is judged with its real place in the café.
  s.p.pickupItemObj = s.f.run.find("/Town/MaidCafe/Cake");
  ASSERT_TRUE(s.p.pickupItemObj);
  EXPECT_FALSE(s.p.noPickup()) << "a café dish";
  // An empty reference also gives true, so a true result does not prove that there is an object to
  // take.
  s.p.pickupItemObj = {};
  EXPECT_TRUE(s.p.noPickup()) << "nothing reported";
  EXPECT_FALSE(s.p.noPickupItem());
  for (const char* name : {"Apple", "IceCream", "Beer"}) {
    s.p.pickupItemObj = s.scene().createObject(name);
    EXPECT_TRUE(s.p.noPickupItem()) << name;
  }
  // noPickupItem compares with case too: "Apple" matches and "apple" does not.
  s.p.pickupItemObj = s.scene().createObject("apple");
  EXPECT_FALSE(s.p.noPickupItem());
}

TEST(GeneralPickup, ALooseThingGoesIntoTheHandWithItsHint) {
  Pickup s;
  ASSERT_TRUE(s.f.ready());
  eng::SceneObject* axe = s.make("Axe");
  ASSERT_NE(axe, nullptr);
  s.offer(axe);
  // Showing the prompt already ends the frame, although nothing has been taken yet.
  EXPECT_EQ(s.row(), RowOutcome::endFrame);
  EXPECT_EQ(s.prompt(), "(A)Pick up Axe");
  EXPECT_EQ(s.row("A"), RowOutcome::endFrame);
  EXPECT_EQ(s.p.holdItem.get(), axe);
  EXPECT_EQ(s.p.isItemHave, Counter::itemNumber("Axe"));
  EXPECT_EQ(s.f.hud(), "You can attack the crawler zombies with the axe");
  // holdItem and isItemHave change with the press, but the axe is parented later; 0.6 s passes the
  // half-second delay with a little to spare.
  s.f.run.runSeconds(0.6);
  EXPECT_NE(axe->transform().parent(), nullptr) << "attached half a second later";
  // Spanish and Chinese prompts.
  s.p.holdItem = {};
  eng::SceneObject* rock = s.make("Rock");
  s.offer(rock);
  // English is still on from the prompts above, so this also shows that Spanish wins when both
  // flags are set.
  Main::Spanish = true;
  s.row();
  EXPECT_EQ(s.prompt(), "(A)Recoger Rock");
  Main::Spanish = Main::English = false;
  s.row();
  // rfind from position 0 compared with 0 is a starts-with test, which leaves the item's name
  // after the prefix open.
  EXPECT_EQ(s.prompt().rfind("(A)捡起来 ", 0), 0u) << s.prompt();
}

TEST(GeneralPickup, WhatAClassmateHoldsCanOnlyBeStolenAndBagsAndTicketsNotEvenThat) {
  Pickup s;
  ASSERT_TRUE(s.f.ready());
  Character& owner = s.f.at(0);
  eng::SceneObject* ball = s.make("bball");
  Counter::give(owner, ball, Counter::itemNumber("bball"));
  s.offer(ball);
  EXPECT_EQ(s.row("A"), RowOutcome::endFrame);
  EXPECT_EQ(s.prompt(), "(B)Steal bball");
  EXPECT_EQ(owner.holdItem.get(), ball) << "A takes nothing from a holder";
  for (const char* name : {"bag", "ClothTicket"}) {
    eng::SceneObject* o = s.make(name);
    ASSERT_NE(o, nullptr) << name;
    // The last argument puts the thing in the owner's second slot, which is why holdItem2 is the
    // one checked below.
    Counter::give(owner, o, Counter::itemNumber(name), true);
    s.offer(o);
    EXPECT_EQ(s.row("B"), RowOutcome::notApplicable) << name;
    EXPECT_EQ(owner.holdItem2.get(), o);
  }
}

TEST(GeneralPickup, StealingByWhatIsTakenAndFromWhom) {
  // The two outcomes are independent. Taking the Cola sets mis1.locked[5] whether a student or a
  // teacher held it; a victim of kind 1 or 45 starts a capture whether it held the Cola or the
  // Axe.
  const struct {
    const char* what;
    const char* item;
    int victimKind;
    bool mission, chase;
  } cases[] = {
      {"a student's food", "Cola", 0, true, false},
      {"a student's weapon", "Axe", 0, false, false},
      {"a teacher's food", "Cola", 1, true, true},
      {"a guard's weapon", "Axe", 45, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The scene is built anew for each case, so the mission flag set by the first Cola cannot show
    // up in the Axe case that expects it clear.
    Pickup s;
    ASSERT_TRUE(s.f.ready());
    Character& victim = s.f.put(0, {1, 0, 0}, c.victimKind);
    eng::SceneObject* o = s.make(c.item);
    ASSERT_NE(o, nullptr);
    Counter::give(victim, o, Counter::itemNumber(c.item));
    s.offer(o);
    EXPECT_EQ(s.row("B"), RowOutcome::endFrame);
    EXPECT_EQ(s.p.holdItem.get(), o);
    EXPECT_FALSE(victim.holdItem);
    EXPECT_EQ(victim.isItemHave, -1);
    // A pursuer's own call takes over its balloon.
    if (!c.chase) {
      EXPECT_EQ(reaction_scene::Field::balloon(victim), "I'll never forgive you");
    }
    EXPECT_EQ(s.m.mis1.locked[5] != 0, c.mission);
    EXPECT_EQ(victim.state == static_cast<int>(Character::st::gotoCapture), c.chase);
    // A chase records reason 4 and the thief's roster number; with no chase both fields stay at
    // -1.
    EXPECT_EQ(victim.captureReason, c.chase ? 4 : -1);
    EXPECT_EQ(victim.murderNo, c.chase ? s.p.no : -1);
  }
}

TEST(GeneralPickup, AStolenHatIsNoLongerWorn) {
  Pickup s;
  ASSERT_TRUE(s.f.ready());
  Character& victim = s.f.at(0);
  eng::SceneObject* hat = s.make("hats/ArmyHat");
  ASSERT_NE(hat, nullptr);
  // The worn hat is a number kept apart from the hat object in the second slot, so the theft has
  // to clear both.
  victim.hatNo = s.m.hatNo("ArmyHat");
  Counter::give(victim, hat, Counter::itemNumber("ArmyHat"), true);
  s.offer(hat);
  s.row("B");
  EXPECT_EQ(s.p.holdItem.get(), hat);
  EXPECT_FALSE(victim.holdItem2);
  EXPECT_EQ(victim.hatNo, 0);
}

TEST(GeneralPickup, ASyringeSucksABottleAndLooksFilled) {
  Pickup s;
  ASSERT_TRUE(s.f.ready());
  eng::SceneObject* syringe = s.make("syringe");
  eng::SceneObject* bottle = s.make("medicine");
  ASSERT_TRUE(syringe && bottle);
  // The bottle's fields are written after a frame has run, so nothing its component does in that
  // first frame can overwrite them.
  s.f.run.runFrames(1);
  auto* medicine = bottle->getComponent<game::Medicine>();
  medicine->no = 2;
  medicine->name = "Sleeping liquid";
  Counter::give(s.p, syringe, Counter::itemNumber("syringe"));
  s.offer(bottle);
  // The bottle is destroyed after the suck. A raw pointer would dangle, while this reference can
  // still be asked whether the object exists.
  const eng::ObjectRef bottleRef = bottle;
  EXPECT_EQ(s.row(), RowOutcome::endFrame);
  EXPECT_EQ(s.prompt(), "(A)Suck Sleeping liquid") << "not the second-object prompt";
  EXPECT_EQ(s.row("A"), RowOutcome::endFrame);
  const auto* record = syringe->getComponent<game::Syringe>();
  EXPECT_EQ(record->mname, "Sleeping liquid");
  EXPECT_EQ(record->no, 2);
  EXPECT_FALSE(record->empty);
  EXPECT_EQ(reaction_scene::Field::balloon(s.p), "I sucked Sleeping liquid\nwith my syringe");
  EXPECT_EQ(s.p.pickupItem, -1);
  EXPECT_FALSE(s.p.pickupMed);
  // Medicine number 2 is expected to use entry 1 of the list, so at least two entries are needed
  // before indexing.
  ASSERT_GE(s.m.syringeMat.size(), 2u);
  eng::Transform* barrel = syringe->transform().find("barrel");
  // The material sits on the "barrel" child if the model has one, otherwise on the syringe itself.
  const auto* look = (barrel ? &barrel->gameObject() : syringe)->getComponent<eng::Renderer>();
  ASSERT_NE(look, nullptr);
  ASSERT_FALSE(look->materials.empty());
  EXPECT_EQ(look->materials[0], eng::findMaterial(s.m.syringeMat[1]));
  s.f.run.runFrames(1);
  EXPECT_FALSE(bottleRef);
}

TEST(GeneralPickup, ASecondThingStowsTheFirstUnlessTheHandHoldsACart) {
  Pickup s;
  ASSERT_TRUE(s.f.ready());
  eng::SceneObject* first = s.make("Rock");
  eng::SceneObject* second = s.make("Axe");
  ASSERT_TRUE(first && second);
  Counter::give(s.p, first, Counter::itemNumber("Rock"));
  s.offer(second);
  EXPECT_EQ(s.row("A"), RowOutcome::endFrame);
  EXPECT_EQ(s.prompt(), "(A)Pick up Axe");
  EXPECT_EQ(s.p.holdItem.get(), second);
  EXPECT_EQ(s.p.holdItem2.get(), first);
  EXPECT_EQ(s.p.isItemHave2, Counter::itemNumber("Rock"));
  EXPECT_EQ(s.p.isItemHave, Counter::itemNumber("Axe"));
  // Both slots full: nothing more.
  eng::SceneObject* third = s.make("Bat");
  s.offer(third);
  EXPECT_EQ(s.row("A"), RowOutcome::notApplicable);
  // A cart in the hand blocks a second object.
  s.p.holdItem2 = {};
  // The reference and the number are both emptied, so the second slot is free and the refusal
  // below can come only from the cart.
  s.p.isItemHave2 = -1;
  eng::SceneObject* cart = s.make("cart");
  Counter::give(s.p, cart, Counter::itemNumber("cart"));
  s.offer(third);
  EXPECT_EQ(s.row("A"), RowOutcome::notApplicable);
  EXPECT_FALSE(s.p.holdItem2);
}

}  // namespace
