// The phase functions of the school day handing the whole cast of a new game
// without zombies its activities.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/render/renderer.h"
#include "whole_cast.h"

namespace {

using game::Character;
using game::CharacterType;
using game::Main;
using st = Character::st;

// Calls the phase functions of Main directly on a full cast and checks which characters each one
// redirects and which it leaves alone. Every test starts after the morning has been handed out,
// puts a few characters into special states, calls one phase and reads back state, goal, clock and
// ladder step. The phase functions set the clock themselves, so no frames need to pass before the
// checks. Character and Main store their state as a plain int, hence the conversion here.
int phase(st s) { return static_cast<int>(s); }

class DayPhases : public game_test::WholeCast {
 protected:
  void SetUp() override {
    WholeCast::SetUp();
    // A fatal failure in the base set-up returns only from that function, so without this check
    // the lines below would run on a half-built cast.
    if (HasFatalFailure()) return;
    // The morning has been handed out; the tests call the phases themselves.
    run.runFrames(1);
    ASSERT_TRUE(run.log.contains("main Goto School"));
  }
};

TEST_F(DayPhases, LunchSendsAllButTheClerkToTheCounter) {
  // The lookup gives a negative number when the cast has no such character, so it is checked
  // before being used as an index.
  const int clerkNo = rosterOfKind(CharacterType::clerk);
  ASSERT_GE(clerkNo, 0);
  Character* clerk = run.character(clerkNo);
  const int clerkState = clerk->state;
  Character* waiting = run.character(11);
  // Already queueing at the shop: lunch must not send this one off again.
  waiting->state = phase(st::waitShop);
  Character* taking = run.character(12);
  taking->taikuNo = 3;
  Character* principal = run.character(rosterOfKind(CharacterType::principal));
  // Hungry and with money: the shop errand goes on (without, it hands over at once).
  for (Character* c : {taking, principal}) {
    c->money = 500;
    c->hungry = 50;
  }
  m->state = phase(st::gotoClassRoom);
  m->lunchTime();
  EXPECT_EQ(m->state, phase(st::gotoShop));
  EXPECT_EQ(m->timeSchedule, 5);
  // 11:30, set by the call itself whatever the clock showed before.
  EXPECT_EQ(m->datetime, 41400);
  EXPECT_EQ(clerk->state, clerkState);
  // The balloon object may be absent, and its text is compared only when there is one.
  if (clerk->fukidasi) {
    EXPECT_EQ(balloon(*clerk), "I'll be busy!");
  }
  EXPECT_EQ(waiting->state, phase(st::waitShop));
  EXPECT_EQ(taking->taikuNo, 0);
  EXPECT_EQ(taking->state, phase(st::gotoShop));
  EXPECT_EQ(taking->goal.get(), run.find("/School/shop2"));
  EXPECT_EQ(principal->state, phase(st::gotoShop));
}

TEST_F(DayPhases, TheEveningAndTheNightCheck) {
  Character* atBeach = run.character(14);
  atBeach->state = phase(st::sea);
  Character* fleeing = run.character(15);
  fleeing->state = phase(st::escape);
  m->AfterSchool2();
  EXPECT_EQ(m->state, phase(st::afterSchool));
  EXPECT_EQ(m->timeSchedule, 11);
  EXPECT_EQ(m->datetime, 68400);
  EXPECT_EQ(atBeach->state, phase(st::busStop2));
  // The bus stop is only a stage on the way: nextState keeps the phase that the others, such as
  // number 16, enter directly.
  EXPECT_EQ(atBeach->nextState, phase(st::afterSchool));
  // Back in uniform, and off to the stop by the beach at once.
  EXPECT_TRUE(atBeach->isUniform(atBeach->no));
  EXPECT_EQ(balloon(*atBeach), "I'll go to\nbus stop.");
  EXPECT_EQ(fleeing->state, phase(st::escape));
  EXPECT_EQ(run.character(16)->state, phase(st::afterSchool));

  // Before 20:00 the night check waits; from then idle characters go home.
  Character* idle = run.character(17);
  Character* swimming = run.character(18);
  Character* atCafe = run.character(19);
  // 70000 is 19:26:40 and 72000 is exactly 20:00, so the limit itself already counts as late.
  for (float clock : {70000.0f, 72000.0f}) {
    m->datetime = clock;
    // The states are set anew in each pass, so that both times are judged from the same start.
    idle->state = phase(st::freetime);
    swimming->state = phase(st::sea);
    atCafe->state = phase(st::cafe);
    m->checkAfterSchool();
    const int expected = clock >= 72000 ? phase(st::afterSchool) : phase(st::freetime);
    EXPECT_EQ(idle->state, expected) << clock;
    EXPECT_EQ(swimming->state, clock >= 72000 ? phase(st::afterSchool) : phase(st::sea)) << clock;
    // The café is left alone at both times, unlike the beach, which is cleared at 20:00.
    EXPECT_EQ(atCafe->state, phase(st::cafe)) << clock;
  }
}

TEST_F(DayPhases, TheMorningBringsBackTheGoneAndTheDeadStaff) {
  Character* teacher = run.character(49);
  teacher->isDead = true;
  teacher->hp = 0;
  Character* student = run.character(21);
  student->isDead = true;
  Character* gone = run.character(22);
  gone->isExit = true;
  auto* goneBody = game::componentAt<eng::Renderer>(gone->skinRender);
  ASSERT_NE(goneBody, nullptr);
  // Hides the body as well, so that the check further down shows the morning making it visible
  // again and not just clearing isExit.
  goneBody->enabled = false;
  Character* poor = run.character(23);
  poor->money = 100;
  poor->hp = 1;

  // The set-up has already run a morning, so the phase is put back before the next one is called.
  m->state = phase(st::afterSchool);
  m->GotoSchool();
  EXPECT_EQ(m->state, phase(st::gotoSchool));
  EXPECT_EQ(m->datetime, 25200);
  EXPECT_EQ(m->timeSchedule, 0);
  EXPECT_FALSE(teacher->isDead);
  EXPECT_EQ(teacher->hp, teacher->hpMax);
  EXPECT_EQ(teacher->state, phase(st::gotoGate));
  const eng::Vector3 at = teacher->transform().position();
  // Either of the two points will do, so the nearer one is measured.
  const float toSpawn = std::min(eng::Vector3::distance(at, m->Spawn->transform().position()),
                                 eng::Vector3::distance(at, m->Spawn2->transform().position()));
  EXPECT_LT(toSpawn, 0.5f) << "at one of the two staff spawn points, on the walkable mesh";
  EXPECT_TRUE(student->isDead) << "dead students stay dead";
  EXPECT_FALSE(gone->isExit);
  EXPECT_TRUE(goneBody->enabled);
  EXPECT_EQ(gone->state, phase(st::gotoGate));
  EXPECT_EQ(poor->money, 1500);
  EXPECT_EQ(poor->hp, poor->hpMax);
  EXPECT_EQ(run.character(rosterOfKind(CharacterType::hairdresser))->state, phase(st::barber));
  EXPECT_EQ(run.character(rosterOfKind(CharacterType::shrineMaiden))->state, phase(st::reimu));
  // Unlike the kinds above, this one may be missing from the cast, and the check is then skipped.
  const int badBoy = rosterOfKind(CharacterType::badBoy);
  if (badBoy >= 0) {
    EXPECT_EQ(run.character(badBoy)->state, phase(st::bad));
  }
}

TEST_F(DayPhases, TheNextDayButton) {
  // Early afternoon in the middle of a lesson, so day, clock, step and phase all have to change
  // for the checks to pass.
  m->datetime = 50000;
  m->timeSchedule = 7;
  m->state = phase(st::gotoClassRoom);
  const int day = m->day;
  Character* gone = run.character(30);
  gone->isExit = true;
  m->NextDay();
  EXPECT_EQ(m->day, day + 1);
  EXPECT_EQ(m->state, phase(st::gotoSchool));
  EXPECT_EQ(m->datetime, 25200);
  EXPECT_EQ(m->timeSchedule, 0);
  EXPECT_FALSE(gone->isExit);
  EXPECT_EQ(gone->state, phase(st::gotoGate));
  Character* player = run.character(m->playerNo);
  // The player's starting place depends on the play count: SpawnP up to the first game, home from
  // the second on.
  eng::SceneObject* start = run.find(m->env1.playCount <= 1 ? "/WayPoint/SpawnP" : "/WayPoint/home");
  ASSERT_NE(start, nullptr);
  EXPECT_LT(eng::Vector3::distance(player->transform().position(), start->transform().position()), 0.01f);
  // The ladder's morning step then finds the morning already set.
  run.runFrames(2);
  EXPECT_EQ(m->timeSchedule, 1);
  // The one entry is the set-up's own morning. A second would mean that the ladder had handed out
  // the morning again after the button did.
  EXPECT_EQ(run.log.count("main Goto School"), 1);
}

}  // namespace
