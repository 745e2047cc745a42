// The clothes store: the clerk's post, the customers' queue at the entrance,
// one customer at a time at the fitting spot, the costume each ticket buys
// and the customer who loses its ticket on the way.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "engine/math/vector.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "game/activities/clothes_store.h"
#include "game/character/character.h"
#include "game/game_fixture.h"
#include "game/held_items.h"
#include "game/manager/main.h"
#include "game/manager/main2.h"
#include "game/manager/scene_util.h"
#include "game/school_class.h"
#include "game/walkers.h"
#include "game/world/ticket.h"

namespace {

using game::Character;
using game::Main;
using game_test::GameRun;
using st = Character::st;

int of(st s) { return static_cast<int>(s); }

constexpr int kClerk = 68;

eng::Vector3 wayPoint(GameRun& run, std::size_t n) {
  return run.find("/Main2")->getComponent<game::Main2>()->wayPoints.at(n)->transform().position();
}

float flatDistance(const eng::Vector3& a, const eng::Vector3& b) {
  return eng::Vector3::distance({a.x, 0, a.z}, {b.x, 0, b.z});
}

// A customer a few metres before the store's entrance, holding a ticket
// numbered `ticketNo` (ClothTicket) or an undo ticket (ticketNo -1).
Character* customer(GameRun& run, int no, int sex, int ticketNo, float aside) {
  Character* c = walkers::place(run, no, wayPoint(run, 26) + eng::Vector3(aside, 0, -3), 0, sex);
  if (!c) return nullptr;
  eng::SceneObject* ticket = held_items::holdFrom(run, *c, ticketNo < 0 ? "ClothUndoTicket" : "ClothTicket");
  if (!ticket) return nullptr;
  if (ticketNo >= 0) game::componentAt<game::Ticket>(ticket)->no = ticketNo;
  c->cosNo = 1;
  return c;
}

TEST(ClothesStore, TheCostumeATicketBuys) {
  GameRun run;
  walkers::startUp(run);
  const Main& m = *run.main();
  struct Case {
    const char* what;
    int ticketNo, sex, model;
    std::vector<int> draws;  // scripted draws: lo, hi and the value each
    int costume;
  };
  const Case cases[] = {
      {"a numbered ticket, body model 0", 3, 1, 0, {}, m.getTicket2CosNo(3, 0)},
      {"a numbered ticket, body model 1", 3, 1, 1, {}, m.getTicket2CosNo(3, 1)},
      {"a numbered ticket, another body model", 3, 1, 2, {}, 0},
      {"a numbered ticket for a girl", 9, 0, 1, {}, 50},
      {"a boy's undo ticket", 0, 1, 0, {0, 10, 10}, 10},
      {"a girl's undo ticket skips 13-29", 0, 0, 0, {0, 47, 13, 0, 47, 29, 0, 47, 12}, 12},
      {"a girl's undo ticket at 30", 0, 0, 0, {0, 47, 21, 0, 47, 30}, 30},
      {"a girl's undo ticket at the top", 0, 0, 0, {0, 47, 47}, 47},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    std::size_t next = 0;
    const int costume = game::ticketCostume(m, k.ticketNo, k.sex, k.model, [&](int lo, int hi) {
      EXPECT_EQ(lo, k.draws.at(next));
      EXPECT_EQ(hi, k.draws.at(next + 1));
      next += 3;
      return k.draws.at(next - 1);
    });
    EXPECT_EQ(costume, k.costume);
    EXPECT_EQ(next, k.draws.size());
  }
  // Drawn by the game's own source, a girl's undo ticket never lands in 13-29
  // and reaches both ends of what is left.
  eng::Random random(38);
  bool low = false, high = false;
  for (int i = 0; i < 2000; ++i) {
    const int costume = game::ticketCostume(m, 0, 0, 0, [&](int lo, int hi) { return random.range(lo, hi); });
    EXPECT_TRUE(costume >= 0 && costume <= 47 && (costume < 13 || costume > 29)) << costume;
    low = low || costume == 0;
    high = high || costume == 47;
  }
  EXPECT_TRUE(low && high);
}

TEST(ClothesStore, CustomersQueueAtTheEntranceAndAreServedOneAtATime) {
  GameRun run;
  walkers::startUp(run);
  Main::English = true;
  Main::speed4 = 2;
  Main* m = run.main();
  Character* clerk = walkers::place(run, kClerk, wayPoint(run, 27) + eng::Vector3(2, 0, 0), 47, 0);
  Character* boy = customer(run, 10, 1, 3, 0);
  Character* girl = customer(run, 11, 0, -1, 1.5f);
  ASSERT_TRUE(clerk && boy && girl);
  const eng::ObjectRef boysTicket = boy->holdItem;

  // (The clerk took up its post at its first step; it walks there again.)
  m->clothes2 = -1;
  clerk->newGoal0(of(st::clothes), nullptr);
  ASSERT_TRUE(run.runUntil([&] { return m->clothes2 == kClerk; }, 10));
  EXPECT_EQ(clerk->transform().position(), wayPoint(run, 27));
  EXPECT_TRUE(school_class::near(clerk->transform().forward(), {0, 0, -1}));
  EXPECT_FALSE(clerk->routine.alive());
  EXPECT_EQ(clerk->state, of(st::clothes));

  school_class::BalloonLog balloons;
  const std::vector<Character*> all = {clerk, boy, girl};
  boy->newGoal0(of(st::clothes), nullptr);
  girl->newGoal0(of(st::clothes), nullptr);
  balloons.sample(all);
  ASSERT_TRUE(run.runUntil(
      [&] {
        balloons.sample(all);
        return m->clothes != -1;
      },
      10));
  Character* first = m->clothes == boy->no ? boy : girl;
  Character* second = first == boy ? girl : boy;
  EXPECT_EQ(balloons.said(first->no, "It's my turn"), true);

  // The second waits at the entrance while the first is served.
  const int secondsCostume = second->cosNo;
  ASSERT_TRUE(run.runUntil(
      [&] {
        balloons.sample(all);
        EXPECT_NE(m->clothes, second->no);
        return m->clothes == -1;
      },
      15));
  EXPECT_EQ(first->state, of(st::freetime));
  EXPECT_EQ(second->state, of(st::clothes));
  EXPECT_LT(flatDistance(second->transform().position(), wayPoint(run, 26)), 1.5f);
  EXPECT_EQ(second->cosNo, secondsCostume);
  EXPECT_TRUE(balloons.said(first->no, "good"));
  EXPECT_TRUE(balloons.said(clerk->no, "Looks good\non you"));

  // Then its turn comes within the second of its next look.
  ASSERT_TRUE(run.runUntil([&] { return m->clothes == second->no; }, 1.05));
  ASSERT_TRUE(run.runUntil([&] { return second->state == of(st::freetime); }, 15));
  EXPECT_EQ(m->clothes, -1);
  EXPECT_EQ(boy->cosNo, m->getTicket2CosNo(3, 0));
  EXPECT_TRUE(girl->cosNo < 13 || girl->cosNo > 29);
  for (Character* c : {boy, girl}) {
    EXPECT_FALSE(c->holdItem);
    EXPECT_EQ(c->isItemHave, -1);
  }
  EXPECT_FALSE(boysTicket);
}

TEST(ClothesStore, WithoutAClerkTheCostumeStillChanges) {
  GameRun run;
  walkers::startUp(run);
  Main::English = true;
  Main::speed4 = 2;
  Main* m = run.main();
  // The clerk on duty is recorded but no longer in the roster.
  m->clothes2 = kClerk;
  Character* girl = customer(run, 11, 0, 2, 0);
  ASSERT_NE(girl, nullptr);
  girl->newGoal0(of(st::clothes), nullptr);
  ASSERT_TRUE(run.runUntil([&] { return girl->state == of(st::freetime); }, 20));
  EXPECT_EQ(girl->cosNo, m->getTicket2CosNo(2, 0));
  EXPECT_EQ(m->clothes, -1);
  EXPECT_EQ(m->clothes2, -1);
}

TEST(ClothesStore, ACustomerWhoLosesTheTicketGoesBackToFreeTimeAsItCame) {
  GameRun run;
  walkers::startUp(run);
  Main::speed4 = 2;
  Main* m = run.main();
  Character* walking = customer(run, 10, 1, 4, 0);
  Character* queuing = customer(run, 11, 0, 5, 1.5f);
  ASSERT_TRUE(walking && queuing);
  // Somebody else is being served, so the second one queues.
  m->clothes = 2;
  walking->newGoal0(of(st::clothes), nullptr);
  queuing->newGoal0(of(st::clothes), nullptr);

  // One loses it on the way to the entrance, the other while queuing.
  run.runFrames(5);
  run.scene().destroy(walking->holdItem.get());
  ASSERT_TRUE(run.runUntil([&] { return walking->state == of(st::freetime); }, 10));
  EXPECT_LT(flatDistance(walking->transform().position(), wayPoint(run, 26)), 0.5f);
  ASSERT_TRUE(run.runUntil(
      [&] { return flatDistance(queuing->transform().position(), wayPoint(run, 26)) < 1.5f; }, 10));
  run.runSeconds(2);
  ASSERT_EQ(queuing->state, of(st::clothes));
  queuing->holdItem = {};
  ASSERT_TRUE(run.runUntil([&] { return queuing->state == of(st::freetime); }, 1.05));

  for (Character* c : {walking, queuing}) EXPECT_EQ(c->cosNo, 1);
  EXPECT_EQ(m->clothes, 2);
}

}  // namespace
