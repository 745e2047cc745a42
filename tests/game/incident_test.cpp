// Incidents on open ground with a small cast: the witness who saw the player
// kill flees and reports, the teacher pursues and arrests, the arrest screen
// and its reload; the incident fields' keepers; and the two game-over screens.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/host/host.h"
#include "engine/physics/character_controller.h"
#include "engine/render/renderer.h"
#include "engine/scene/object.h"
#include "engine/ui/text.h"
#include "game/combat/police_bullet.h"
#include "game/player/joypad.h"
#include "game/canvas_session.h"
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

constexpr int kA = 0;
constexpr int kB = 1;
constexpr int kPlayer = 2;
constexpr int kT = 3;
constexpr int kState = static_cast<int>(Character::st::freetime);
constexpr int kEscape = static_cast<int>(Character::st::escape);
constexpr int kCapture = static_cast<int>(Character::st::gotoCapture);
constexpr int kCall = static_cast<int>(Character::st::Call);

const eng::Vector3 kAt = walkers::kField;

std::string hud(const Character& player) { return player.gameMessage ? game_test::uiText(player.gameMessage) : ""; }
std::string actionText1(const Character& player) {
  return player.ActionText1 ? game_test::uiText(player.ActionText1) : "";
}

// The player stands at the field's spot; the others are placed around it.
struct SmallCast {
  GameRun run;
  Character* player = nullptr;

  SmallCast() {
    Main::ZombieSpawn = 0;
    player = walkers::place(run, kPlayer, kAt);
    Main::English = true;
    if (player) walkers::cameraNear(*player);
  }
  Character* add(int no, eng::Vector3 offset, int type = 0, int sex = 0) {
    return walkers::place(run, no, kAt + offset, type, sex);
  }
  // Runs until `done` or `seconds`, remembering every line said meanwhile.
  bool runUntil(const std::function<bool()>& done, double seconds) {
    return run.runUntil(
        [&] {
          std::vector<Character*> who;
          for (int no : {kA, kB, kPlayer, kT, 4})
            if (Character* c = run.character(no)) who.push_back(c);
          lines.sample(who);
          return done();
        },
        seconds);
  }
  school_class::BalloonLog lines;
};

// A click on the play screen's A pad, as the pad reports it for this frame.
void pressA(SmallCast& cast) {
  Main* main = cast.run.main();
  auto* pad = main && main->_joypadA ? main->_joypadA->getComponent<game::Joypad>() : nullptr;
  ASSERT_TRUE(pad);
  pad->onClicked = true;
  ASSERT_TRUE(main->buttonA());
}

// The player's attack on `victim`, as the attack inputs will make it. A placed
// body has no hp yet (it would count as already down) and its start-up hit
// guard still runs: both are set as for a living target first.
void playerKills(Character& player, Character& victim) {
  victim.hp = victim.hpMax = 100;
  victim.timer3 = 0;
  player.timer4 = 1.5f;
  player.setNowMurder();
  victim.getDamage2(kPlayer, "Spine", victim.transform().position(), player.transform().forward(), 10, 1000);
}

