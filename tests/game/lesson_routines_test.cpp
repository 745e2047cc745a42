// Going to a lesson: the homeroom teacher starting its class and teaching at
// the blackboard, students taking their chairs (or finding them taken),
// greeting the teacher and finishing the lesson, the staff who do not teach,
// and what a student finds in its desk.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "game/character/character.h"
#include "game/combat/time_bomb.h"
#include "game/game_fixture.h"
#include "game/manager/main.h"
#include "game/school_class.h"
#include "game/walkers.h"
#include "game/world/chair.h"
#include "game/world/desk.h"
#include "game/world/point.h"

namespace {

using game::Character;
using game::Main;
using game_test::GameRun;
using school_class::near;
using st = Character::st;

int of(st s) { return static_cast<int>(s); }

std::string classRoom(int classNo) {
  return classNo == 1 ? std::string("/School/ClassRoom") : "/School/ClassRoom (" + std::to_string(classNo - 1) + ")";
}

eng::SceneObject* chairRoot(Character& c) { return &c.getMyDesk(c.no)->transform().root().gameObject(); }
game::chair* chairOf(Character& c) { return chairRoot(c)->getComponent<game::chair>(); }

TEST(LessonRoutines, TheTeacherStartsItsClassAndTeachesAtTheBlackboardOnce) {
  GameRun run;
  school_class::SchoolClass k = school_class::place(run, 0, true, false);
  Main::English = true;
  Character* teacher = k.teacher;
  eng::SceneObject* spot = run.find(classRoom(school_class::kClassNo) + "/Teacher");
  ASSERT_TRUE(spot && teacher->getMyDesk(teacher->no).get() == spot);
  const std::size_t lesson = school_class::kClassNo - 1;

  for (bool begunBefore : {false, true}) {
    SCOPED_TRACE(begunBefore);
    Main::startStudy[lesson] = begunBefore;
    teacher->transform().setPosition(spot->transform().position() + eng::Vector3{0.5f, 0, 0});
    teacher->newGoal0(of(st::gotoClassRoom), spot);
    EXPECT_EQ(school_class::balloonText(*teacher), "My class starts soon.");
    school_class::BalloonLog balloons;
    ASSERT_TRUE(run.runUntil([&] { return teacher->isGoal; }, 3));
    balloons.sample({teacher});
    const double arrived = run.engine().time().time;
    const eng::Vector3 front = teacher->transform().position();
    EXPECT_TRUE(Main::startStudy[lesson]);
    EXPECT_LE(eng::Vector3::distance(front, spot->transform().position()), 0.4f);
    EXPECT_NEAR(eng::Vector3::dot(teacher->transform().forward(), spot->transform().forward()), 1, 1e-3f);
    if (!begunBefore) {
      EXPECT_TRUE(balloons.said(teacher->no, "Let's start\n the class"));
      // Three game seconds and two more, then it turns to the board and steps up to it.
      ASSERT_TRUE(run.runUntil([&] { return school_class::animBool(*teacher, "BlackBoard"); }, 7));
      EXPECT_NEAR(run.engine().time().time - arrived, 5, 0.05);
      EXPECT_NEAR(eng::Vector3::distance(teacher->transform().position(), front), 0.4f, 1e-3f);
      const eng::Vector3 facing = teacher->transform().forward();
      EXPECT_NEAR(eng::Vector3::dot(facing, spot->transform().forward()), -1, 1e-3f);
      const std::string line = school_class::balloonText(*teacher);
      EXPECT_TRUE(line == "...." || std::find(teacher->teach.begin(), teacher->teach.end(), line) != teacher->teach.end())
          << line;
      // 9 to 16 seconds at the board, then back in front of the class asking.
      ASSERT_TRUE(run.runUntil([&] { return !school_class::animBool(*teacher, "BlackBoard"); }, 17));
      EXPECT_GE(run.engine().time().time - arrived, 5 + 9 - 0.05);
      EXPECT_TRUE(near(teacher->transform().position(), front));
      EXPECT_EQ(school_class::balloonText(*teacher), "Do you understand?");
      EXPECT_TRUE(teacher->routine.alive());
    } else {
      // The lesson has begun already: it stands at the front for three game seconds and is done.
      ASSERT_TRUE(run.runUntil([&] { return teacher->routine.finished(); }, 4));
      EXPECT_NEAR(run.engine().time().time - arrived, 3, 0.05);
      EXPECT_FALSE(balloons.said(teacher->no, "Let's start\n the class"));
      EXPECT_FALSE(school_class::animBool(*teacher, "BlackBoard"));
      EXPECT_EQ(school_class::balloonText(*teacher), "");
    }
  }
}

TEST(LessonRoutines, ThePlayerNearItsChairAnswersTheFirstClassesTeacher) {
  GameRun run;
  walkers::startUp(run);
  Main::English = true;
  Main* manager = run.main();
  const int playerNo = manager->playerNo;
  manager->placeStudentChair(playerNo);
  Character* player = Main::rosterCharacter(playerNo);
  Character* teacher = walkers::place(run, Main::TeacherStartNo, walkers::kField, 1, 0);
  ASSERT_TRUE(player && teacher);
  eng::SceneObject* spot = run.find(classRoom(1) + "/Teacher");
  const eng::Vector3 playerChair = Main::studentChair[static_cast<std::size_t>(playerNo)]->transform().position();
  for (float distance : {1.9f, 2.1f}) {
    SCOPED_TRACE(distance);
    Main::startStudy[0] = false;
    player->showTalkText("");
    player->transform().setPosition(playerChair + eng::Vector3{distance, 0, 0});
    teacher->transform().setPosition(spot->transform().position());
    teacher->newGoal0(of(st::gotoClassRoom), spot);
    ASSERT_TRUE(run.runUntil([&] { return Main::startStudy[0]; }, 3));
    EXPECT_EQ(school_class::balloonText(*player) == "Yes,please.", distance < 2) << school_class::balloonText(*player);
  }
}

TEST(LessonRoutines, StudentsSitWithTheirBagsGreetTheTeacherAndFinish) {
  GameRun run;
  school_class::SchoolClass k = school_class::place(run, 4, true, false);
  Main::English = true;
  Character* taken = k.student(11);    // its chair is held by a classmate
  Character* staleClaim = k.student(10);  // its chair names a roster entry that is gone
  for (Character* s : k.students) {
    const eng::SceneObject* place = s->getMyDesk(s->no).get();
    s->transform().setPosition(place->transform().position() + eng::Vector3{0.3f, 0, 0});
  }
  chairOf(*taken)->reserveNo = 9;
  chairOf(*staleClaim)->reserveNo = 30;
  // Watched from the classroom: far from the camera, bodies are not animated
  // and the greeting's stand-up is over on the frame it begins.
  walkers::cameraNear(*k.student(8));
  std::vector<std::string> bags;
  for (Character* s : k.students) bags.push_back(s->holdItem2->name());

  for (Character* s : k.students) s->newGoal0(of(st::gotoClassRoom), s->getMyDesk(s->no));
  school_class::BalloonLog balloons;
  ASSERT_TRUE(run.runUntil(
      [&] {
        balloons.sample(k.students);
        for (Character* s : k.students)
          if (s != taken && chairOf(*s)->reserveNo != s->no) return false;
        return taken->isGoal;
      },
      5));
  run.runFrames(1);
  balloons.sample(k.students);
  for (std::size_t i = 0; i < k.students.size(); ++i) {
    Character* s = k.students[i];
    SCOPED_TRACE(s->no);
    EXPECT_TRUE(balloons.said(s->no, "My class starts soon."));
    // The bag lies on the desk at its place, also for the one left standing.
    ASSERT_TRUE(s->myBag);
    EXPECT_EQ(s->myBag->transform().parent(), &s->myDesk->transform());
    EXPECT_TRUE(near(s->myBag->transform().localPosition(), school_class::bagPlaceOnDesk(bags[i])));
    EXPECT_FALSE(s->holdItem2);
    EXPECT_EQ(s->isItemHave2, -1);
    EXPECT_EQ(s->lastSittingChair.get(), chairRoot(*s));
    if (s == taken) continue;
    EXPECT_TRUE(s->isSitdown);
    EXPECT_TRUE(school_class::animBool(*s, "SitDown") || school_class::animBool(*s, "SitDown2"));
    EXPECT_LE(eng::Vector3::distance(s->transform().position(), chairRoot(*s)->transform().position()), 0.4f);
  }
  EXPECT_EQ(school_class::balloonText(*taken), "EXCUSE ME!!");
  EXPECT_FALSE(taken->isSitdown);
  EXPECT_EQ(chairOf(*taken)->reserveNo, 9);

  // The teacher begins once they have settled: each seated student stands,
  // gives the chair up while it greets, and sits down on it again.
  run.runSeconds(1);
  eng::SceneObject* spot = run.find(classRoom(school_class::kClassNo) + "/Teacher");
  k.teacher->transform().setPosition(spot->transform().position());
  k.teacher->newGoal0(of(st::gotoClassRoom), spot);
  std::vector<bool> released(k.students.size(), false);
  const bool back = run.runUntil(
      [&] {
        balloons.sample(k.students);
        bool allBack = true;
        for (std::size_t i = 0; i < k.students.size(); ++i) {
          Character* s = k.students[i];
          if (s == taken) continue;
          if (chairOf(*s)->reserveNo == -1) released[i] = true;
          if (!released[i] || chairOf(*s)->reserveNo != s->no) allBack = false;
        }
        return allBack;
      },
      5);
  ASSERT_TRUE(back);
  for (std::size_t i = 0; i < k.students.size(); ++i) {
    Character* s = k.students[i];
    SCOPED_TRACE(s->no);
    if (s == taken) continue;
    EXPECT_TRUE(balloons.said(s->no, "Yes,please."));
    EXPECT_TRUE(released[i]);
    EXPECT_TRUE(s->isSitdown);
  }
  // The one without a chair never sits while its chair is held.
  EXPECT_FALSE(taken->isSitdown);
  EXPECT_EQ(chairOf(*taken)->reserveNo, 9);

  // The lesson ends: a student at its desk has learnt something.
  run.runSeconds(3.1);
  Character* learner = k.student(8);
  const float before = learner->inteli;
  learner->newGoal0(of(st::finStudy), nullptr);
  EXPECT_EQ(school_class::balloonText(*learner), "We've finished.");
  EXPECT_FLOAT_EQ(learner->inteli, before + 5);
  bool floated = false;
  for (game::point* p : run.scene().findAllComponents<game::point>()) floated = floated || p->text == "+5 inteligence";
  EXPECT_TRUE(floated);
  EXPECT_NE(learner->state, of(st::finStudy));
}

TEST(LessonRoutines, ATakenChairIsComplainedAboutInTheStudentsLanguage) {
  GameRun run;
  school_class::SchoolClass k = school_class::place(run, 2, false, false);
  Character* s = k.student(9);
  struct Row {
    bool english;
    bool loverIsPlayer;
    const char* line;
  };
  for (const Row& row : {Row{true, true, "EXCUSE ME!!"}, Row{false, true, "哎呀"}, Row{false, false, "让开!"}}) {
    SCOPED_TRACE(row.line);
    Main::English = row.english;
    Main::startStudy[school_class::kClassNo - 1] = true;
    s->lover = row.loverIsPlayer ? s->playerNo : -1;
    chairOf(*s)->reserveNo = 8;
    s->transform().setPosition(s->getMyDesk(s->no)->transform().position());
    s->newGoal0(of(st::gotoClassRoom), s->getMyDesk(s->no));
    ASSERT_TRUE(run.runUntil([&] { return s->isGoal; }, 2));
    EXPECT_EQ(school_class::balloonText(*s), row.line);
    EXPECT_FALSE(s->isSitdown);
    EXPECT_EQ(chairOf(*s)->reserveNo, 8);
  }
}

TEST(LessonRoutines, StaffWithoutAClassAndAGoalWithoutAChairRecord) {
  GameRun run;
  walkers::startUp(run);
  Main::English = true;
  Character* nurse = walkers::place(run, 56, walkers::kField, 4, 0);
  Character* principal = walkers::place(run, 55, walkers::kField, 3, 0);
  Character* student = walkers::place(run, 8, walkers::kField, 0, 0);
  ASSERT_TRUE(nurse && principal && student);
  eng::SceneObject* given = run.find("/School/TeacherRoom/Chair (6)");

  nurse->newGoal0(of(st::gotoClassRoom), given);
  EXPECT_EQ(nurse->state, of(st::freetime));
  // The principal walks the school instead of going where the timetable says.
  principal->newGoal0(of(st::gotoClassRoom), given);
  EXPECT_EQ(principal->state, of(st::gotoClassRoom));
  EXPECT_NE(principal->goal.get(), given);
  EXPECT_FALSE(principal->isGoal);

  // A seat-like spot whose object carries no chair record: no seat, no claim.
  eng::SceneObject* bare = run.scene().createObject("Chair (9)");
  bare->transform().setPosition(walkers::kField + eng::Vector3{1, 0, 0});
  student->newGoal0(of(st::gotoClassRoom), bare);
  ASSERT_TRUE(run.runUntil([&] { return student->routine.finished(); }, 5));
  EXPECT_TRUE(run.log.contains("finddeep:Notfound name=Chair (9)/chair"));
  EXPECT_FALSE(student->isSitdown);
  EXPECT_FALSE(student->lastSittingChair);
}

TEST(LessonRoutines, WhatThePlayerPutInADeskIsTakenOutWithThanks) {
  GameRun run;
  school_class::SchoolClass k = school_class::place(run, 1, false, false);
  Main::English = true;
  Character* s = k.student(8);
  Character* player = Main::rosterCharacter(s->playerNo);
  ASSERT_TRUE(player);
  auto* own = s->myDesk->getComponent<game::desk>();
  ASSERT_TRUE(own);
  const std::string surname = s->getLname(s->playerNo);
  struct Row {
    const char* templ;
    const char* name;
    std::string thanks;
    float leastRating, mostRating;
    bool bomb;
    const char* alreadyHeld;  // dropped first; a dropped bomb is armed
  };
  const Row rows[] = {{"foods/choco", "choco", surname + "\nchoco!\nThanks!", 40, 98, false, "TimeBomb"},
                      {"TimeBomb", "TimeBomb", surname + "\nThanks!", 20, 49, true, "Broom"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    eng::SceneObject* item = run.scene().instantiate(row.templ, &s->myDesk->transform());
    ASSERT_TRUE(item);
    item->setName(game::withoutClone(item->name()));
    ASSERT_EQ(item->name(), row.name);
    own->item = item;
    // Something already in the hand falls to the ground.
    eng::SceneObject* held = run.scene().instantiate(row.alreadyHeld, walkers::kField, eng::Quaternion::identity());
    ASSERT_TRUE(held);
    held->setName(game::withoutClone(held->name()));
    s->itemEquipRightHand(held);
    s->holdItem = held;
    s->isItemHave = run.main()->getItemNo(held->name());
    s->goal = s->getMyDesk(s->no);
    const float opinion = s->reputation[static_cast<std::size_t>(s->playerNo)];

    s->stopAllRoutines();
    const double start = run.engine().time().time;
    s->startRoutine(s->stateGetItemFromDesk());
    // Fixed seconds, whatever the game speed: a look after one, the item out two later.
    Main::speed4 = 4;
    ASSERT_TRUE(run.runUntil([&] { return school_class::balloonText(*s) == "Is there something\nin my desk?"; }, 2));
    EXPECT_NEAR(run.engine().time().time - start, 1, 0.05);
    ASSERT_TRUE(run.runUntil([&] { return s->holdItem.get() == item; }, 3));
    EXPECT_NEAR(run.engine().time().time - start, 3, 0.05);
    Main::speed4 = 1;
    EXPECT_EQ(held->transform().parent(), nullptr);
    EXPECT_FALSE(held->getComponent<eng::Rigidbody>()->isKinematic());
    if (auto* droppedBomb = held->getComponent<game::TimeBomb>()) {
      EXPECT_TRUE(droppedBomb->trigger);
    }
    EXPECT_EQ(item->transform().parent(), &s->playerRightHand->transform());
    EXPECT_FALSE(own->item);
    // It stands up from its chair, then thanks the player.
    ASSERT_TRUE(run.runUntil([&] { return school_class::balloonText(*s) == row.thanks; }, 2));
    const float rating = s->reputation[static_cast<std::size_t>(s->playerNo)] - opinion;
    EXPECT_GE(rating, row.leastRating);
    EXPECT_LE(rating, row.mostRating);
    EXPECT_EQ(item->getComponent<game::TimeBomb>() && item->getComponent<game::TimeBomb>()->trigger, row.bomb);
    // Five seconds later it sits back down on its chair.
    ASSERT_TRUE(run.runUntil([&] { return s->isSitdown; }, 6));
    EXPECT_TRUE(near(s->transform().position(), chairRoot(*s)->transform().position() + eng::Vector3{0, 0.05f, 0}));
    s->holdItem = {};
  }

  // An empty desk: nothing to look for.
  s->startRoutine(s->stateGetItemFromDesk());
  run.runSeconds(1.5);
  EXPECT_NE(school_class::balloonText(*s), "Is there something\nin my desk?");
}

}  // namespace
