// The all-school assembly in the gym: students in rows by class, staff in a
// line, the principal's script from his arrival to the release into free time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/scene/object.h"
#include "game/character/character.h"
#include "game/game_fixture.h"
#include "game/manager/main.h"
#include "game/school_class.h"
#include "game/walkers.h"

namespace {

using game::Character;
using game::Main;
using game_test::GameRun;
using school_class::balloonText;
using school_class::near;
using st = Character::st;

// Plays the gathering through real game runs and judges it by what can be observed: balloon texts,
// character states, positions and the log. One test describes each participant in a table that
// supplies both the starting point and the expected spot, starts the meeting through Main, and
// samples the two speakers until the principal's state changes. It runs the same cast twice, at
// two speeds, without resetting them in between. The other test removes the gym's spots and hands
// out the goal directly.
int of(st s) { return static_cast<int>(s); }

constexpr int kPrincipal = 55;
constexpr int kMasterOfCeremonies = 53;

// The balloons of both speakers merged in order of appearance and compared exactly, so an extra,
// missing or swapped line fails. The greeting stands here twice because it is said again after the
// complaint.
const std::vector<std::string> kScript = {
    "We will start \n the all school meeting",
    "A speech from \nthe principal\n begins",
    "Hello \neveryone!",
    "You are \nnot energetic.\n once again!",
    "Hello \neveryone!",
    "Good!",
    "(The speech from\n the principal)",
    "My speech is over",
    "All school meeting\n has ended.",
    "Rei!",
    "dissolve",
};

TEST(Assembly, RowsByClassAStaffLineAndTheScriptTimedByTheGameSpeed) {
  GameRun run;
  walkers::startUp(run);
  Main::English = true;
  eng::SceneObject* gym0 = run.find("/WayPoint/Gym0");
  eng::SceneObject* gym1 = run.find("/WayPoint/Gym1");
  eng::SceneObject* gym2 = run.find("/WayPoint/Gym2");
  ASSERT_TRUE(gym0 && gym1 && gym2);
  const eng::Vector3 g1 = gym1->transform().position();
  const eng::Vector3 g2 = gym2->transform().position();

  // The place is a fixed world position, with offsets along the world axes, while the facing
  // object is kept by reference so that its rotation can be compared at the end.
  struct Member {
    int no;
    int type;
    int sex;
    eng::ObjectRef facing;
    eng::Vector3 place;
  };
  const std::vector<Member> members = {
      {13, 0, 1, gym1, g1 + eng::Vector3{-7.5f, 0, 1.2f}},
      {47, 0, 0, gym1, g1 + eng::Vector3{-10.5f, 0, 6}},
      {48, 1, 0, gym2, g2 + eng::Vector3{0, 0, 4}},
      {50, 1, 1, gym2, g2},
      {kMasterOfCeremonies, 1, 1, gym2, g2 + eng::Vector3{0, 0, 1.5f}},
      {56, 4, 0, gym2, g2 + eng::Vector3{0, 0, 3}},
      {62, 5, 1, gym2, g2 + eng::Vector3{0, 0, 3.5f}},
      {kPrincipal, 3, 1, gym0, gym0->transform().position()},
  };
  std::vector<Character*> cast;
  for (const Member& m : members) {
    // Everyone starts a few steps from the place, so the walk is part of it.
    Character* c = walkers::place(run, m.no, m.place + eng::Vector3{2, 0, 2}, m.type, m.sex);
    ASSERT_NE(c, nullptr);
    c->hungry = 0;
    // Filled in the order of the table, because the final checks pair the recorded poses with the
    // members by index.
    cast.push_back(c);
  }
  Character* principal = run.character(kPrincipal);
  Character* mc = run.character(kMasterOfCeremonies);
  Character* clerk = walkers::place(run, 54, walkers::kField, 2, 0);
  Character* guard = walkers::place(run, 66, walkers::kField, 45, 1);
  Character* crowd = walkers::place(run, 67, walkers::kField, 40, 0);
  ASSERT_TRUE(clerk && guard && crowd);
  // Handed the assembly all the same, they go to free time at once.
  for (Character* c : {clerk, guard, crowd}) {
    c->newGoal0(of(st::allSchoolMeetings), nullptr);
    EXPECT_EQ(c->state, of(st::freetime)) << c->no;
  }

  struct Round {
    float speed;
    double scriptSeconds;
  };
  // The script's length is inversely proportional to the speed: 68 s at speed 1, and 68 / 2 = 34 s
  // at speed 2.
  for (const Round round : {Round{1, 68}, Round{2, 34}}) {
    SCOPED_TRACE(round.speed);
    Main::speed4 = round.speed;
    run.main()->state = -1;
    run.main()->AllSchoolMeetings();
    EXPECT_EQ(clerk->state, of(st::freetime));
    EXPECT_NE(guard->state, of(st::allSchoolMeetings));
    EXPECT_NE(crowd->state, of(st::allSchoolMeetings));

    ASSERT_TRUE(run.runUntil([&] { return near(principal->transform().position(), gym0->transform().position()); },
                             30));
    // The clock starts once the principal has arrived, so the walk doesn't count toward the
    // script. Unscaled time is used for both readings.
    const double arrived = run.engine().time().unscaledTime;
    std::vector<std::string> lines;
    // Seeded with whatever is showing now, so a balloon left over from the previous round isn't
    // taken for a new line.
    std::string lastMc = balloonText(*mc), lastPrincipal = balloonText(*principal);
    // Records a text only when it changes to something non-empty, so a balloon shown for many
    // frames counts once. The last text is updated even when empty, which lets the same words
    // count again after a gap.
    const auto sample = [&](Character* who, std::string& last) {
      const std::string now = balloonText(*who);
      if (now != last && !now.empty()) lines.push_back(now);
      last = now;
    };
    // Where everybody stands late in the script, before the release.
    std::vector<eng::Vector3> stood;
    std::vector<eng::Quaternion> turned;
    ASSERT_TRUE(run.runUntil(
        [&] {
          sample(mc, lastMc);
          sample(principal, lastPrincipal);
          // The eighth line is "My speech is over", when all should still be in place; the empty
          // check keeps only the first such frame. Waiting for the release would be too late, as
          // free time may move them.
          if (stood.empty() && lines.size() == 8)
            for (Character* c : cast) {
              stood.push_back(c->transform().position());
              turned.push_back(c->transform().rotation());
            }
          return principal->state != of(st::allSchoolMeetings);
        },
        round.scriptSeconds + 5));
    EXPECT_NEAR(run.engine().time().unscaledTime - arrived, round.scriptSeconds, 0.1);
    EXPECT_EQ(lines, kScript);

    // Released in the frame of "dissolve" + 3 s: no talk for 20 s, free time.
    for (Character* c : cast) {
      SCOPED_TRACE(c->no);
      EXPECT_EQ(c->state, of(st::freetime));
      EXPECT_NEAR(c->timer2, 20, 0.1f);
    }
    // Everybody stood exactly at its place, turned as its spot faces.
    ASSERT_EQ(stood.size(), members.size());
    for (std::size_t i = 0; i < members.size(); ++i) {
      SCOPED_TRACE(members[i].no);
      EXPECT_TRUE(near(stood[i], members[i].place)) << stood[i].x << " " << stood[i].z;
      EXPECT_EQ(turned[i], members[i].facing->transform().rotation());
    }
  }
}

}  // namespace