TEST(Incident, ArrestAfterReport) {
  SmallCast cast;
  ASSERT_TRUE(cast.player);
  Character* a = cast.add(kA, {1, 0, 0});
  Character* b = cast.add(kB, {0, 0, -10});
  Character* t = cast.add(kT, {2, 0, -8}, 1, 1);
  ASSERT_TRUE(a && b && t);
  // The teacher has its back to the player: it learns of the act only from the witness.
  t->transform().setRotation(eng::Quaternion::lookRotation({0, 0, -1}));
  cast.player->transform().setPosition(kAt);

  playerKills(*cast.player, *a);
  ASSERT_TRUE(a->isDead);
  EXPECT_TRUE(cast.player->nowMurder);
  // The witness sees it within its next reaction frames and runs for a teacher.
  ASSERT_TRUE(cast.runUntil([&] { return b->state == kEscape; }, 0.2));
  EXPECT_EQ(b->murderNo, kPlayer);
  EXPECT_EQ(b->deadNo, kA);
  EXPECT_TRUE(cast.lines.said(kB, "Oh god!\nI'm gonna go\ntell the teachers") ||
              balloonText(*b) == "Oh god!\nI'm gonna go\ntell the teachers");
  EXPECT_EQ(hud(*cast.player), "It was seen by " + b->getName(kB) + "(#2)");

  // The flight ends at the teacher: the report, then the two lines 4 s apart.
  ASSERT_TRUE(cast.runUntil([&] { return t->state == kCapture; }, 6));
  EXPECT_EQ(t->reportNo, kB);
  EXPECT_EQ(t->murderNo, kPlayer);
  EXPECT_EQ(t->captureReason, 0);
  EXPECT_EQ(hud(*cast.player), t->getName(kT) + " got a report from " + b->getName(kB) + "(#2)");
  const std::string alarm = t->getFname(kT) + "Teacher! It is serious!";
  ASSERT_TRUE(cast.runUntil([&] { return balloonText(*b) == alarm; }, 1));
  const double alarmAt = cast.run.engine().time().time;
  const std::string named = b->getName(kPlayer) + " killed.";
  ASSERT_TRUE(cast.runUntil([&] { return balloonText(*b) == named; }, 6));
  EXPECT_NEAR(cast.run.engine().time().time - alarmAt, 4.0, 0.1);

  // The teacher calls out, stands 3 s, then runs: 3 m/s beyond 5 m.
  EXPECT_TRUE(cast.lines.said(kT, "Stop right there." + t->getLname(kPlayer)));
  ASSERT_TRUE(cast.runUntil([&] { return Main::isGameOver; }, 12));
  EXPECT_TRUE(cast.lines.said(kT, "I got you!"));
  EXPECT_FALSE(cast.lines.said(kT, "I got you too!"));
  EXPECT_LT(t->getDistance(kPlayer), 0.75f);
  EXPECT_EQ(cast.player->captureReason, 0);
  EXPECT_TRUE(cast.player->isCrouch);
  EXPECT_EQ(balloonText(*cast.player), "I'm sorry");
  cast.run.runFrames(2);
  EXPECT_EQ(actionText1(*cast.player), "GAME OVER\nYou were Arrested\n(A)Try Again");
  EXPECT_EQ(t->state, kCapture);

  // Button A loads the school again: the title menu, no game over.
  pressA(cast);
  cast.player->GameOver();
  cast.run.runFrames(3);
  EXPECT_FALSE(Main::isGameOver);
  EXPECT_TRUE(Main::isTopMenu);
  eng::SceneObject* menu = cast.run.find("/Canvas/TopMenu");
  ASSERT_TRUE(menu);
  EXPECT_TRUE(menu->activeInHierarchy());
}

// A fleeing witness meets a student first: it tells it to flee, and its own
// flight ends at the next pass.
TEST(Incident, AFleeingWitnessTellsAStudentToEscape) {
  SmallCast cast;
  ASSERT_TRUE(cast.player);
  Character* b = cast.add(kB, {0, 0, 10});
  Character* c = cast.add(kA, {1, 0, 7.5f});
  ASSERT_TRUE(b && c);
  b->state = kEscape;
  b->murderNo = kPlayer;
  b->newGoal();
  ASSERT_TRUE(cast.runUntil([&] { return c->state == kEscape; }, 6));
  EXPECT_EQ(c->murderNo, kPlayer);
  EXPECT_EQ(balloonText(*b), "Escape from " + b->getName(kPlayer));
  EXPECT_EQ(hud(*cast.player), b->getName(kB) + " told " + b->getName(kA) + " to escape.");
  ASSERT_TRUE(cast.runUntil([&] { return b->state == kState; }, 1));
  EXPECT_EQ(b->murderNo, kPlayer);  // the incident stays in the fields
}

// A witness who knows only a body reports it to the teacher; the teacher goes
// there and buries it, or, being the nurse, heals it.
TEST(Incident, ABodysWitnessReportsAndTheTeacherBuriesOrTheNurseHeals) {
  for (const bool nurse : {false, true}) {
    SCOPED_TRACE(nurse ? "nurse" : "teacher");
    SmallCast cast;
    ASSERT_TRUE(cast.player);
    Character* body = cast.add(kA, {0, 0, 4});
    Character* d = cast.add(kB, {0, 0, 8});
    Character* t = cast.add(kT, {1, 0, 6}, nurse ? 4 : 1, 0);
    ASSERT_TRUE(body && d && t);
    if (nurse) Main::nurseNo = kT;
    body->noBloodkill(body->transform().forward(), 10, 0);
    ASSERT_TRUE(body->isDead);
    d->state = kEscape;
    d->murderNo = -1;
    d->deadNo = kA;
    d->newGoal();

    ASSERT_TRUE(cast.runUntil([&] { return t->state == static_cast<int>(Character::st::gotoAccident); }, 6));
    EXPECT_EQ(t->deadNo, kA);
    EXPECT_EQ(t->reportNo, kB);
    ASSERT_TRUE(cast.runUntil([&] { return balloonText(*d) == body->getName(kA) + " was killed"; }, 4));
    EXPECT_TRUE(cast.lines.said(kB, t->getFname(kT) + "Teacher! It's serious!"));

    ASSERT_TRUE(cast.runUntil([&] { return body->targetedTeacher == kT; }, 15));
    EXPECT_EQ(balloonText(*t), "Oh My Gosh\n" + body->getName(kA) + " is Dead!\n");
    EXPECT_TRUE(school_class::animBool(*t, "Crouch"));
    ASSERT_TRUE(cast.runUntil([&] { return t->state == kState; }, 15));
    EXPECT_EQ(t->deadNo, -1);
    EXPECT_EQ(t->murderNo, -1);
    if (nurse) {
      EXPECT_TRUE(cast.lines.said(kT, "I heal " + body->getName(kA)));
      EXPECT_FALSE(body->isExit);
    } else {
      EXPECT_TRUE(cast.lines.said(kT, "I buried the body."));
      EXPECT_TRUE(body->isExit);
      EXPECT_EQ(body->targetedTeacher, -1);
      auto* skin = body->skinRender ? body->skinRender->getComponent<eng::Renderer>() : nullptr;
      ASSERT_TRUE(skin);
      EXPECT_FALSE(skin->enabled);
    }
  }
}

