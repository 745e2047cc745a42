// The tea ceremony lesson: the row of kneeling students, the teacher at the
// head of the room, and the check that puts them back on their knees.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/quaternion.h"
#include "engine/scene/object.h"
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

constexpr int kTeaTeacher = 62;
constexpr int kShrineMaidenKind = 49;

float yawOf(const Character& c) {
  const eng::Vector3 f = c.transform().forward();
  return std::atan2(f.x, f.z) * 180.0f / 3.14159265f;
}

bool yawNear(float yaw, float expected) {
  const float d = std::fmod(std::fabs(yaw - expected), 360.0f);
  return std::min(d, 360.0f - d) < 1.0f;
}

struct TeaRoom {
  GameRun run;
  school_class::SchoolClass k;
  Character* teacher = nullptr;
  eng::Vector3 spot;

  TeaRoom() {
    k = school_class::place(run, 3, false, false);
    auto* m2 = game::componentAt<game::Main2>(run.find("/Main2"));
    spot = m2->wayPoints[22]->transform().position();
    teacher = walkers::place(run, kTeaTeacher, spot + eng::Vector3{1, 0, 3}, kShrineMaidenKind);
    for (std::size_t i = 0; i < k.students.size(); ++i)
      k.students[i]->transform().setPosition(spot + eng::Vector3{2, 0, 1.0f + static_cast<float>(i)});
    // Their own decisions and errands held off (the girls would go and change first).
    for (Character* c : k.students) c->timer5 = c->timerFast = c->timerFast2 = 1000;
    teacher->timer5 = teacher->timerFast = teacher->timerFast2 = 1000;
    if (Character* player = Main::rosterCharacter(2)) player->transform().setPosition(spot + eng::Vector3{0, 0, -30});
    walkers::cameraNear(*teacher);
  }
  eng::Vector3 rowPlace(int n) const { return spot + eng::Vector3{-0.9f, 0, 0} * static_cast<float>(n); }
};

TEST(TeaCeremony, TheClassKneelsInOneRowBeforeTheTeacher) {
  TeaRoom t;
  ASSERT_TRUE(t.teacher);
  Main* m = t.run.main();
  m->TaikuClass(school_class::kClassNo - 1, 10);
  // The class numbered in roster order; the teacher, whatever her kind, at once in the lesson.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(t.k.students[static_cast<std::size_t>(i)]->mySadohNo, i);
  EXPECT_EQ(t.teacher->mySadohNo, -1);
  EXPECT_EQ(t.teacher->state, static_cast<int>(st::sadouClub));
  // The lockers hand the class over to the lesson.
  for (Character* s : t.k.students) s->newGoal0(static_cast<int>(st::sadouClub), nullptr);

  const auto allKneel = [&] {
    for (Character* s : t.k.students)
      if (!s->isSitdown) return false;
    return t.teacher->isSitdown;
  };
  ASSERT_TRUE(t.run.runUntil(allKneel, 20));
  t.run.runFrames(1);  // the last one's pose seen by its animation cache
  for (int i = 0; i < 3; ++i) {
    const Character& s = *t.k.students[static_cast<std::size_t>(i)];
    SCOPED_TRACE(s.no);
    EXPECT_LT(eng::Vector3::distance(s.transform().position(), t.rowPlace(i)), 0.1f);
    EXPECT_TRUE(yawNear(yawOf(s), 0));
    EXPECT_TRUE(s.isAnime("Seiza"));
  }
  // (On the floor's mesh, a few centimetres above the spot.)
  EXPECT_LT(eng::Vector3::distance(t.teacher->transform().position(), t.spot + eng::Vector3{-2, 0, 2.2f}), 0.1f);
  EXPECT_TRUE(yawNear(yawOf(*t.teacher), 180));
}

TEST(TeaCeremony, ATalkingStudentIsLeftAloneUntilTheTalkEnds) {
  TeaRoom t;
  ASSERT_TRUE(t.teacher);
  Character& s = *t.k.students[1];
  s.mySadohNo = 1;
  s.newGoal0(static_cast<int>(st::sadouClub), nullptr);
  ASSERT_TRUE(t.run.runUntil([&] { return s.isSitdown; }, 20));

  // Talking: stood up a step away with a line in its balloon.
  s.isCommunicate = true;
  s.talkTimer = 1000;
  s.isSitdown = false;
  const eng::Vector3 aside = t.rowPlace(1) + eng::Vector3{0, 0, 0.6f};
  s.transform().setPosition(aside);
  s.showTalkText("Hello");
  t.run.runSeconds(4.5);
  EXPECT_LT(eng::Vector3::distance(s.transform().position(), aside), 1e-3f);
  EXPECT_EQ(school_class::balloonText(s), "Hello");
  EXPECT_FALSE(s.isSitdown);

  // The talk over: back on its knees at the next check.
  s.isCommunicate = false;
  t.run.runSeconds(2.1);
  EXPECT_LT(eng::Vector3::distance(s.transform().position(), t.rowPlace(1)), 1e-3f);
  EXPECT_TRUE(s.isSitdown);
  EXPECT_EQ(school_class::balloonText(s), "");
}

}  // namespace