namespace {

// Without the gym's spots nobody walks off: each waits where it stands to be
// released, and the missing spot is said.
TEST(Assembly, WithoutTheGymSpotsEveryoneWaitsWhereTheyStand) {
  GameRun run;
  walkers::startUp(run);
  for (const char* spot : {"/WayPoint/Gym0", "/WayPoint/Gym1", "/WayPoint/Gym2"})
    if (eng::SceneObject* o = run.find(spot)) run.scene().destroy(o);
  // Lets a frame pass after the removal, before the characters are placed and look for their
  // spots.
  run.runFrames(1);
  Character* student = walkers::place(run, 13, walkers::kField, 0, 1);
  Character* principal = walkers::place(run, kPrincipal, walkers::kField + eng::Vector3{3, 0, 0}, 3, 1);
  ASSERT_TRUE(student && principal);
  // A student and the principal cover two different spots, Gym1 and Gym0, which are the names
  // expected in the log below.
  for (Character* c : {student, principal}) c->newGoal0(of(st::allSchoolMeetings), nullptr);
  run.runSeconds(2);
  for (Character* c : {student, principal}) EXPECT_EQ(c->state, of(st::allSchoolMeetings));
  EXPECT_LT(eng::Vector3::distance(student->transform().position(), walkers::kField), 0.01f);
  EXPECT_TRUE(run.log.contains("finddeep:Notfound name=/WayPoint/Gym1"));
  EXPECT_TRUE(run.log.contains("finddeep:Notfound name=/WayPoint/Gym0"));
}

}  // namespace
