// Changing at the locker for a club or a PE lesson: what each activity puts
// on, by sex (girls through the bath towel where a sports costume follows),
// the bag put down at the locker, a student already dressed, the tea
// ceremony lesson, and a locker missing from the school.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/math/vector.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "game/activities/free_time_decision.h"
#include "game/character/character.h"
#include "game/errand_scene.h"
#include "game/game_fixture.h"
#include "game/manager/main.h"
#include "game/school_class.h"

namespace {

using errand_scene::ErrandScene;
using errand_scene::flatDistance;
using errand_scene::of;
using game::Character;
using game::Main;
using game_test::GameRun;
using school_class::balloonText;
using school_class::near;
using st = Character::st;

// A row with this value is checked through isUniform, so it names no costume number of its own.
constexpr int kUniform = -1;  // a row's costume: whatever the uniform is

// The students walk and change side by side in one run. The runUntil predicate samples each of
// them at the pass where its next activity first shows, and the checks after it work on those
// samples alone.
TEST(ClubLocker, EachActivityPutsOnItsCostumeBySex) {
  GameRun run;
  ErrandScene scene(run);
  struct Row {
    const char* what;
    // Sex is 1 for a boy and 0 for a girl. Each row sets either club or lesson and leaves the
    // other 0, and costume is what the student wears before setting out. The second row thus
    // reads: student 10, a girl, no club, lesson 4, wearing 0, and expected to end in 11.
    int no, sex, club, lesson, costume;
    int changedTo;
    st next;
    std::vector<std::string> lines;
    bool lockerGone = false;
  };
  const std::vector<Row> rows = {
      {"karate lesson, a boy: the jersey", 7, 1, 0, 4, 0, 2, st::toKarateClub,
       {"karate class\nI'll go to my locker", "I changed to jersey"}},
      {"karate lesson, a girl: the towel, then the karate suit", 10, 0, 0, 4, 0, 11, st::toKarateClub,
       {"karate class\nI'll go to my locker", "I changed to bath towel", "I changed to karate suit"}},
      {"swimming club, a girl", 12, 0, 2, 0, 0, 3, st::toSwimmingClub,
       {"swimming club \nI'll go to my locker", "I changed to bath towel", "I changed to swimsuit"}},
      {"gardening club, a boy out of uniform", 14, 1, 6, 0, 2, kUniform, st::toGardeningClub,
       {"gardening club \nI'll go to my locker", "I changed to uniform"}},
      {"gardening club, a girl out of uniform: no towel", 16, 0, 6, 0, 5, kUniform, st::toGardeningClub,
       {"gardening club \nI'll go to my locker", "I changed to uniform"}},
      {"tea ceremony lesson, a girl out of uniform", 18, 0, 0, 10, 5, kUniform, st::sadouClub,
       {"sadoh class\nI'll go to my locker", "I changed to bath towel", "I changed to uniform"}},
      // Without a locker her first line gives way to the change in the same frame.
      {"tennis lesson, a girl whose locker is gone: changes where she stands", 20, 0, 0, 1, 0, 5,
       st::toTennisClub, {"I changed to bath towel", "I changed to the gym suit"}, true},
  };
  std::vector<Character*> students;
  std::vector<eng::Vector3> front;
  std::vector<eng::Vector3> startedAt;
  for (const Row& row : rows) {
    const std::string path = game::changingLockerPath(row.sex, row.no);
    eng::SceneObject* locker = run.find(path);
    ASSERT_TRUE(locker) << path;
    // The spot to stand on is 0.5 m in front of the locker and the start 2.5 m further out, so
    // each student begins 3 m away. Both are worked out while the locker still exists, because one
    // row destroys it below.
    front.push_back(locker->transform().position() + locker->transform().forward() * 0.5f);
    startedAt.push_back(front.back() + locker->transform().forward() * 2.5f);
    Character* c = scene.person(row.no, startedAt.back(), 0, row.sex);
    ASSERT_TRUE(c) << row.what;
    // Without a bag in hand at the start, the later check that it was put down would prove
    // nothing.
    scene.m->giveSchoolBag(*c);
    ASSERT_TRUE(c->holdItem2) << row.what;
    c->clubNo = row.club;
    c->taikuNo = row.lesson;
    c->cosNo = row.costume;
    if (row.lockerGone) run.scene().destroy(locker);
    students.push_back(c);
  }
  eng::SceneObject* door = run.find("/SCHOOL_ALL/lockers/locker11/door");
  ASSERT_TRUE(door);
  run.runFrames(1);
  for (Character* c : students) ErrandScene::start(c, st::gotoLocker);

  std::vector<bool> done(rows.size(), false);
  // No row expects -100, so a student that was never sampled cannot pass by accident.
  std::vector<int> costumeAtHandOver(rows.size(), -100);
  std::vector<bool> uniformAtHandOver(rows.size(), false);
  std::vector<bool> bagDown(rows.size(), false);
  std::vector<eng::Vector3> handedOverAt(rows.size());
  bool doorOpened = false;
  // The predicate does more than test: it latches the door, holds students at their lockers and
  // takes the samples.
  ASSERT_TRUE(scene.runUntil(
      [&] {
        // Latched, because the door is shut again by the time the run ends.
        if (near(door->transform().localEulerAngles(), {0, 90, 0}, 0.01f)) doorOpened = true;
        bool all = true;
        for (std::size_t k = 0; k < rows.size(); ++k) {
          Character* c = students[k];
          // Held once at the locker: the next activity then waits, and the
          // last change's line is not replaced by its first in the same frame.
          const bool atLocker =
              rows[k].lockerGone || (c->isGoal && flatDistance(c->transform().position(), front[k]) < 0.6f);
          // This is set again on every pass until the hand-over. The student without a locker has
          // no arrival to wait for and is held from the first pass.
          if (!done[k] && atLocker) c->freeze = true;
          if (!done[k] && c->state == of(rows[k].next)) {
            // The release comes after the hold above in the same pass, and done keeps later passes
            // from holding the student again.
            c->freeze = false;
            done[k] = true;
            costumeAtHandOver[k] = c->cosNo;
            uniformAtHandOver[k] = c->isUniform(c->no);
            bagDown[k] = !c->holdItem2 && !c->holdItem;
            handedOverAt[k] = c->transform().position();
          }
          // The loop goes through all students even when one is not done, so nobody's hand-over is
          // missed.
          all = all && done[k];
        }
        return all;
      },
      30));
  for (std::size_t k = 0; k < rows.size(); ++k) {
    const Row& row = rows[k];
    SCOPED_TRACE(row.what);
    if (row.changedTo == kUniform)
      EXPECT_TRUE(uniformAtHandOver[k]);
    else
      EXPECT_EQ(costumeAtHandOver[k], row.changedTo);
    std::vector<std::string> lockerLines;
    // Only lines about the locker or a change are kept, in spoken order, so the comparison also
    // checks the sequence: towel first, then the costume. Lines of the activity that follows drop
    // out.
    for (const std::string& line : scene.balloons.lines[row.no])
      if (line.find("locker") != std::string::npos || line.find("changed") != std::string::npos)
        lockerLines.push_back(line);
    EXPECT_EQ(lockerLines, row.lines);
    if (row.lockerGone) {
      // The start lies 2.5 m from the locker spot, so staying within 0.5 m of it means she never
      // walked there.
      EXPECT_LT(flatDistance(handedOverAt[k], startedAt[k]), 0.5f);
      EXPECT_FALSE(bagDown[k]) << "no locker to put it in";
    } else {
      EXPECT_LT(flatDistance(handedOverAt[k], front[k]), 1.0f);
      EXPECT_TRUE(bagDown[k]) << "the bag is put down at the locker";
    }
  }
  EXPECT_TRUE(doorOpened);
  EXPECT_EQ(door->transform().localPosition(), eng::Vector3::zero()) << "shut again";
  EXPECT_TRUE(run.log.contains("finddeep:Notfound name=" + game::changingLockerPath(0, 20)));
}

TEST(ClubLocker, ADressedStudentGoesOnAtOnce) {
  GameRun run;
  ErrandScene scene(run);
  // The three stand 2 m apart on the field, with no walk to a locker set up.
  Character* tennisGirl = scene.person(10, walkers::kField, 0, 0);
  Character* teaGirl = scene.person(11, walkers::kField + eng::Vector3(2, 0, 0), 0, 0);
  Character* teaGirlOutOfUniform = scene.person(12, walkers::kField + eng::Vector3(4, 0, 0), 0, 0);
  ASSERT_TRUE(tennisGirl && teaGirl && teaGirlOutOfUniform);
  tennisGirl->clubNo = 1;
  // Costume 5 is what the tennis lesson puts on a girl in the test above, so she is already
  // dressed for the court.
  tennisGirl->cosNo = 5;
  teaGirl->taikuNo = 10;
  teaGirl->cosNo = 0;
  ASSERT_TRUE(teaGirl->isUniform(teaGirl->no));
  // No frame runs between this and the checks, so the skip past the locker has to happen within
  // the start itself.
  for (Character* c : {tennisGirl, teaGirl}) ErrandScene::start(c, st::gotoLocker);
  EXPECT_EQ(tennisGirl->state, of(st::toTennisClub));
  EXPECT_EQ(balloonText(*tennisGirl), "I'll go to\n the tennis club") << "the court's line, no locker's";
  EXPECT_EQ(teaGirl->state, of(st::sadouClub));

  // The tea ceremony lesson named in Chinese.
  Main::English = false;
  teaGirlOutOfUniform->taikuNo = 10;
  // Costume 5 is not the uniform, so she stays on the way to her locker where the other tea girl
  // went straight on.
  teaGirlOutOfUniform->cosNo = 5;
  ErrandScene::start(teaGirlOutOfUniform, st::gotoLocker);
  EXPECT_EQ(teaGirlOutOfUniform->state, of(st::gotoLocker));
  EXPECT_EQ(balloonText(*teaGirlOutOfUniform), "茶道我要去我的储物柜");
}

}  // namespace