// The keepers of the incident fields, on a cast standing still.
TEST(Incident, ReportsAndTheFieldKeepers) {
  SmallCast cast;
  ASSERT_TRUE(cast.player);
  Character* a = cast.add(kA, {3, 0, 0});
  Character* b = cast.add(kB, {-3, 0, 0});
  Character* t = cast.add(kT, {0, 0, 3}, 1, 1);
  Character* g = cast.add(4, {0, 0, -3}, 45, 1);
  ASSERT_TRUE(a && b && t && g);

  // A student takes no report; a teacher with a culprit takes it once.
  const int studentState = a->state;
  a->report(kPlayer, -1, kB);
  EXPECT_EQ(a->state, studentState);
  EXPECT_EQ(a->murderNo, -1);
  t->report(kPlayer, -1, kB);
  EXPECT_EQ(t->state, kCapture);
  EXPECT_EQ(t->reportNo, kB);
  cast.player->showMessage("");
  t->report(kA, -1, kB);  // already pursuing: nothing, not even the HUD line
  EXPECT_EQ(t->murderNo, kPlayer);
  EXPECT_EQ(hud(*cast.player), "");
  // Out-of-range numbers count as none.
  g->report(999, -5, 1234);
  EXPECT_EQ(g->murderNo, -1);
  EXPECT_NE(g->state, kCapture);
  // A guard takes a body's report only for a guard's body.
  a->isDead = true;
  g->report(-1, kA, kB);
  EXPECT_EQ(g->deadNo, -1);
  a->isDead = false;

  // updateMurderNo: a dead culprit is forgotten by the living only.
  b->murderNo = kA;
  g->murderNo = 999;
  a->isDead = true;
  t->updateMurderNo();
  EXPECT_EQ(b->murderNo, -1);
  EXPECT_EQ(g->murderNo, -1);
  EXPECT_EQ(t->murderNo, kPlayer);
  a->isDead = false;

  // A pursuit whose culprit dies ends at the pursuer's next check.
  g->state = kCapture;
  g->murderNo = kA;
  g->newGoal();
  cast.run.runFrames(2);
  a->isDead = true;
  t->updateMurderNo();
  EXPECT_EQ(g->murderNo, -1);
  ASSERT_TRUE(cast.runUntil([&] { return g->state == kState; }, 4));
  a->isDead = false;

  // clearMurderNo releases every pursuer and fleeing witness, whoever the culprit.
  b->state = kEscape;
  b->murderNo = kA;
  g->state = kCapture;
  g->murderNo = kA;
  a->nowMurder = a->nowSwing = true;
  t->clearMurderNo(kPlayer);
  for (Character* c : {b, g, t}) {
    EXPECT_EQ(c->state, kState) << c->no;
    EXPECT_EQ(c->murderNo, -1) << c->no;
  }
  EXPECT_TRUE(a->nowMurder);
  t->clearMurderNo(kA);
  EXPECT_FALSE(a->nowMurder || a->nowSwing);
  cast.run.runFrames(1);
  EXPECT_EQ(g->state, kState);
}

// A guard's pursuit: the first shot no earlier than 4 s, a bullet that knows
// its shooter and flies at the player.
TEST(Incident, GuardShootsAfterItsCooldown) {
  SmallCast cast;
  ASSERT_TRUE(cast.player);
  constexpr int kGuard = 4;
  // Bound as a teacher's body (the guards' own body is not placed here), then a guard.
  Character* g = cast.add(kGuard, {0, 0, -12}, 1, 1);
  ASSERT_TRUE(g && g->playerHead);
  g->type = static_cast<int>(game::CharacterType::guard);
  // Sight between the two is judged along the player's facing: it faces the guard.
  cast.player->transform().setRotation(eng::Quaternion::lookRotation({0, 0, -1}));
  cast.run.main()->setSakuraAttack();
  EXPECT_EQ(g->state, kCapture);
  EXPECT_EQ(g->murderNo, kPlayer);
  EXPECT_EQ(balloonText(*g), "We attack the target");
  const double start = cast.run.engine().time().time;
  eng::SceneObject* shot = nullptr;
  const bool fired = cast.runUntil([&] { return (shot = cast.run.scene().find("PoliceBullet")) != nullptr; }, 8);
  ASSERT_TRUE(fired);
  EXPECT_GE(cast.run.engine().time().time - start, 4.0);
  auto* bullet = shot->getComponent<game::PoliceBullet>();
  ASSERT_TRUE(bullet);
  EXPECT_EQ(bullet->owner, kGuard);
  const eng::Vector3 toPlayer = cast.player->transform().position() - shot->transform().position();
  EXPECT_GT(eng::Vector3::dot(bullet->fw, toPlayer.normalized()), 0.9f);
  EXPECT_NEAR(bullet->fw.magnitude(), 1.0f, 1e-3f);
}

