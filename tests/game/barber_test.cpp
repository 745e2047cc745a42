// The hair salon: customers queue and take the one chair in turn, the
// hairdresser cuts by the ticket, and sends away a customer without one.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/scene/object.h"
#include "game/character/character.h"
#include "game/held_items.h"
#include "game/manager/main.h"
#include "game/manager/main2.h"
#include "game/manager/scene_util.h"
#include "game/reaction_scene.h"
#include "game/school_class.h"

namespace {

using game::Character;
using game::Main;
using reaction_scene::Field;
using st = Character::st;

constexpr int kHairdresser = 44;
constexpr int kBarber = static_cast<int>(st::barber);

// Four places: 0 to 2 for customers and 3 for the hairdresser. The spots come from the scene's own
// way points, so the tests follow the map if the salon is moved.
struct Salon {
  Field f{4};
  eng::Vector3 queue, chair, post;

  Salon() {
    auto* m2 = game::componentAt<game::Main2>(f.run.find("/Main2"));
    queue = m2->wayPoints[23]->transform().position();
    chair = m2->wayPoints[24]->transform().position();
    post = m2->wayPoints[25]->transform().position();
    // barber holds the number of whoever has the chair, barber2 that of the hairdresser on duty at
    // her post; -1 means nobody. Both are cleared so that each test starts with a free chair and
    // an empty post.
    f.m->barber = f.m->barber2 = -1;
    // The player is put 40 m from the queue, out of the customers' way.
    f.player->transform().setPosition(queue + eng::Vector3{0, 0, -40});
  }
  Character& hairdresser(const eng::Vector3& at) {
    // put takes positions relative to kField, so a world position has to have kField subtracted
    // first.
    Character& h = f.put(3, at - walkers::kField, kHairdresser, 0);
    walkers::cameraNear(h);
    return h;
  }
  // Customer i at the queue with a ticket in hand.
  Character& customer(int i, int sex, const std::string& ticket) {
    // Customers stand 0.4 m apart along x (0, 0.4 and 0.8), so they do not start inside one
    // another.
    Character& c = f.put(i, queue - walkers::kField + eng::Vector3{0.4f * static_cast<float>(i), 0, 0}, 0, sex);
    held_items::holdFrom(f.run, c, ticket);
    return c;
  }
  bool until(const std::function<bool()>& done, double seconds) { return f.run.runUntil(done, seconds); }
};

TEST(Barber, CustomersTakeTheChairInTurnAndLeaveWithTheHairTheirTicketGives) {
  Salon s;
  Character& h = s.hairdresser(s.post);
  h.newGoal0(kBarber, nullptr);
  EXPECT_EQ(Field::balloon(h), "I'll go to\n the hair saloon");
  // Customers are sent in after this, so the first of them already finds the hairdresser at work.
  ASSERT_TRUE(s.until([&] { return s.f.m->barber2 == h.no; }, 5)) << "on duty at her post";

  struct Visit {
    int sex;
    const char* ticket;
    int lowest, highest;  // the hair style afterwards
  };
  // A cut is drawn at random, so it is checked against a range; the undo ticket must give back
  // exactly the style kept in hairUndoNo.
  const Visit visits[] = {{0, "HairTicket", 1, 39}, {1, "HairTicket", 0, 3}, {0, "HairUndoTicket", 17, 17}};
  Character* customers[3] = {};
  for (int i = 0; i < 3; ++i) {
    Character& c = s.customer(i, visits[i].sex, visits[i].ticket);
    // Style 5 lies outside the boy's range of 0 to 3 and differs from the 17 to be restored, so
    // for those two a pass means the style has changed.
    c.hairNo = 5;
    c.hairUndoNo = 17;
    c.newGoal0(kBarber, nullptr);
    customers[i] = &c;
    s.f.run.runSeconds(1);  // each one's 3-s poll a second after the one before
  }
  // Whoever polls first after the chair is free takes it; the others wait in the queue.
  bool served[3] = {};
  // The loop goes by turns and not by customers: each turn finds out who took the chair, and
  // served keeps someone already done from being matched again.
  for (int turn = 0; turn < 3; ++turn) {
    int i = -1;
    ASSERT_TRUE(s.until(
        [&] {
          for (int k = 0; k < 3; ++k)
            if (!served[k] && s.f.m->barber == customers[k]->no) i = k;
          return i != -1;
        },
        12));
    // Just the first turn has a fixed winner. Later ones depend on whose poll comes next once the
    // chair is free.
    if (turn == 0) {
      EXPECT_EQ(i, 0) << "the first to poll";
    }
    SCOPED_TRACE(visits[i].ticket + std::string(i == 1 ? " (a boy)" : ""));
    served[i] = true;
    Character& c = *customers[i];
    // The reference is copied before the cut because the customer's hand is empty afterwards, and
    // the ticket itself still has to be checked.
    const eng::ObjectRef ticket = c.holdItem;
    for (int k = 0; k < 3; ++k) EXPECT_TRUE(served[k] || customers[k]->state == kBarber) << k << " still queueing";
    EXPECT_EQ(Field::balloon(c), "It's my turn");
    ASSERT_TRUE(s.until([&] { return c.isSitdown; }, 8));
    EXPECT_LT(eng::Vector3::distance(c.transform().position(), s.chair), 0.45f);
    ASSERT_TRUE(s.until([&] { return !c.holdItem; }, 20)) << "the haircut";
    EXPECT_TRUE(!ticket || ticket->destroyPending()) << "the ticket is used up";
    EXPECT_EQ(c.isItemHave, -1);
    EXPECT_GE(c.hairNo, visits[i].lowest);
    EXPECT_LE(c.hairNo, visits[i].highest);
    EXPECT_EQ(Field::balloon(c), "Thanks");
    // The chair is given up at the moment the ticket goes, which is what lets the next turn of
    // this loop find a new customer.
    EXPECT_EQ(s.f.m->barber, -1);
    ASSERT_TRUE(s.until([&] { return c.state != kBarber; }, 1)) << "off to free time";
  }
}

TEST(Barber, TheHairdresserGoesStraightToATakenChairAndSendsAwayACustomerWithoutATicket) {
  Salon s;
  // Seated by hand: this customer is put on the chair's spot and entered as its owner without a
  // ticket and without being sent to the salon.
  Character& seated = s.f.put(0, s.chair - walkers::kField);
  s.f.m->barber = seated.no;
  Character& h = s.hairdresser(s.queue + eng::Vector3{3, 0, -3});
  h.newGoal0(kBarber, nullptr);
  // Her first walk is to the chair's side, not to her post.
  EXPECT_LT(eng::Vector3::distance(h.goalPos, s.chair + eng::Vector3{-0.5f, 0, -0.2f}), 0.5f);
  ASSERT_TRUE(s.until([&] { return Field::balloon(h) == "Bought \na ticket first"; }, 15));
  // Had she gone to her post first, her number would be here by now.
  EXPECT_EQ(s.f.m->barber2, -1) << "she never stood at her post";
  EXPECT_EQ(s.f.m->barber, seated.no);
  // The chair is not cleared with the words but about three seconds later, so the scene runs just
  // past that before the check.
  s.f.run.runSeconds(3.1);
  EXPECT_EQ(s.f.m->barber, -1) << "sent away";
  EXPECT_TRUE(s.until([&] { return s.f.m->barber2 == h.no; }, 8)) << "then to her post";
}

}  // namespace
