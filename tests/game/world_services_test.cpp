// The manager's world services: the warp (with what the character rides or
// drags, during the card game, in self-play), the player's followers on and
// off the bus, and zombie groups.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/scene/object.h"
#include "game/character/character.h"
#include "game/manager/main.h"
#include "game/manager/scene_util.h"
#include "game/reaction_scene.h"
#include "game/world/trump.h"

namespace {

using game::Character;
using game::Main;
using reaction_scene::Field;
using st = Character::st;

// Shared goal of the warps and centre of the zombie group, set off from the field's origin so that
// arriving there is a visible move.
const eng::Vector3 kTarget = walkers::kField + eng::Vector3{5, 0, 8};

// The dragged body takes the exact point, and the dragger ends between 0.3 m and 2 m from it
// instead of inside it.
TEST(WorldServices, AWarpedDraggerBringsItsBodyToThePointAndStandsBesideIt) {
  Field f(1);
  ASSERT_TRUE(f.ready());
  Character& body = f.put(0, {30, 0, 0});
  f.putPlayer({-30, 0, 0});
  // Holds the number of the dragged character; -1, restored at the end, means none.
  f.player->isDrag = body.no;
  // These four flags are raised so that the warp has to lower them; the check below fails if a
  // single one stays up.
  f.player->freeze = f.player->wait = true;
  f.m->inBatterBox = f.m->inPrecra = true;
  f.m->warp(f.player, kTarget);
  EXPECT_LT(eng::Vector3::distance(body.transform().position(), kTarget), 1e-4f);
  const float beside = eng::Vector3::distance(f.player->transform().position(), kTarget);
  EXPECT_GT(beside, 0.3f) << "pushed off the body";
  EXPECT_LT(beside, 2.0f);
  EXPECT_FALSE(f.player->freeze || f.player->wait || f.m->inBatterBox || f.m->inPrecra);
  f.player->isDrag = -1;
}

// The warp ends the card game before or regardless of the refusal: mode and table state go back to
// 0 while the player stays where it was.
TEST(WorldServices, AWarpEndsTheCardGameEvenWhenTheYachtRefusesIt) {
  Field f(0);
  ASSERT_TRUE(f.ready());
  // The card table on "/Main", as play binds it.
  auto* table = f.m->gameObject().getComponent<game::trump>();
  ASSERT_NE(table, nullptr);
  f.m->trumpGame = table;
  const eng::Vector3 before = f.player->transform().position();
  f.m->MiniGameMode = 1;
  // A non-zero state, so that the reset to 0 can be seen.
  table->state = 3;
  f.player->isMobile = true;
  // Number 2 is the yacht, where the warp leaves the player in place; the car in the next test has
  // number 5 and is moved.
  f.player->mobileNo = 2;
  f.m->warp(f.player, kTarget);
  EXPECT_EQ(f.m->MiniGameMode, 0);
  EXPECT_EQ(table->state, 0);
  EXPECT_LT(eng::Vector3::distance(f.player->transform().position(), before), 1e-4f) << "refused on the yacht";
  f.player->isMobile = false;
}

TEST(WorldServices, AWarpedDriverTakesTheCarAlong) {
  Field f(0);
  ASSERT_TRUE(f.ready());
  eng::SceneObject* car = f.run.find("/Mobiles/汽车");
  ASSERT_NE(car, nullptr);
  // The driver is a child of the car, so moving the car carries the player along, and the parent
  // link must survive the warp.
  f.player->transform().setParent(&car->transform());
  f.player->isMobile = true;
  f.player->mobileNo = 5;
  f.m->warp(f.player, kTarget);
  // The car is set 0.8 m above the target point, not on it.
  EXPECT_LT(eng::Vector3::distance(car->transform().position(), kTarget + eng::Vector3{0, 0.8f, 0}), 1e-4f);
  EXPECT_TRUE(f.player->transform().isChildOf(car->transform())) << "still at the wheel";
  f.player->isMobile = false;
  f.player->transform().setParent(nullptr);
}

// The character warped is a student, yet it is the player's own state that changes: with Auto on,
// the warp also gives the player's body freetime and a routine.
TEST(WorldServices, AWarpInSelfPlaySendsThePlayersBodyToFreeTime) {
  Field f(1);
  ASSERT_TRUE(f.ready());
  Main::Auto = true;
  f.player->state = static_cast<int>(st::toSoccerClub);
  f.m->warp(&f.at(0), kTarget);
  EXPECT_EQ(f.player->state, static_cast<int>(st::freetime));
  EXPECT_TRUE(f.player->routine);
}

TEST(WorldServices, FollowersNearThePlayerBoardTheBusAndGetOffBesideIt) {
  Field f(3);
  ASSERT_TRUE(f.ready());
  eng::SceneObject* bus = f.m->bus.get();
  ASSERT_NE(bus, nullptr);
  f.putPlayer({0, 0, 0});
  struct Follower {
    float metres;
    bool follows;
    bool boards;
  };
  // Boarding needs both nearness and the FollowMe state: 5 m boards, 6.5 m is too far, and 3 m is
  // near enough but that character is not following.
  const Follower followers[] = {{5, true, true}, {6.5f, true, false}, {3, false, false}};
  for (int i = 0; i < 3; ++i) {
    Character& c = f.put(i, {followers[i].metres, 0, 0});
    c.state = static_cast<int>(followers[i].follows ? st::FollowMe : st::freetime);
    c.goalNo = 2;
    // Puts a known line in the balloon so that its removal on boarding can be checked.
    c.showTalkText("I'm coming");
  }
  f.m->followerRideBus();
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(followers[i].metres);
    const Character& c = f.at(i);
    EXPECT_EQ(c.isBus, followers[i].boards);
    EXPECT_EQ(c.transform().parent() == &bus->transform(), followers[i].boards);
    if (!followers[i].boards) continue;
    // The seat is local to the bus: within 1.2 to either side and 5 along its length, on a floor
    // at 0.28. The same three numbers are stored in the rider as its ride range.
    const eng::Vector3 seat = c.transform().localPosition();
    EXPECT_LE(std::fabs(seat.x), 1.2f);
    EXPECT_LE(std::fabs(seat.z), 5.0f);
    EXPECT_NEAR(seat.y, 0.28f, 1e-4f);
    EXPECT_EQ(c.rideRangeX, 1.2f);
    EXPECT_EQ(c.rideRangeZ, 5.0f);
    EXPECT_EQ(c.rideFloorY, 0.28f);
    EXPECT_EQ(c.state, static_cast<int>(st::FollowMe));
    // The old line is cleared; the follow routine that starts again may say its own.
    EXPECT_NE(Field::balloon(c), "I'm coming");
  }

