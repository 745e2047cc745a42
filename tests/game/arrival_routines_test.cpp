// Coming to school and leaving it: one class and its teacher from their start
// positions through the shoe lockers to their places, the doors while shoes
// are changed, bags on desks and taken back, and the evening's bag-lost scene.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "game/character/character.h"
#include "game/game_fixture.h"
#include "game/manager/main.h"
#include "game/school_class.h"
#include "game/walkers.h"
#include "game/world/point.h"

namespace {

using game::Character;
using game::Main;
using game_test::GameRun;
using school_class::near;
using st = Character::st;

int of(st s) { return static_cast<int>(s); }

std::string doorPath(int locker, int door) {
  return "/SCHOOL_ALL/SCHOOL_EQUIP/shoesLocker (" + std::to_string(locker) + ")/door" + std::to_string(door);
}

TEST(ArrivalRoutines, AClassComesFromHomeChangesShoesAndSitsWithItsBagOnTheDesk) {
  GameRun run;
  school_class::SchoolClass k = school_class::place(run);
  Main::English = true;
  // Homes are a hundred metres from the gate: the whole day runs twenty times faster.
  Main::speed4 = 20;
  struct Watched {
    int no;
    eng::SceneObject* door;
    eng::Vector3 open;
    bool seenOpen = false;
  };
  Watched doors[] = {{10, run.find(doorPath(1, 3)), {-0.13f, 0, 0.48f}},
                     {14, run.find(doorPath(1, 7)), {-0.13f, 0, 0.48f}},
                     {school_class::kTeacher, run.find(doorPath(8, 2)), {0.203f, 0, 0.196f}}};
  for (const Watched& w : doors) ASSERT_NE(w.door, nullptr) << w.no;
  std::map<int, std::string> bags;
  for (Character* s : k.students) {
    ASSERT_TRUE(s->holdItem2) << s->no;
    bags[s->no] = s->holdItem2->name();
  }

  for (Character* c : k.everyone()) c->newGoal0(of(st::gotoGate), nullptr);
  school_class::BalloonLog balloons;
  // Where each one first sat down on its way to its place.
  std::map<int, eng::Vector3> seatedAt;
  std::set<int> reachedFreeTime;
  const bool done = run.runUntil(
      [&] {
        balloons.sample(k.everyone());
        for (Watched& w : doors) {
          const Character* c = run.character(w.no);
          if (c->state == of(st::gotoGate) && near(w.door->transform().localPosition(), w.open)) {
            w.seenOpen = true;
            // The character stands at the door while it changes.
            EXPECT_LT(eng::Vector3::distance(c->transform().position(), w.door->transform().position()), 1.5f)
                << w.no;
          }
        }
        bool all = true;
        for (Character* c : k.everyone()) {
          if (c->state == of(st::gotoSchool) && c->isSitdown && school_class::animBool(*c, "SitDown") &&
              !seatedAt.count(c->no))
            seatedAt[c->no] = c->transform().position();
          // Free time may hand over at once to wherever it leads: the first sight counts.
          if (c->state == of(st::freetime)) reachedFreeTime.insert(c->no);
          if (!reachedFreeTime.count(c->no)) all = false;
        }
        return all;
      },
      60);
  ASSERT_TRUE(done);

  for (const Watched& w : doors) {
    EXPECT_TRUE(w.seenOpen) << w.no;
    EXPECT_TRUE(near(w.door->transform().localPosition(), eng::Vector3::zero())) << "closed again " << w.no;
  }
  for (Character* c : k.everyone()) {
    SCOPED_TRACE(c->no);
    EXPECT_EQ(c->shoes, 1);
    EXPECT_TRUE(balloons.said(c->no, "I changed \nmy shoes"));
    EXPECT_TRUE(seatedAt.count(c->no));
  }
  for (Character* s : k.students) {
    SCOPED_TRACE(s->no);
    // The bag lies on the desk at its place; nobody carries it any more.
    ASSERT_TRUE(s->myBag);
    EXPECT_FALSE(s->holdItem2);
    EXPECT_EQ(s->isItemHave2, -1);
    EXPECT_EQ(s->myBag->transform().parent(), &s->myDesk->transform());
    EXPECT_TRUE(near(s->myBag->transform().localPosition(), school_class::bagPlaceOnDesk(bags[s->no])));
    // It sat at its own place.
    const eng::SceneObject* place = Main::studentChair[static_cast<std::size_t>(s->no)].get();
    EXPECT_TRUE(near(seatedAt[s->no], place->transform().position(), 0.01f));
  }
  // The teacher sat on its staff-room chair.
  EXPECT_TRUE(near(seatedAt[k.teacher->no], run.find("/School/TeacherRoom/Chair (1)")->transform().position(), 0.01f));
  EXPECT_FALSE(run.log.contains("hand-over loop"));
}

TEST(ArrivalRoutines, TheDoorsRowDependsOnWhoOpensAndAMissingDoorChangesInPlace) {
  GameRun run;
  walkers::startUp(run);
  Main::English = true;
  const eng::Vector3 entrance{29, 0, -10.3f};
  Character* student = walkers::place(run, 10, entrance, 0, 0);
  Character* teacher = walkers::place(run, 50, entrance + eng::Vector3{3, 0, 0}, 1, 0);
  ASSERT_TRUE(student && teacher);
  eng::SceneObject* studentDoor = run.find(doorPath(1, 3));
  eng::SceneObject* teacherDoor = run.find(doorPath(8, 3));
  ASSERT_TRUE(studentDoor && teacherDoor);

  struct Row {
    Character* who;
    eng::SceneObject* door;
    float openZ;
  };
  Main::speed4 = 10;
  for (const Row& row : {Row{student, studentDoor, 0.48f}, Row{teacher, teacherDoor, 0.47f}}) {
    SCOPED_TRACE(row.who->no);
    row.who->newGoal0(of(st::gotoGate), nullptr);
    ASSERT_TRUE(run.runUntil([&] { return row.door->transform().localPosition() != eng::Vector3::zero(); }, 10));
    const double opened = run.engine().time().time;
    EXPECT_TRUE(near(row.door->transform().localPosition(), {-0.13f, 0, row.openZ}));
    EXPECT_TRUE(near(row.door->transform().localEulerAngles(), {0, 270, 0}, 0.01f));
    // Ten game seconds (one at this speed) and half a fixed second, then closed and in indoor shoes.
    ASSERT_TRUE(run.runUntil([&] { return row.who->shoes == 1; }, 3));
    EXPECT_NEAR(run.engine().time().time - opened, 1.5, 0.05);
    EXPECT_EQ(row.door->transform().localPosition(), eng::Vector3::zero());
    EXPECT_EQ(school_class::balloonText(*row.who), "I changed \nmy shoes");
  }

  // Already in indoor shoes: straight on to the walk to its place.
  student->shoes = 1;
  student->newGoal0(of(st::gotoGate), nullptr);
  EXPECT_EQ(student->state, of(st::gotoSchool));

  // A locker without the door: logged, and the shoes change where it stands.
  student->shoes = 0;
  student->transform().setPosition(entrance);
  run.scene().destroy(studentDoor);
  run.runFrames(1);
  student->newGoal0(of(st::gotoGate), nullptr);
  EXPECT_TRUE(run.log.contains("finddeep:Notfound name=" + doorPath(1, 3)));
  ASSERT_TRUE(run.runUntil([&] { return student->shoes == 1; }, 3));
  EXPECT_LT(eng::Vector3::distance(student->transform().position(), entrance), 1.2f);
  EXPECT_EQ(student->state, of(st::gotoSchool));
}

TEST(ArrivalRoutines, TheMorningBagComesBackFromThePlayerAndAMissingOneIsMissed) {
  GameRun run;
  school_class::SchoolClass k = school_class::place(run, 2, false, false);
  Main::English = true;
  Character* player = Main::rosterCharacter(k.students[0]->playerNo);
  ASSERT_TRUE(player);
  Character* owner = k.student(8);
  Character* bagless = k.student(9);

  // The player carries the first student's bag in the hand.
  eng::ObjectRef bag = owner->myBag;
  owner->holdItem2 = {};
  owner->isItemHave2 = -1;
  player->holdItem = bag;
  player->isItemHave = 14;
  // The second student's bag is gone for good.
  run.scene().destroy(bagless->myBag.get());
  bagless->holdItem2 = {};
  bagless->isItemHave2 = -1;
  run.runFrames(1);
  ASSERT_FALSE(bagless->myBag);

  for (Character* s : {owner, bagless}) s->newGoal0(of(st::gotoGate), nullptr);
  EXPECT_FALSE(player->holdItem);
  EXPECT_EQ(player->isItemHave, -1);
  EXPECT_EQ(owner->holdItem2, bag);
  EXPECT_EQ(owner->isItemHave2, 14);
  EXPECT_EQ(bag->transform().parent(), &owner->playerTorso->transform());
  EXPECT_NE(school_class::balloonText(*owner), "My bag \nis gone!");
  EXPECT_EQ(school_class::balloonText(*bagless), "My bag \nis gone!");
  EXPECT_FALSE(bagless->holdItem2);

  // The player's own body never misses a bag.
  player->myBag = {};
  Main::Auto = true;
  player->newGoal0(of(st::gotoGate), nullptr);
  EXPECT_NE(school_class::balloonText(*player), "My bag \nis gone!");
}

TEST(ArrivalRoutines, EveryCarriedBagIsPutOnTheDeskAtItsOwnPlace) {
  GameRun run;
  school_class::SchoolClass k = school_class::place(run, 1, false, false);
  Main::English = true;
  Character* s = k.student(8);
  eng::SceneObject* onBack = run.scene().instantiate("bag", &s->transform());
  eng::SceneObject* inHand = run.scene().instantiate("bag2", &s->transform());
  ASSERT_TRUE(onBack && inHand);
  onBack->setName("bag");
  inHand->setName("bag2");
  s->holdItem2 = onBack;
  s->isItemHave2 = 14;
  s->holdItem = inHand;
  s->isItemHave = 2;
  const eng::SceneObject* place = s->getMyDesk(s->no).get();
  s->transform().setPosition(place->transform().position());
  s->shoes = 1;

  s->newGoal0(of(st::gotoGate), nullptr);
  ASSERT_TRUE(run.runUntil([&] { return s->isSitdown; }, 3));
  for (eng::SceneObject* bag : {onBack, inHand}) {
    SCOPED_TRACE(bag->name());
    EXPECT_EQ(bag->transform().parent(), &s->myDesk->transform());
    EXPECT_TRUE(near(bag->transform().localPosition(), school_class::bagPlaceOnDesk(bag->name())));
  }
  EXPECT_FALSE(s->holdItem);
  EXPECT_FALSE(s->holdItem2);
  EXPECT_EQ(s->isItemHave, -1);
  EXPECT_EQ(s->isItemHave2, -1);
}

TEST(ArrivalRoutines, ABagLostInTheEveningCallsTheOnlookersWithinTenMetres) {
  GameRun run;
  school_class::SchoolClass k = school_class::place(run, 5, false, false);
  Main::English = true;
  Main::speed4 = 10;
  Character* loser = k.student(10);
  // Everybody at its classroom place; the loser's bag is gone.
  // The bags on the others' backs would hide the crying loser from a seated
  // classmate's eyes; the test is about who is near and facing.
  for (Character* s : k.students) {
    s->transform().setPosition(Main::studentChair[static_cast<std::size_t>(s->no)]->transform().position());
    if (s != loser && s->holdItem2) run.scene().destroy(s->holdItem2.get());
  }
  run.scene().destroy(loser->myBag.get());
  loser->holdItem2 = {};
  loser->isItemHave2 = -1;
  loser->shoes = 0;
  // Classmates near it face it; one stands beyond 10 m, one near but turned away.
  const eng::Vector3 here = loser->transform().position();
  Character* farAway = k.student(12);
  farAway->transform().setPosition(here - loser->transform().forward() * 11.0f);
  Character* turnedAway = k.student(11);
  for (Character* s : {k.student(8), k.student(9), farAway, turnedAway}) s->LookAtNow(loser->no);
  turnedAway->transform().setRotation(eng::Quaternion::euler(0, 180, 0) * turnedAway->transform().rotation());
  // Watched from the classroom: floating texts show only near the camera.
  walkers::cameraNear(*loser);
  run.runFrames(1);
  const float startEmotion = loser->emotion;

  loser->newGoal0(of(st::gotoGate2), nullptr);
  school_class::BalloonLog balloons;
  ASSERT_TRUE(run.runUntil([&] { return k.student(8)->state == of(st::Call); }, 10));
  balloons.sample(k.students);
  EXPECT_TRUE(balloons.said(10, "My bag \nis gone!"));
  EXPECT_TRUE(loser->wait);
  EXPECT_TRUE(school_class::animBool(*loser, "APPREHENDED"));
  for (Character* onlooker : {k.student(8), k.student(9)}) {
    SCOPED_TRACE(onlooker->no);
    EXPECT_EQ(onlooker->state, of(st::Call));
    EXPECT_EQ(onlooker->reportNo, loser->no);
    EXPECT_TRUE(balloons.said(onlooker->no, "That's \ntoo bad."));
  }
  for (Character* bystander : {farAway, turnedAway}) {
    SCOPED_TRACE(bystander->no);
    EXPECT_NE(bystander->state, of(st::Call));
    EXPECT_FALSE(balloons.said(bystander->no, "That's \ntoo bad."));
  }

  // Twelve game seconds and three more, then it moves on, sadder.
  ASSERT_TRUE(run.runUntil([&] { return !loser->wait; }, 6));
  EXPECT_FALSE(school_class::animBool(*loser, "APPREHENDED"));
  // The slow tick's look choice adds a trace of contentment while classmates stand near.
  EXPECT_NEAR(loser->emotion, startEmotion - 50, 0.01f);
  bool floated = false;
  for (game::point* p : run.scene().findAllComponents<game::point>())
    if (p->text == "-50emotion" && p->col == eng::Color::blue()) floated = true;
  EXPECT_TRUE(floated);
  // The student, in outdoor shoes already, says goodbye and goes to free time.
  ASSERT_TRUE(run.runUntil([&] { return loser->state == of(st::freetime); }, 5));
  EXPECT_EQ(loser->shoes, 0);
}

}  // namespace
