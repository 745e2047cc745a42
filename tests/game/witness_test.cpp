// Who notices the player's violence and what each does about it; girls who
// find a boy in the girls' toilet or dressing area.
#include <gtest/gtest.h>

#include <string>

#include "game/character/character.h"
#include "game/manager/main.h"
#include "game/reaction_scene.h"

namespace {

using game::Character;
using game::Main;
using st = Character::st;
using reaction_scene::Field;

constexpr int kStudent = 0, kTeacher = 1, kGuard = 45, kMaid = 47, kBadBoy = 48;

struct WitnessCase {
  const char* what;
  int type;
  int club;
  int knownCulprit;  // the witness's murderNo before
  bool murder, swing, zombieMode;
  float playerSpeedOnVehicle;  // 0: on foot
  float metres;                // the player straight ahead
  // Expected
  const char* balloon;  // "" nothing said
  st state;
  int reason;  // captureReason, -1 none
  bool hud;
  float opinion;  // the witness's opinion of the player after
  bool frameEnds;
};

// Roster 10 is the witness, 11 a body lying beside it.
const WitnessCase kCases[] = {
    {"student sees a murder at 14 m", kStudent, 0, -1, true, false, false, 0, 14,
     "Oh god!\nI'm gonna go\ntell the teachers", st::escape, -1, true, 0, true},
    {"student, murder at 16 m", kStudent, 0, -1, true, false, false, 0, 16, "", st::freetime, -1, false, 0, false},
    {"student, murder in zombie mode", kStudent, 0, -1, true, false, true, 0, 14, "", st::freetime, -1, false, 0,
     false},
    {"student sees the known culprit", kStudent, 0, 2, false, false, false, 0, 10,
     "Oh god!\nI'm gonna go\ntell the teachers", st::escape, -1, true, 0, true},
    {"teacher sees a murder", kTeacher, 0, -1, true, false, false, 0, 14, "What are you up to?", st::gotoCapture, 0,
     true, 0, false},
    {"teacher sees a swing at 11 m", kTeacher, 0, -1, false, true, false, 0, 11, "Watch out!", st::gotoCapture, 3,
     true, -10, false},
    {"teacher, swing at 12 m", kTeacher, 0, -1, false, true, false, 0, 12, "", st::freetime, -1, false, 0, false},
    {"teacher who knows a culprit elsewhere, swing", kTeacher, 0, 12, false, true, false, 0, 11, "", st::freetime, -1,
     false, 0, false},
    {"teacher, swing in zombie mode", kTeacher, 0, -1, false, true, true, 0, 11, "", st::freetime, -1, false, 0, false},
    {"club 110 student acts as staff", kStudent, 110, -1, false, true, false, 0, 11, "Watch out!", st::gotoCapture, 3,
     true, -10, false},
    {"student sees a swing", kStudent, 0, -1, false, true, false, 0, 11, "Be careful!", st::escape2, -1, false, 0,
     true},
    {"maid sees a swing", kMaid, 0, -1, false, true, false, 0, 11, "Be careful!", st::escape2, -1, false, 0, true},
    {"maid sees a murder", kMaid, 0, -1, true, false, false, 0, 11, "Oh god!", st::escape2, -1, false, 0, true},
    {"bad boy, swing at 4.9 m", kBadBoy, 0, -1, false, true, false, 0, 4.9f, "Watch out!", st::gotoCapture, 3, true, 0,
     false},
    {"bad boy, swing at 5 m", kBadBoy, 0, -1, false, true, false, 0, 5, "", st::freetime, -1, false, 0, false},
    {"vehicle at 1.6 passes at 1.2 m", kGuard, 0, -1, false, false, true, 1.6f, 1.2f, "Be careful!", st::escape2, -1,
     false, -10, true},
    {"vehicle at 1.5 passes at 1.2 m", kGuard, 0, -1, false, false, false, 1.5f, 1.2f, "", st::freetime, -1, false, 0,
     false},
};

TEST(Witness, WhoReactsToThePlayersViolenceAndHow) {
  Field f(2);
  ASSERT_TRUE(f.ready());
  // The rows' kill count would complete the first killing mission in the slow
  // tick of whoever else is about, at no set frame, and its line would take
  // the HUD: it counts as done already.
  f.m->mis1.locked[12] = 2;
  Character& w = f.at(0);
  Character& body = f.at(1);
  for (const WitnessCase& c : kCases) {
    SCOPED_TRACE(c.what);
    f.clear();
    f.put(0, {0, 0, 0}, c.type, 0);
    w.clubNo = c.club;
    f.put(1, {1.2f, 0, 3});
    body.isDead = true;
    f.putPlayer({0, 0, c.metres});
    Main::humanKillerCount = 3;
    f.m->isZombie = false;
    f.settle();
    // After the frame: the player's housekeeping sets zombie mode by the zombies near.
    f.m->isZombie = c.zombieMode;
    w.murderNo = c.knownCulprit;
    f.player->nowMurder = c.murder;
    f.player->nowSwing = c.swing;
    f.player->isMobile = c.playerSpeedOnVehicle > 0;
    f.player->speed = c.playerSpeedOnVehicle;

    EXPECT_EQ(w.witnessReactions(), c.frameEnds);
    // A pursuer's chase starts in the same call and its call-out replaces
    // the reaction's line.
    const std::string said = c.state == st::gotoCapture ? "Stop right there." + w.getLname(2) : c.balloon;
    EXPECT_EQ(Field::balloon(w), said);
    EXPECT_EQ(w.state, static_cast<int>(c.state));
    EXPECT_EQ(w.captureReason, c.reason);
    EXPECT_EQ(f.hud(), c.hud ? Field::seenBy(w) : "");
    EXPECT_EQ(w.reputation[2], c.opinion);
    const bool violenceSeen = c.state == st::escape || (c.state == st::gotoCapture && c.reason == 0) ||
                              (c.type == kMaid && c.murder);
    EXPECT_EQ(Main::humanKillerCount, violenceSeen ? 0 : 3);
    if (c.state == st::escape || c.state == st::gotoCapture) {
      EXPECT_EQ(w.murderNo, 2);
    }
    if (c.state == st::gotoCapture) {
      EXPECT_EQ(w.goalNo, 2);
      EXPECT_EQ(w.goal.get(), &f.player->gameObject());
    }
    // Only the murder seen points the student to the body beside it.
    if (c.state == st::escape) {
      EXPECT_EQ(w.deadNo, c.murder ? 11 : -1);
    }
  }
  f.m->isZombie = false;
  f.player->isMobile = false;

  // Through the character's own frame: a student 14 m before the attack.
  f.clear();
  f.put(0, {0, 0, 0});
  f.putPlayer({0, 0, 14});
  walkers::cameraNear(w);
  f.settle();
  f.player->nowMurder = true;
  f.player->timer4 = 5;
  f.run.runFrames(2);
  EXPECT_EQ(w.state, static_cast<int>(st::escape));
  EXPECT_EQ(Field::balloon(w), "Oh god!\nI'm gonna go\ntell the teachers");
}

struct IntrusionCase {
  const char* what;
  int type, sex, state;
  bool girlsToilet, dressingArea, boysToilet;
  int playerSex;
  const char* balloon;
  st after;
  int reason;
};

const IntrusionCase kIntrusions[] = {
    {"teacher in the girls' toilet", kTeacher, 0, 0, true, false, false, 1, "Get out!", st::gotoCapture, 2},
    {"teacher in the dressing area", kTeacher, 0, 0, false, true, false, 1, "Get out!", st::gotoCapture, 5},
    {"student in the girls' toilet", kStudent, 0, 0, true, false, false, 1, "Get out!", st::escape2, -1},
    {"girl following the player", kStudent, 0, 20, true, false, false, 1, "I feel ashamed.", st::escape2, -1},
    {"girl fleeing already", kStudent, 0, 2, true, false, false, 1, "", st::escape2, -1},
    {"a girl player in the girls' toilet", kTeacher, 0, 0, true, false, false, 0, "", st::freetime, -1},
    {"boy in the boys' toilet", kTeacher, 1, 0, false, false, true, 0, "", st::freetime, -1},
};

TEST(Witness, GirlsWhoFindABoyInTheirToiletOrDressingArea) {
  Field f(1);
  ASSERT_TRUE(f.ready());
  Character& g = f.at(0);
  for (const IntrusionCase& c : kIntrusions) {
    SCOPED_TRACE(c.what);
    f.put(0, {0, 0, 0}, c.type, c.sex);
    g.state = c.state;
    g.inWomensToilet = c.girlsToilet;
    g.inDressingArea = c.dressingArea;
    g.inMensToilet = c.boysToilet;
    f.putPlayer({0, 0, 3});
    f.player->sex = c.playerSex;
    f.player->inWomensToilet = c.girlsToilet;
    f.player->inDressingArea = c.dressingArea;
    f.player->inMensToilet = c.boysToilet;
    f.settle();
    g.timerFast2 = -1;
    g.intrusionCheck();
    EXPECT_EQ(g.timerFast2, 1);
    // A teacher's chase starts at once and its call-out replaces "Get out!".
    const std::string said = c.after == st::gotoCapture ? "Stop right there." + g.getLname(2) : c.balloon;
    EXPECT_EQ(Field::balloon(g), said);
    EXPECT_EQ(g.state, static_cast<int>(c.after));
    EXPECT_EQ(g.captureReason, c.reason);
    if (c.after == st::gotoCapture) {
      EXPECT_EQ(g.murderNo, 2);
      EXPECT_EQ(g.reportNo, 2);
      EXPECT_EQ(g.goalNo, 2);
      EXPECT_EQ(g.deadNo, -1);
    }
  }
  // Out of sight (6 m) nobody is caught.
  f.put(0, {0, 0, 0}, kTeacher, 0);
  g.inWomensToilet = true;
  f.putPlayer({0, 0, 6});
  f.player->sex = 1;
  f.player->inWomensToilet = true;
  f.settle();
  g.intrusionCheck();
  EXPECT_EQ(g.state, 0);
  f.player->inWomensToilet = f.player->inDressingArea = f.player->inMensToilet = false;
}

}  // namespace
