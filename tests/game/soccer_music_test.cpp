// The soccer and music clubs: how far the strolls reach, the music room's
// seat, and the instrument each music member carries.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "game/activities/club_strolls.h"
#include "game/character/character.h"
#include "game/game_fixture.h"
#include "game/manager/main.h"
#include "game/manager/main2.h"
#include "game/manager/scene_util.h"
#include "game/school_class.h"
#include "game/walkers.h"

namespace {

using game::Character;
using game::Main;
using game_test::GameRun;
using st = Character::st;

int of(st s) { return static_cast<int>(s); }

constexpr int kMember = 9;
constexpr std::size_t kMusicSeat = 25;

game::Main2* pools(GameRun& run) { return game::componentAt<game::Main2>(run.find("/Main2")); }

eng::Vector3 wayPointAt(GameRun& run, std::size_t index) {
  game::Main2* m2 = pools(run);
  return m2 && index < m2->wayPoints.size() && m2->wayPoints[index] ? m2->wayPoints[index]->transform().position()
                                                                      : eng::Vector3::zero();
}

TEST(SoccerMusic, TheDrawsDecideTheStrollsReachAndTheSeat) {
  struct Case {
    int roll;
    float soccerMetres;
    bool seat;
  };
  for (const Case& c : {Case{0, 2, true}, Case{1000, 2, true}, Case{1001, 2, false}, Case{5000, 2, false},
                        Case{5001, 4, false}, Case{9999, 4, false}}) {
    SCOPED_TRACE(c.roll);
    EXPECT_EQ(game::soccerStrollMetres(c.roll), c.soccerMetres);
    EXPECT_EQ(game::musicSeatDrawn(c.roll), c.seat);
  }
}

TEST(SoccerMusic, SoccerMembersGatherAtTheFieldAndStrollThereUntilTheStateChanges) {
  GameRun run;
  walkers::startUp(run);
  Main::English = true;
  const eng::Vector3 field = wayPointAt(run, 10);
  Character* member = walkers::place(run, kMember, field + eng::Vector3{6, 0, 6});
  ASSERT_NE(member, nullptr);
  walkers::cameraNear(*member);
  member->taikuNo = 9;
  member->newGoal0(of(st::toSoccerClub), nullptr);
  EXPECT_EQ(school_class::balloonText(*member), "I'll go to\n the soccer class");
  // At the field (spread around it by the club's goal offset).
  const auto distance = [&] { return eng::Vector3::distance(member->transform().position(), field); };
  ASSERT_TRUE(run.runUntil([&] { return distance() < 2.5f; }, 10));
  // Then strolls about it: on the move again after each pause, never far, in the club.
  Main::speed4 = 4;
  const eng::Vector3 arrived = member->transform().position();
  float farthest = 0;
  run.runUntil([&] { farthest = std::max(farthest, distance()); return false; }, 8);
  EXPECT_GT(eng::Vector3::distance(member->transform().position(), arrived), 0.2f);
  // A 4 m stroll reaches 4 m along each axis, from a spot within 2.5 m of the
  // field, plus the club's offset of up to 1.5 m along each.
  EXPECT_LT(farthest, 2.5f + 4 * 1.42f + 1.5f * 1.42f);
  EXPECT_EQ(member->state, of(st::toSoccerClub));
}

TEST(SoccerMusic, AMusicMembersOldInstrumentGoesBeforeTheNewAndTheNewGoesAtTheNextRestart) {
  GameRun run;
  walkers::startUp(run);
  Main::English = true;
  const eng::Vector3 room = wayPointAt(run, 11);
  Character* member = walkers::place(run, kMember, room + eng::Vector3{1.5f, 0, 0});
  ASSERT_NE(member, nullptr);
  walkers::cameraNear(*member);
  member->newGoal0(of(st::toMusicClub), nullptr);
  EXPECT_EQ(school_class::balloonText(*member), "I'll go to\n the music club");
  // One from an earlier club time, still carried when the member arrives.
  eng::SceneObject* old = game::instantiateNamed("trumpet", member->transform().position(), eng::Quaternion::identity());
  ASSERT_NE(old, nullptr);
  member->tempItem = old;
  const eng::ObjectRef oldRef = old;
  ASSERT_TRUE(run.runUntil([&] { return member->tempItem != oldRef; }, 10));
  EXPECT_TRUE(!oldRef || oldRef->destroyPending());
  eng::SceneObject* instrument = member->tempItem.get();
  ASSERT_NE(instrument, nullptr);
  const std::string name = instrument->name();
  ASSERT_TRUE(name == "trumpet" || name == "acustic_guitar") << name;
  // The trumpet in the hand, the guitar on the back.
  const eng::ObjectRef& bone = name == "trumpet" ? member->playerRightHand : member->playerTorso;
  ASSERT_TRUE(bone);
  EXPECT_TRUE(instrument->transform().isChildOf(bone->transform()));

  const eng::ObjectRef kept = instrument;
  member->newGoal0(of(st::freetime), nullptr);
  run.runFrames(1);
  EXPECT_TRUE(!kept || kept->destroyPending());
  EXPECT_FALSE(member->tempItem);
}

TEST(SoccerMusic, AMusicMemberTakesTheFreeSeatAndNeverATakenOne) {
  GameRun run;
  walkers::startUp(run);
  game::Main2* m2 = pools(run);
  ASSERT_TRUE(m2 && m2->libChairs.size() > kMusicSeat && m2->libChairsOwn.size() > kMusicSeat);
  eng::SceneObject* seat = m2->libChairs[kMusicSeat].get();
  ASSERT_NE(seat, nullptr);
  EXPECT_EQ(seat->name(), "pianoChair");
  const eng::Vector3 room = wayPointAt(run, 11);
  Character* member = walkers::place(run, kMember, room);
  Character* other = walkers::place(run, kMember + 1, room + eng::Vector3{30, 0, 0});
  ASSERT_TRUE(member && other);
  walkers::cameraNear(*member);
  Main::speed4 = 5;  // short pauses between strolls
  member->newGoal0(of(st::toMusicClub), nullptr);

  // Taken by someone else: however often the draw falls on it, never used.
  m2->libChairsOwn[kMusicSeat] = other->no;
  m2->timer = 1000;  // the once-a-second release stays off
  run.runSeconds(40);
  EXPECT_EQ(m2->libChairsOwn[kMusicSeat], other->no);
  EXPECT_GT(eng::Vector3::distance(member->transform().position(), seat->transform().position()), 0.3f);

  // Free: a draw up to 1000 takes it, the member sits on its place.
  m2->libChairsOwn[kMusicSeat] = -1;
  ASSERT_TRUE(run.runUntil([&] { return m2->libChairsOwn[kMusicSeat] == member->no; }, 120));
  EXPECT_LT(eng::Vector3::distance(member->transform().position(), seat->transform().position()), 1e-3f);
  EXPECT_TRUE(school_class::animBool(*member, "SitDown"));
  EXPECT_EQ(member->state, of(st::toMusicClub));
}

}  // namespace
