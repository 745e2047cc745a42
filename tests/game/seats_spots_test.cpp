// The pooled chairs, the manager's fixed spots (styling chair, beds, stove,
// seats) and the free seats (rows 54 to 56).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/anim/animator.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "game/character/character.h"
#include "game/manager/main.h"
#include "game/resting_scene.h"

namespace {

using game::Character;
using game::Main;
using game::RowOutcome;
using resting_scene::Rest;

enum class Pool { library, council, sea };

// Points at the seats and the owners of one pool, which run index for index: owners[i] is the
// number of the character on seats[i], or -1 when nobody sits there. They are pointers, so a write
// through them reaches the lists the game itself reads.
struct PoolRef {
  std::vector<eng::ObjectRef>* seats;
  std::vector<int>* owners;
};

// r.pools() is dereferenced without a check, so a test must assert it before it asks for a pool.
// The sea case breaks out to the last return, which gives every path a value.
PoolRef poolOf(Rest& r, Pool pool) {
  game::Main2& m2 = *r.pools();
  switch (pool) {
    case Pool::library:
      return {&m2.libChairs, &m2.libChairsOwn};
    case Pool::council:
      return {&m2.CouncilChairs, &m2.CouncilChairsOwn};
    case Pool::sea:
      break;
  }
  return {&m2.SeaChairs, &m2.SeaChairsOwn};
}

// The first seat of the pool with this name; -1 when the school has none.
int seatNamed(Rest& r, Pool pool, const char* name) {
  const PoolRef ref = poolOf(r, pool);
  // Empty references are skipped, so the index returned can be dereferenced. With several seats of
  // one name the lowest index wins.
  for (std::size_t i = 0; i < ref.seats->size(); ++i)
    if ((*ref.seats)[i] && (*ref.seats)[i]->name() == name) return static_cast<int>(i);
  return -1;
}

// The player beside seat i of the pool, the sensor reporting it, A pressed.
eng::SceneObject& sitOn(Rest& r, Pool pool, int i) {
  const PoolRef ref = poolOf(r, pool);
  eng::SceneObject& seat = *(*ref.seats)[static_cast<std::size_t>(i)];
  // The whole pool is freed first. Without this a second call on the same seat would find the
  // player's own number from the first one and get no prompt, and the lounge chair below is sat on
  // several times in a row.
  std::fill(ref.owners->begin(), ref.owners->end(), -1);
  r.putPlayer(seat.transform().position() + eng::Vector3(0.4f, 0, 0));
  r.p().pickupItemObj = &seat;
  // The prompt has to be there before A is pressed. These are EXPECT checks because gtest's ASSERT
  // macros return without a value and cannot be used in a function that returns a reference.
  EXPECT_EQ(r.walk(), RowOutcome::endFrame);
  EXPECT_EQ(r.line1(), "(A)Sit Down");
  r.press({'A'});
  EXPECT_EQ((*ref.owners)[static_cast<std::size_t>(i)], r.p().no);
  EXPECT_TRUE(r.p().isSitdown);
  return seat;
}

TEST(SeatsAndSpots, PooledChairsPlaceThePlayerByPoolAndName) {
  Rest r(1);
  ASSERT_TRUE(r.ready() && r.pools());

  // A library chair01 lower than half a metre puts the player on the floor.
  const int chair = seatNamed(r, Pool::library, "chair01");
  ASSERT_GE(chair, 0);
  eng::SceneObject& low = *r.pools()->libChairs[static_cast<std::size_t>(chair)];
  const eng::Vector3 was = low.transform().position();
  // A height of 0.3 is under the half metre, so the expected y below is exactly 0 and not
  // something worked out from the seat. The chair goes back to its old place afterwards because
  // the pool keeps using it.
  low.transform().setPosition({was.x, 0.3f, was.z});
  sitOn(r, Pool::library, chair);
  EXPECT_FLOAT_EQ(r.p().transform().position().y, 0);
  EXPECT_TRUE(r.pose("SitDown"));
  low.transform().setPosition(was);

  // The council's typing chair types instead of sitting.
  const int typing = seatNamed(r, Pool::council, "typingChair");
  ASSERT_GE(typing, 0);
  eng::SceneObject& desk = sitOn(r, Pool::council, typing);
  EXPECT_TRUE(r.pose("typing"));
  EXPECT_FALSE(r.pose("SitDown"));
  // The typing place is 0.2 m in front of the seat and 0.16 m above it, but never below the floor.
  // A seat at y 0.1 gives 0.26, while one at y -0.3 gives -0.14 and is raised to 0.
  const eng::Vector3 expected = desk.transform().position() + desk.transform().forward() * 0.2f;
  EXPECT_NEAR(r.p().transform().position().x, expected.x, 1e-3f);
  EXPECT_NEAR(r.p().transform().position().y, std::max(0.0f, expected.y + 0.16f), 1e-3f);

  // A held seat offers nothing, even to its holder.
  r.p().pickupItemObj = &desk;
  // The owners are not cleared here as sitOn does, so the seat still carries the player's number
  // from the typing above.
  r.walk();
  EXPECT_NE(r.line1(), "(A)Sit Down");

  // The lounge chair: on the back ("Sleep2") or asleep ("Sleep"), by the draw.
  const int lounge = seatNamed(r, Pool::sea, "loungeChair");
  ASSERT_GE(lounge, 0);
  bool onBack = false, asleep = false;
  // Each pass sits down afresh. The loop ends as soon as both poses have been seen and gives up
  // after 12 tries, when one of the checks after it fails.
  for (int i = 0; i < 12 && !(onBack && asleep); ++i) {
    sitOn(r, Pool::sea, lounge);
    // The pose is read from the animator's current state, so a frame has to run after the key
    // press.
    r.f.run.runFrames(1);
    eng::Animator* a = r.animator();
    ASSERT_TRUE(a);
    const bool sleep = a->getBool("Sleep");
    asleep = asleep || sleep;
    // Lying on the back counts only while the Sleep flag is off, so a single pass can never set
    // both results.
    onBack = onBack || (!sleep && a->getCurrentState(0).isName("Sleep2"));
    EXPECT_FALSE(r.pose("SitDown"));
  }
  EXPECT_TRUE(onBack);
  EXPECT_TRUE(asleep);

  // The bench: the lover sits beside the player.
  const int bench = seatNamed(r, Pool::sea, "Bench");
  ASSERT_GE(bench, 0);
  Character& lover = r.f.put(0, {});
  const eng::SceneObject& seat = *r.pools()->SeaChairs[static_cast<std::size_t>(bench)];
  lover.transform().setPosition(seat.transform().position() + eng::Vector3(1, 0, 0));
  r.f.run.runFrames(1);
  // Does the setting up of sitOn without its checks on the prompt, and names the lover before A is
  // pressed, since sitting down is what brings the lover along. The owners are cleared here too,
  // so the bench is free.
  const auto sitWithLover = [&] {
    std::fill(r.pools()->SeaChairsOwn.begin(), r.pools()->SeaChairsOwn.end(), -1);
    r.putPlayer(seat.transform().position() + eng::Vector3(0.4f, 0, 0));
    r.p().lover = lover.no;
    r.p().pickupItemObj = r.pools()->SeaChairs[static_cast<std::size_t>(bench)];
    r.press({'A'});
  };
  sitWithLover();
  EXPECT_EQ(r.p().ridingLover, lover.no);
  EXPECT_TRUE(lover.wait);
  EXPECT_TRUE(lover.isSitdown);
  // The lover's place is measured from the player, not from the bench: 0.4 m to the player's right
  // and 0.46 m lower. A player at (0, 0.5, 0) whose right is +x puts the lover at (0.4, 0.04, 0).
  const eng::Vector3 beside =
      r.p().transform().position() + r.p().transform().right() * 0.4f + eng::Vector3(0, -0.46f, 0);
  EXPECT_LT(eng::Vector3::distance(lover.transform().position(), beside), 1e-3f);
}

TEST(SeatsAndSpots, TheHighestSpotWinsAndTheStylingChairStylesOnceSeated) {
  Rest r;
  // A size above 25 covers both indexes used here, 24 and 17.
  ASSERT_TRUE(r.ready() && r.m().points.size() > 25 && r.m().points[24] && r.m().points[17]);
  // Spot 17 moved beside 24 for the test: both within 1.3 m.
  const eng::ObjectRef styling = r.m().points[24];
  eng::SceneObject* beside = r.f.run.scene().createObject("spot17");
  beside->transform().setPosition(styling->transform().position() + eng::Vector3(0.6f, 0, 0));
  const eng::ObjectRef park = r.m().points[17];
  r.m().points[17] = beside;
  // Spot 24 is at 0, the moved spot 17 at 0.6 and the player at 0.3, so both are equally far away.
  // Distance cannot settle the choice, and only the higher number can.
  r.putPlayer(styling->transform().position() + eng::Vector3(0.3f, 0, 0));
  EXPECT_EQ(r.walk(), RowOutcome::endFrame);
  EXPECT_EQ(r.line1(), "(A)Sit down");
  r.press({'A'});
  // Both spots are within reach, so where the player ends up tells which of them was taken.
  EXPECT_LT(r.distanceTo(styling), 1e-3f);
  EXPECT_TRUE(r.p().isSitdown);
  // The styling prompt appears only on the next walk, once the player is seated.
  r.walk();
  EXPECT_EQ(r.line1(), "Hair (A)Style (B)Color");
  r.m().points[17] = park;

  // Each row gives a start value and what every further press must make of it. Hair for sex 0
  // jumps from 16 to 32 and goes from 33 back to 1, while for sex 1 it goes from 3 to 0. Colours
  // return to 0 after 12 for sex 0 and after 4 for sex 1.
  const struct {
    int sex;
    char pad;
    int start;
    std::vector<int> steps;
  } cycles[] = {{0, 'A', 15, {16, 32, 33, 1}}, {1, 'A', 2, {3, 0, 1}}, {0, 'B', 11, {12, 0}}, {1, 'B', 3, {4, 0}}};
  for (const auto& c : cycles) {
    SCOPED_TRACE(std::string(1, c.pad) + (c.sex ? " male" : " female"));
    r.p().sex = c.sex;
    // A reference to the live field, so the value compared after each press is the one the game
    // has just written.
    int& value = c.pad == 'A' ? r.p().hairNo : r.p().hairColor;
    value = c.start;
    for (int expected : c.steps) {
      r.press({c.pad});
      EXPECT_EQ(value, expected);
    }
  }
}

TEST(SeatsAndSpots, TheStoveCooksForADollarAndAgainSevenSecondsLater) {
  Rest r;
  ASSERT_TRUE(r.ready() && r.m().points.size() > 25 && r.m().points[25] && r.m().gas);
  r.putPlayerAt(r.m().points[25], {0.3f, 0, 0});
  // One dollar is 100 units of money: 99 gets no prompt, and 100 gets it and is spent down to 0.
  r.p().money = 99;
  r.walk();
  EXPECT_NE(r.line1(), "(A)Cook($1)");
  r.p().money = 100;
  EXPECT_EQ(r.walk(), RowOutcome::goOn);  // the free seats and the rest come after
  EXPECT_EQ(r.line1(), "(A)Cook($1)");
  r.press({'A'});
  EXPECT_EQ(r.p().money, 0);
  EXPECT_FLOAT_EQ(r.p().timer6, 7);
  eng::SceneObject* dish = r.m().cookingFood.get();
  ASSERT_TRUE(dish);
  EXPECT_EQ(dish->name().find("(Clone)"), std::string::npos);
  // The dish stands half a metre above the gas object, not at the spot where the player cooks.
  EXPECT_LT(eng::Vector3::distance(dish->transform().position(),
                                   r.m().gas->transform().position() + eng::Vector3(0, 0.5f, 0)),
            1e-3f);
  // With 500 in hand, money cannot be the reason for the missing prompt.
  r.p().money = 500;
  r.walk();
  EXPECT_NE(r.line1(), "(A)Cook($1)");  // the dish is still on the stove
  // Just past the 7 seconds set in timer6. The dish then passes from the stove to the player's
  // hand, which frees the stove for another round.
  r.f.run.runSeconds(7.1);
  EXPECT_EQ(r.p().holdItem.get(), dish);
  r.putPlayerAt(r.m().points[25], {0.3f, 0, 0});
  r.p().money = 100;
  r.walk();
  EXPECT_EQ(r.line1(), "(A)Cook($1)");
}

TEST(SeatsAndSpots, TheBedTakesALoverWithinThreeMetres) {
  Rest r(1);
  ASSERT_TRUE(r.ready() && r.m().points.size() > 18 && r.m().points[18]);
  const eng::ObjectRef bed = r.m().points[18];
  // One distance on each side of the 3 m limit. The player gets to sleep in both passes, and only
  // the lover's part differs.
  for (float metres : {2.9f, 3.1f}) {
    SCOPED_TRACE(metres);
    Character& lover = r.f.put(0, {});
    lover.isSleep = false;
    r.putPlayerAt(bed, {0.3f, 0, 0});
    // The offset runs along one axis from the player, so its length is exactly the distance under
    // test.
    lover.transform().setPosition(r.p().transform().position() + eng::Vector3(0, 0, metres));
    r.p().lover = lover.no;
    EXPECT_EQ(r.walk(), RowOutcome::goOn);
    EXPECT_EQ(r.line1(), "(A)Sleep");
    r.press({'A'});
    EXPECT_TRUE(r.p().isSleep);
    EXPECT_TRUE(r.pose("Sleep"));
    EXPECT_LT(r.distanceTo(bed), 1e-3f);
    const bool near = metres < 3;
    EXPECT_EQ(lover.isSleep, near);
    if (near) {
      // The lover lies 0.3 m to the bed's right, measured from the bed and not from the player.
      const eng::Vector3 side = bed->transform().position() + bed->transform().right() * 0.3f;
      EXPECT_LT(eng::Vector3::distance(lover.transform().position(), side), 1e-3f);
    }
  }
  EXPECT_TRUE(r.f.run.log.contains("dist="));
}

TEST(SeatsAndSpots, AFreeSeatHolderFarAwayIsReleasedANearOneKeepsItUntilThePlayerSits) {
  Rest r(1);
  ASSERT_TRUE(r.ready());
  Main::freeSeat[0] = r.f.run.find("/School/FreeSeat/Chair (0)");  // bound when play starts
  ASSERT_TRUE(Main::freeSeat[0]);
  const eng::ObjectRef seat = Main::freeSeat[0];
  Character& holder = r.f.put(0, {});
  for (float metres : {3.1f, 2.9f}) {
    SCOPED_TRACE(metres);
    Main::FreeSeats.fill(-1);
    Main::FreeSeats[0] = holder.no;
    // A marker value: a release sets the state to 0, so a 7 that is still there shows the holder
    // was not touched.
    holder.state = 7;
    holder.transform().setPosition(seat->transform().position() + eng::Vector3(metres, 0, 0));
    // With the player half a metre off at right angles, the holder is about 3.14 m or 2.94 m from
    // the player. Both passes therefore fall on the same side of 3 m whether measured from the
    // seat or from the player.
    r.putPlayerAt(seat, {0, 0, 0.5f});
    EXPECT_EQ(r.walk(), RowOutcome::endFrame);
    EXPECT_EQ(r.line1(), "(A)Sit down");
    const bool released = metres > 3;
    EXPECT_EQ(Main::FreeSeats[0], released ? -1 : holder.no);
    EXPECT_EQ(holder.state, released ? 0 : 7);
  }
  // The last pass left the near holder's number on the seat, so this press takes over a seat that
  // is still held.
  r.press({'A'});
  EXPECT_EQ(Main::FreeSeats[0], r.p().no);
  EXPECT_EQ(Main::sittingSeat[0], r.p().no);
  EXPECT_TRUE(r.p().isSitdown);
  EXPECT_LT(r.distanceTo(seat), 1e-3f);
  // Seated there, the player's own number is no stale holder: the seat is offered again.
  r.walk();
  EXPECT_EQ(r.line1(), "(A)Sit down");
  EXPECT_EQ(Main::FreeSeats[0], r.p().no);
  // Both arrays are static and outlive this test, so they are emptied for whatever runs next in
  // the same process.
  Main::FreeSeats.fill(-1);
  Main::sittingSeat.fill(-1);
}

TEST(SeatsAndSpots, TheFreeStallSeatsAndReliefsWithoutBeingClaimed) {
  Rest r;
  ASSERT_TRUE(r.ready());
  Main::Toilet01Pos = r.f.run.find("/School/Toilet/Toilet01");  // bound when play starts
  Main::Toilet02Pos = r.f.run.find("/School/Toilet/Toilet02");
  ASSERT_TRUE(Main::Toilet01Pos && Main::Toilet02Pos);
  // Stall 02 is preferred while both are free, 01 is offered when 02 is held, and none when both
  // are held. The stall is kept as the address of Main's own reference, so the loop below can
  // compare pointers.
  const struct {
    int held01, held02;
    const eng::ObjectRef* stall;  // the one offered, or none
  } cases[] = {{-1, -1, &Main::Toilet02Pos}, {-1, 11, &Main::Toilet01Pos}, {12, 11, nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.held01) + " " + std::to_string(c.held02));
    Main::Toilet01 = c.held01;
    Main::Toilet02 = c.held02;
    // The player tries both stalls in every case, and the one not offered must do nothing. In the
    // second case 01 seats the player just before 02 is tried, so that sitting has to be over by
    // then.
    for (const eng::ObjectRef* stall : {&Main::Toilet01Pos, &Main::Toilet02Pos}) {
      r.putPlayerAt(*stall, {0.5f, 0, 0});
      r.p().urine = 30;
      r.press({'A'});
      const bool offered = stall == c.stall;
      EXPECT_EQ(r.p().isSitdown, offered);
      EXPECT_FLOAT_EQ(r.p().urine, offered ? 0 : 30);
    }
    EXPECT_EQ(Main::Toilet01, c.held01);  // the cells are the stalls' users' to write
    EXPECT_EQ(Main::Toilet02, c.held02);
  }
  Main::Toilet01 = Main::Toilet02 = -1;
}

}  // namespace
