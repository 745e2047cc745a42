// The trigger objects with a handling of their own: the cart (first half of
// row 34) and row 37: the fitting spot, the tail, the soccer ball, balls,
// rackets and wands, knife stacks and bows, and the ski board.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/physics/rigidbody.h"
#include "engine/render/trail_renderer.h"
#include "engine/scene/object.h"
#include "game/pickup_scene.h"
#include "game/player/special_pickups.h"
#include "game/world/ball2.h"
#include "game/world/ticket.h"

namespace {

using game::Main;
using game::RowOutcome;
using pickup_scene::Counter;

struct Pickups : Counter {
  RowOutcome row(const char* pad = nullptr) { return Counter::row(game::specialPickupsRow, pad); }
  RowOutcome cart(const char* pad = nullptr) { return Counter::row(game::cartRow, pad); }
  // A plain trigger object of that name (a fitting spot, a dispenser).
  eng::SceneObject* spot(const char* name) {
    eng::SceneObject* o = scene().createObject(name);
    o->transform().setPosition(p.transform().position());
    return o;
  }
};

TEST(SpecialPickups, ACartIsTakenOutOfAStudentsHands) {
  Pickups s;
  ASSERT_TRUE(s.f.ready());
  game::Character& student = s.f.at(0);
  eng::SceneObject* cart = s.make("cart");
  ASSERT_NE(cart, nullptr);
  Counter::give(student, cart, 124);
  s.offer(cart);
  EXPECT_EQ(s.cart(), RowOutcome::endFrame);
  EXPECT_EQ(s.prompt(), "(A)use cart ");
  EXPECT_EQ(s.cart("A"), RowOutcome::endFrame);
  EXPECT_FALSE(student.holdItem);
  EXPECT_EQ(student.isItemHave, -1);
  EXPECT_EQ(s.p.holdItem.get(), cart);
  EXPECT_EQ(s.p.isItemHave, 124);
  EXPECT_NE(cart->transform().parent(), nullptr);
  // With something in hand the cart is no offer.
  s.offer(cart);
  EXPECT_EQ(s.cart(), RowOutcome::notApplicable);
}

TEST(SpecialPickups, TheFittingSpotDressesModelsZeroAndOneOnly) {
  Pickups s;
  ASSERT_TRUE(s.f.ready());
  s.m.clothes2 = s.f.at(0).no;
  eng::SceneObject* fitting = s.spot("wait3");
  auto ticketInHand = [&](int no) {
    eng::SceneObject* ticket = s.make("ClothTicket");
    ticket->getComponent<game::Ticket>()->no = no;
    Counter::give(s.p, ticket, 247);
    s.offer(fitting);
  };
  // A numbered ticket buys its own costume.
  s.p.model = 0;
  ticketInHand(2);
  EXPECT_EQ(s.row("A"), RowOutcome::endFrame);
  EXPECT_EQ(s.prompt(), "(A)change clothe");
  EXPECT_EQ(s.p.cosNo, s.m.getTicket2CosNo(2, 0));
  EXPECT_FALSE(s.p.holdItem);
  EXPECT_EQ(s.p.isItemHave, -1);
  EXPECT_EQ(reaction_scene::Field::balloon(s.f.at(0)), "Looks good\n on you");
  // Ticket 0 draws; a girl never gets 13 to 29.
  s.p.sex = 0;
  std::set<int> drawn;
  for (int i = 0; i < 60; ++i) {
    ticketInHand(0);
    s.row("A");
    drawn.insert(s.p.cosNo);
    EXPECT_TRUE(s.p.cosNo < 13 || s.p.cosNo > 29) << s.p.cosNo;
  }
  EXPECT_GT(drawn.size(), 5u);
  // The other models see the prompt; A does nothing.
  s.p.model = 2;
  ticketInHand(0);
  const int before = s.p.cosNo;
  EXPECT_EQ(s.row("A"), RowOutcome::endFrame);
  EXPECT_EQ(s.prompt(), "(A)change clothe");
  EXPECT_TRUE(s.p.holdItem);
  EXPECT_EQ(s.p.cosNo, before);
}

TEST(SpecialPickups, TheTailTogglesOnBothBoneRules) {
  Pickups s;
  ASSERT_TRUE(s.f.ready());
  eng::SceneObject* dispenser = s.spot("tail");
  const eng::ObjectRef dispenserRef = dispenser;
  for (int model : {0, 2}) {
    SCOPED_TRACE(model);
    // The placed body has "Hips" but no "RootPart1_M": model 2 takes its hip bone.
    s.p.model = model;
    s.offer(dispenser);
    EXPECT_EQ(s.row("A"), RowOutcome::endFrame);
    EXPECT_EQ(s.prompt(), "(A)tail");
    eng::SceneObject* tail = game::Character::FindDeep2(&s.p.gameObject(), "tail");
    ASSERT_NE(tail, nullptr);
    const eng::SceneObject* bone = &tail->transform().parent()->gameObject();
    EXPECT_EQ(bone, model > 1 ? s.p.playerHipmaster.get() : game::Character::FindDeep2(&s.p.gameObject(), "Hips"));
    const eng::Vector3 at = tail->transform().localPosition();
    EXPECT_NEAR(at.y, model > 1 ? 0.237f : 0.438f, 1e-4f);
    s.row("A");
    s.f.run.runFrames(1);
    EXPECT_EQ(game::Character::FindDeep2(&s.p.gameObject(), "tail"), nullptr);
  }
  // The dispenser stays.
  EXPECT_TRUE(dispenserRef);
}

TEST(SpecialPickups, TheSoccerBallIsDribbledAtTheFeet) {
  Pickups s;
  ASSERT_TRUE(s.f.ready());
  eng::SceneObject* ball = s.make("sball");
  ASSERT_NE(ball, nullptr);
  s.offer(ball);
  EXPECT_EQ(s.row("A"), RowOutcome::endFrame);
  EXPECT_EQ(s.prompt(), "(A)dribble");
  EXPECT_EQ(s.p.holdItem.get(), ball);
  EXPECT_EQ(&ball->transform().parent()->gameObject(), &s.p.gameObject());
  const eng::Vector3 at = ball->transform().localPosition();
  EXPECT_NEAR(at.x, 0, 1e-5f);
  EXPECT_NEAR(at.y, 0.15f, 1e-5f);
  EXPECT_NEAR(at.z, 0, 1e-5f);
  EXPECT_TRUE(ball->getComponent<eng::Rigidbody>()->isKinematic());
}

TEST(SpecialPickups, AimMarksOnlyForAPickUpWithAMuzzle) {
  Pickups s;
  ASSERT_TRUE(s.f.ready());
  const struct {
    const char* name;
    bool muzzle;
    const char* prompt;
  } cases[] = {{"vball", false, "(A)Pick up ball"}, {"Racket", false, "(A)Pick up Racket"}, {"Wand", true, "(A)Pick up Wand"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    s.p.holdItem = {};
    s.p.gunfire = {};
    s.p.crosshair->setActive(false);
    eng::SceneObject* o = s.make(c.name);
    ASSERT_NE(o, nullptr);
    // The fixture: only the wand keeps the muzzle its template brings.
    if (!c.muzzle)
      if (eng::Transform* muzzle = o->transform().find("gunFire")) s.scene().destroy(&muzzle->gameObject());
    s.f.run.runFrames(1);
    s.offer(o);
    EXPECT_EQ(s.row("A"), RowOutcome::endFrame);
    EXPECT_EQ(s.prompt(), c.prompt);
    EXPECT_EQ(s.p.holdItem.get(), o);
    EXPECT_EQ(static_cast<bool>(s.p.gunfire), c.muzzle);
    EXPECT_EQ(s.p.crosshair->activeSelf(), c.muzzle);
  }
  // The wand's Chinese name is logged.
  Main::English = false;
  s.p.holdItem = {};
  eng::SceneObject* wand = s.make("Wand");
  s.offer(wand);
  s.row();
  EXPECT_EQ(s.prompt().rfind("(A)捡起来 ", 0), 0u) << s.prompt();
  EXPECT_TRUE(s.f.run.log.contains("pickup: "));
}

TEST(SpecialPickups, ARestockMergesThePickedStackIntoTheHeldOne) {
  Pickups s;
  ASSERT_TRUE(s.f.ready());
  eng::SceneObject* held = s.make("ThrowingKnife");
  eng::SceneObject* picked = s.make("ThrowingKnife");
  ASSERT_TRUE(held && picked);
  held->getComponent<game::ball2>()->zansu = 2;
  picked->getComponent<game::ball2>()->zansu = 3;
  Counter::give(s.p, held, 139);
  s.offer(picked);
  const eng::ObjectRef pickedRef = picked;
  EXPECT_EQ(s.row("A"), RowOutcome::endFrame);
  EXPECT_EQ(s.prompt(), "(A)Restock ThrowingKnife");
  EXPECT_EQ(held->getComponent<game::ball2>()->zansu, 5);
  EXPECT_EQ(s.m.zanKnife, 5);
  EXPECT_EQ(s.p.pickupItem, -1);
  EXPECT_FALSE(s.p.pickupItemObj);
  s.f.run.runFrames(1);
  EXPECT_FALSE(pickedRef);
  // Into empty hands a stack shows its own count.
  s.p.holdItem = {};
  eng::SceneObject* stack = s.make("ThrowingKnife");
  stack->getComponent<game::ball2>()->zansu = 7;
  s.offer(stack);
  s.row("A");
  EXPECT_EQ(s.p.holdItem.get(), stack);
  EXPECT_EQ(s.m.zanKnife, 7);
}

TEST(SpecialPickups, TheBoardIsRiddenOrCarriedButNotOfferedWhileOneIsHeld) {
  Pickups s;
  ASSERT_TRUE(s.f.ready());
  eng::SceneObject* board = s.f.run.find("/Mountain/Ski");
  ASSERT_NE(board, nullptr);
  auto* trail = board->transform().find("SkiTrail")->gameObject().getComponent<eng::TrailRenderer>();
  ASSERT_NE(trail, nullptr);
  // A board in the stowed slot: no second one.
  eng::SceneObject* other = s.make("Ski");
  ASSERT_NE(other, nullptr);
  Counter::give(s.p, other, 203, true);
  s.offer(board);
  EXPECT_EQ(s.row("A"), RowOutcome::notApplicable);
  s.p.holdItem2 = {};
  // B carries it, its trail off.
  EXPECT_EQ(s.row(), RowOutcome::endFrame);
  EXPECT_EQ(s.prompt(), "Board\n(A)Ride (B)Pick up");
  EXPECT_EQ(s.row("B"), RowOutcome::endFrame);
  EXPECT_EQ(s.p.holdItem.get(), board);
  EXPECT_FALSE(trail->emitting);
  EXPECT_FALSE(s.p.isSki);
  // A rides it.
  s.p.holdItem = {};
  s.p.isItemHave = -1;
  s.offer(board);
  EXPECT_EQ(s.row("A"), RowOutcome::endFrame);
  EXPECT_TRUE(s.p.isSki);
  EXPECT_EQ(s.p.skiRb.get(), board);
  EXPECT_EQ(&s.p.transform().parent()->gameObject(), board);
  EXPECT_TRUE(trail->emitting);
  // On the board no second ride is offered.
  EXPECT_EQ(s.row(), RowOutcome::notApplicable);
}

TEST(SpecialPickups, WhatAnotherCharacterHoldsIsNeverPickedUp) {
  Pickups s;
  ASSERT_TRUE(s.f.ready());
  for (const char* name : {"sball", "vball", "Racket", "ThrowingKnife", "bow"}) {
    SCOPED_TRACE(name);
    eng::SceneObject* o = s.make(name);
    ASSERT_NE(o, nullptr);
    Counter::give(s.f.at(0), o, 134, std::string(name) == "bow");
    s.offer(o);
    EXPECT_TRUE(game::heldBySomeoneElse(s.p));
    EXPECT_EQ(s.row("A"), RowOutcome::notApplicable);
    EXPECT_FALSE(s.p.holdItem);
    EXPECT_EQ(s.f.at(0).holdItem.get() == o || s.f.at(0).holdItem2.get() == o, true);
  }
  // The player's own things and a shop marker are nobody else's.
  eng::SceneObject* own = s.make("bball");
  Counter::give(s.p, own, 135);
  s.offer(own);
  EXPECT_FALSE(game::heldBySomeoneElse(s.p));
}

}  // namespace