  Character& rider = f.at(0);
  // State and goal are set again so that getting off starts from known values; goalNo 2 must still
  // be there afterwards.
  rider.state = static_cast<int>(st::FollowMe);
  rider.goalNo = 2;
  f.m->followerGetOffBus();
  EXPECT_FALSE(rider.isBus);
  EXPECT_EQ(rider.transform().parent(), nullptr);
  // Two metres to the bus's right, computed from its present position and heading. The tolerance
  // of 0.2 allows for the snap to the mesh.
  const eng::Vector3 stop = bus->transform().position() + bus->transform().right() * 2;
  // On the mesh beside that point.
  EXPECT_LT(eng::Vector3::distance(rider.transform().position(), stop), 0.2f);
  EXPECT_EQ(rider.goalNo, 2);
}

TEST(WorldServices, ZombieGroupsComeOnlyInGamesWithZombies) {
  Field f(0);
  ASSERT_TRUE(f.ready());
  // With zombies off the call still logs its point once, then makes nobody: no a1 and no z lines
  // follow.
  f.m->noZombie = true;
  f.m->spawnZombies(10, kTarget);
  EXPECT_EQ(f.run.log.count("p = (-11.0, 0.0, -117.0)"), 1);
  EXPECT_FALSE(f.run.log.contains("a1"));
  EXPECT_EQ(f.run.log.count("z = "), 0);

  f.m->noZombie = false;
  // chIndex is the next number to be given out, so a group of three takes first to first + 2 and
  // leaves it at first + 3.
  const int first = f.m->chIndex;
  f.m->spawnZombies(3, kTarget);
  // Log counts add up over the whole run; the refused call wrote no z lines, so these three belong
  // to this group.
  EXPECT_EQ(f.run.log.count("a2"), 3);
  EXPECT_EQ(f.run.log.count("z = ("), 3);
  ASSERT_EQ(f.m->chIndex, first + 3);
  for (int no = first; no < first + 3; ++no) {
    SCOPED_TRACE(no);
    const Character* z = Main::rosterCharacter(no);
    ASSERT_NE(z, nullptr);
    EXPECT_EQ(z->type, 50);
    EXPECT_EQ(z->hpMax, z->hp);
    EXPECT_GE(z->hp, 50);
    EXPECT_LE(z->hp, 100);
    EXPECT_LE(z->hungry, 30);
    EXPECT_GE(z->money, 250);
    EXPECT_LE(z->money, 599);
    const eng::Vector3 at = z->transform().position();
    // The group is scattered over a square reaching 2 m from the target along x and z, not a
    // circle; the extra 1e-3 absorbs float rounding.
    EXPECT_LE(std::fabs(at.x - kTarget.x), 2.0f + 1e-3f);
    EXPECT_LE(std::fabs(at.z - kTarget.z), 2.0f + 1e-3f);
  }
}

}  // namespace