// The arrest screen in Chinese by reason, "ShowLose" once; none in English.
TEST(GameOver, ArrestScreenByReasonAndTheHostCall) {
  SmallCast cast;
  ASSERT_TRUE(cast.player);
  eng::RecordingHost host;
  eng::setHost(&host);
  Main::English = false;
  Main::isGameOver = true;
  struct Case {
    int reason;
    const char* text;
  };
  for (const Case& c : {Case{0, "违反"}, Case{2, "侵入厕所"}, Case{6, "不明"}, Case{-1, "不明"}}) {
    cast.player->captureReason = c.reason;
    cast.run.runFrames(2);
    EXPECT_EQ(actionText1(*cast.player), std::string("游戏结束\n你被抓住了(") + c.text + ")\n(A)开始") << c.reason;
  }
  EXPECT_EQ(host.count("ShowLose"), 1);
  Main::English = true;
  cast.player->isDie = false;
  cast.run.runFrames(2);
  EXPECT_EQ(actionText1(*cast.player), "GAME OVER\nYou were Arrested\n(A)Try Again");
  EXPECT_EQ(host.count("ShowLose"), 1);
  eng::setHost(nullptr);
}

// The moment of the arrest: onlookers in sight come over, pursuers stay; a
// player caught in the air drops; under "SitDown" there is no kneeling pose.
TEST(GameOver, OnlookersAndTheCaughtPlayer) {
  SmallCast cast;
  ASSERT_TRUE(cast.player);
  Character* student = cast.add(kA, {0, 0, -5});
  Character* pursuer = cast.add(kB, {2, 0, -5});
  Character* away = cast.add(kT, {0, 0, 5}, 1, 1);  // facing away from the player
  ASSERT_TRUE(student && pursuer && away);
  pursuer->state = kCapture;
  cast.run.runFrames(1);

  auto* controller = cast.player->cc ? cast.player->cc->getComponent<eng::CharacterController>() : nullptr;
  cast.player->transform().setPosition(kAt + eng::Vector3(0, 4, 0));
  const float y0 = cast.player->transform().position().y;
  cast.player->isJump = true;
  Main::isGameOver = true;
  cast.player->GameOver0();
  EXPECT_EQ(student->state, kCall);
  EXPECT_EQ(student->reportNo, kPlayer);
  EXPECT_EQ(balloonText(*student), "It's terrible.");
  EXPECT_EQ(pursuer->state, kCapture);
  EXPECT_NE(away->state, kCall);
  EXPECT_TRUE(cast.player->isCrouch);
  EXPECT_TRUE(school_class::animBool(*cast.player, "APPREHENDED"));
  EXPECT_EQ(balloonText(*cast.player), "I'm sorry");
  cast.player->GameOver();
  if (controller && controller->enabled()) {
    EXPECT_FALSE(cast.player->isJump);
    EXPECT_NEAR(cast.player->transform().position().y, y0 - 2, 0.05f);
  }
}

// A dead player: the death screen, every pursuit released, A reloads.
TEST(GameOver, DeadScreenReleasesPursuersAndReloads) {
  SmallCast cast;
  ASSERT_TRUE(cast.player);
  Character* t = cast.add(kT, {0, 0, -6}, 1, 1);
  ASSERT_TRUE(t);
  t->report(kPlayer, -1, kA);
  ASSERT_EQ(t->state, kCapture);
  cast.player->noBloodkill(cast.player->transform().forward(), 10, 0);
  Main::isGameOver = true;
  cast.player->GameOver0();
  cast.run.runFrames(2);
  EXPECT_EQ(actionText1(*cast.player), "Game over\nYou died\n(A)Try Again");
  EXPECT_NE(t->state, kCapture);
  EXPECT_EQ(t->murderNo, -1);
  pressA(cast);
  cast.player->GameOver2();
  cast.run.runFrames(3);
  EXPECT_FALSE(Main::isGameOver);
  EXPECT_TRUE(Main::isTopMenu);
}

}  // namespace
