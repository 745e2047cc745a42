// The end of the day: students out of their club costumes change back into
// uniform at their lockers when the school closes at 18:00, and at 19:00
// everybody goes home: the first class to its named homes and flats, the
// others to their town houses or out through a town exit.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/render/renderer.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "game/character/character.h"
#include "game/game_fixture.h"
#include "game/manager/main.h"
#include "game/manager/scene_util.h"
#include "game/school_class.h"
#include "game/walkers.h"

namespace {

using game::Character;
using game::Main;
using game_test::GameRun;
using school_class::near;
using st = Character::st;

int of(st s) { return static_cast<int>(s); }

constexpr float kSixPmLessTen = 64790;    // 17:59:50
constexpr float kSevenPmLessTen = 68390;  // 18:59:50
const eng::Vector3 kNowhere{999, 999, 999};

// Everybody placed stands at its spot; the manager's clock runs from `clock`
// at ladder step `step` at `speed` times the game speed.
void runTheDayFrom(GameRun& run, float clock, int step, float speed) {
  Main* m = run.main();
  m->datetime = clock;
  m->timeSchedule = step;
  Main::speed4 = speed;
  m->setEnabled(true);
}

bool rendererShown(const eng::ObjectRef& o) {
  auto* r = game::componentAt<eng::Renderer>(o);
  return r && r->enabled;
}

TEST(GoingHome, OutOfCostumeAtTheLockerBeforeLeavingAndAUniformPassesAtOnce) {
  GameRun run;
  walkers::startUp(run);
  Main::English = true;
  struct Student {
    int no;
    int sex;
    std::string locker;
  };
  // A girl at her own locker, a boy at his men's locker, a girl whose locker door is gone.
  const Student students[] = {{10, 0, "/SCHOOL_ALL/lockers/locker11"},
                              {7, 1, "/SCHOOL_ALL/Menslockers/locker2"},
                              {12, 0, "/SCHOOL_ALL/lockers/locker13"}};
  std::map<int, Character*> who;
  std::map<int, eng::Vector3> front;
  for (const Student& s : students) {
    eng::SceneObject* locker = run.find(s.locker);
    ASSERT_NE(locker, nullptr) << s.locker;
    front[s.no] = locker->transform().position() + locker->transform().forward() * 0.5f;
    Character* c = walkers::place(run, s.no, front[s.no], 0, s.sex);
    ASSERT_NE(c, nullptr);
    c->cosNo = 3;  // a club costume
    ASSERT_FALSE(c->isUniform(c->no));
    who[s.no] = c;
  }
  eng::SceneObject* door = run.find("/SCHOOL_ALL/lockers/locker11/door");
  eng::SceneObject* gone = run.find("/SCHOOL_ALL/lockers/locker13/door");
  ASSERT_TRUE(door && gone);
  run.scene().destroy(gone);
  run.runFrames(1);

  // A student already in uniform goes on to the entrance in the same frame.
  Character* dressed = walkers::place(run, 14, walkers::kField, 0, 1);
  dressed->cosNo = 0;
  dressed->newGoal0(of(st::gotoLocker2), nullptr);
  EXPECT_EQ(dressed->state, of(st::gotoGate2));
  run.scene().destroy(&dressed->gameObject());
  Main::chcc[14] = {};
  Main::ch[14] = {};
  run.runFrames(1);

  runTheDayFrom(run, kSixPmLessTen, 9, 5);
  school_class::BalloonLog balloons;
  std::vector<Character*> all;
  for (auto& [no, c] : who) all.push_back(c);
  bool doorOpen = false;
  std::map<int, int> towelSeen;
  const bool done = run.runUntil(
      [&] {
        balloons.sample(all);
        if (near(door->transform().localEulerAngles(), {0, 90, 0}, 0.01f) &&
            near(door->transform().localPosition(), {0.015f, 0, 0.523f}))
          doorOpen = true;
        bool finished = true;
        for (Character* c : all) {
          if (c->cosNo == 4) towelSeen[c->no]++;
          if (c->state != of(st::gotoGate2)) finished = false;
        }
        return finished;
      },
      20);
  ASSERT_TRUE(done);
  for (Character* c : all) {
    SCOPED_TRACE(c->no);
    EXPECT_TRUE(balloons.said(c->no, "I'll go to my locker"));
    EXPECT_TRUE(balloons.said(c->no, "I changed to uniform"));
    EXPECT_TRUE(c->isUniform(c->no));
    EXPECT_LT(eng::Vector3::distance(c->transform().position(), front[c->no]), 1.0f);
    // Girls wear the bath towel in between; the boy changes straight into uniform.
    EXPECT_EQ(balloons.said(c->no, "I changed to bath towel"), c->sex == 0);
    EXPECT_EQ(towelSeen.count(c->no) == 1, c->sex == 0);
  }
  EXPECT_TRUE(doorOpen);
  EXPECT_EQ(door->transform().localPosition(), eng::Vector3::zero());
  EXPECT_TRUE(near(door->transform().localEulerAngles(), eng::Vector3::zero(), 0.01f));
  EXPECT_TRUE(run.log.contains("finddeep:Notfound name=/SCHOOL_ALL/lockers/locker13/door"));
}

TEST(GoingHome, AtSevenEveryoneGoesHomeOrLeavesTheWorld) {
  GameRun run;
  walkers::startUp(run);
  Main::English = true;
  Main* m = run.main();
  ASSERT_GE(m->points.size(), 17u);
  ASSERT_GE(m->myHome.size(), 5u);
  ASSERT_TRUE(m->Spawn && m->Spawn2);

  // Where each one must end, and the state it goes on to (-1: leaves the world).
  struct Row {
    int no;
    int sex;
    std::vector<eng::Vector3> targets;
    int next;
  };
  const eng::Transform& house4 = m->myHome[4]->transform();
  eng::Vector3 beforeHouse4 = house4.position() + house4.forward() - house4.right() * 4;
  beforeHouse4.y = 0;
  const auto flat = [&](int no) {
    return run.find("/OneRooms/OneRoomM" + std::to_string(no) + "/home")->transform().position();
  };
  const std::vector<Row> rows = {
      {0, 0, {m->points[9]->transform().position()}, of(st::home)},
      {1, 1, {m->points[11]->transform().position()}, of(st::home)},
      {3, 0, {m->points[16]->transform().position()}, of(st::home)},
      {4, 0, {flat(4)}, of(st::home2)},
      {5, 1, {flat(5)}, of(st::home2)},
      {6, 0, {flat(6)}, of(st::home2)},
      {7, 1, {flat(7)}, of(st::home2)},
      {12, 0, {beforeHouse4}, -1},
      {30, 1, {m->Spawn->transform().position(), m->Spawn2->transform().position()}, -1},
  };
  std::map<int, Character*> who;
  std::vector<Character*> all;
  for (const Row& r : rows) {
    // Each stands a few metres from home; the start-up's 0 and 1 are placed like the rest.
    Character* c = walkers::place(run, r.no, walkers::kField, 0, r.sex);
    ASSERT_NE(c, nullptr) << r.no;
    c->goalPos = kNowhere;
    c->urine = 50;
    c->stackPoint = 3;
    who[r.no] = c;
    all.push_back(c);
  }
  Character* girl12 = who[12];
  const float emotionBefore = girl12->emotion;

  runTheDayFrom(run, kSevenPmLessTen, 10, 5);
  school_class::BalloonLog balloons;
  std::map<int, bool> warped;
  std::map<int, int> handedTo;
  std::map<int, eng::Vector3> endedAt;
  const bool done = run.runUntil(
      [&] {
        balloons.sample(all);
        bool finished = true;
        for (const Row& r : rows) {
          Character* c = who[r.no];
          // Once the walk home is planned the character is put a few steps from its
          // goal, and the walk planned again from there.
          if (!warped[r.no] && c->state == of(st::afterSchool) && !(c->goalPos == kNowhere)) {
            warped[r.no] = true;
            c->transform().setPosition(c->getEscapePos(c->goalPos, 3));
            c->calcPath();
          }
          if (!handedTo.count(r.no) && (c->isExit || c->state == of(st::home) || c->state == of(st::home2))) {
            handedTo[r.no] = c->isExit ? -1 : c->state;
            endedAt[r.no] = c->transform().position();
          }
          if (!handedTo.count(r.no)) finished = false;
        }
        return finished;
      },
      30);
  ASSERT_TRUE(done);
  for (const Row& r : rows) {
    SCOPED_TRACE(r.no);
    Character* c = who[r.no];
    EXPECT_EQ(handedTo[r.no], r.next);
    bool atTarget = false;
    for (const eng::Vector3& t : r.targets)
      if (eng::Vector3::distance({endedAt[r.no].x, 0, endedAt[r.no].z}, {t.x, 0, t.z}) < 0.6f) atTarget = true;
    EXPECT_TRUE(atTarget) << endedAt[r.no].x << " " << endedAt[r.no].z;
    // A girl's pajama line follows in the same frame and takes the balloon;
    // home life clears it as it begins.
    if (r.sex == 1 && r.next == -1) {
      EXPECT_TRUE(balloons.said(r.no, "I'm home."));
    }
    EXPECT_TRUE(balloons.said(r.no, "my home soon"));
    EXPECT_EQ(balloons.said(r.no, "I change to the pajamas"), r.sex == 0);
    if (r.sex == 0) {
      EXPECT_EQ(c->cosNo, 6);
    }
    EXPECT_LT(c->urine, 1);  // emptied at 19:00, filling again since
    EXPECT_EQ(c->stackPoint, 0);
    // Gone for the night: body, hair and glasses hidden, the balloon put away.
    if (r.next == -1) {
      EXPECT_TRUE(c->isExit);
      ASSERT_NE(game::componentAt<eng::Renderer>(c->skinRender), nullptr);
      ASSERT_NE(game::componentAt<eng::Renderer>(c->myHair), nullptr);
      EXPECT_FALSE(rendererShown(c->skinRender));
      EXPECT_FALSE(rendererShown(c->myHair));
      ASSERT_TRUE(c->Baloon);
      EXPECT_FALSE(c->Baloon->activeSelf());
    } else {
      EXPECT_FALSE(c->isExit);
    }
  }
  EXPECT_FLOAT_EQ(girl12->emotion, emotionBefore + 10);
}

}  // namespace
