// Hits on people and zombies: part factors, the hit guard, reactions by kind,
// the guards' call, money, zombie heads, kill counters and missions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/scene/object.h"
#include "game/canvas_session.h"
#include "game/character/character.h"
#include "game/combat_scene.h"
#include "game/game_fixture.h"
#include "game/manager/main.h"

namespace {

using game::Character;
using game::Main;
using game_test::GameRun;

// Strikes people and zombies through the damage calls and reads back health, reactions, speech,
// money and counters. Each test starts a combat scene and places its victims along a line. The
// player's blows go through one helper that marks the attack before the hit lands. Health loss
// from such a blow is damage times 1.3 times the factor of the part. Victims are guarded for a
// moment after a hit, so a second hit on the same one counts only once enough time has run. Kill
// counters carry on through a test, so later expected values include earlier kills.
const eng::Vector3 kForward{0, 0, 1};

// The player's attack as its inputs will make it: a cooldown, the visible
// attack, then the hit on the victim.
void playerHits(Character& player, Character& victim, const std::string& part, float damage) {
  player.timer4 = 1.5f;
  player.setNowMurder();
  // The 2 is the attacker's number, which victims who know their attacker keep in murderNo.
  victim.getDamage2(2, part, victim.transform().position(), kForward, 10, damage);
}

TEST(Damage, PartsHpAndTheHitGuard) {
  GameRun run;
  combat_scene::Scene s = combat_scene::start(run);
  ASSERT_TRUE(s.player);
  struct Row {
    const char* what;
    const char* part;
    float hp;
    float damage;
    bool dies;
    float hpLeft;
  };
  // The second row writes its health as the product 20 * 1.3f, so that it equals the damage
  // exactly. A comparison that needed more damage than health would leave this victim alive.
  const std::vector<Row> rows = {
      {"neck doubles: 20 x 1.3 x 2 = 52 >= 40", "Neck", 40, 20, true, 0},
      {"damage equal to hp kills", "LeftArm", 20 * 1.3f, 20, true, 0},
      {"trunk: 20 x 1.3 x 1.5 = 39 < 40", "Spine", 40, 20, false, 1},
      {"a limb: 10 x 1.3", "RightLeg", 40, 10, false, 27},
  };
  std::vector<Character*> victims;
  for (std::size_t i = 0; i < rows.size(); ++i)
    victims.push_back(combat_scene::person(run, 10 + static_cast<int>(i), 2.0f * static_cast<float>(i), 0, 0,
                                           rows[i].hp));
  const int bloodBefore = run.log.count("blood effect");
  for (std::size_t i = 0; i < rows.size(); ++i) {
    ASSERT_TRUE(victims[i]) << rows[i].what;
    playerHits(*s.player, *victims[i], rows[i].part, rows[i].damage);
    EXPECT_EQ(victims[i]->isDead, rows[i].dies) << rows[i].what;
    EXPECT_NEAR(victims[i]->hp, rows[i].hpLeft, 1e-3f) << rows[i].what;
    // The guard time is set by every hit, deadly or not.
    EXPECT_NEAR(victims[i]->timer3, 0.4f, 1e-6f) << rows[i].what;
  }
  EXPECT_EQ(run.log.count("blood effect"), bloodBefore + static_cast<int>(rows.size()));
  EXPECT_TRUE(s.player->nowMurder);

  // 0.3 s later a second hit on a survivor leaves no trace at all.
  run.runSeconds(0.3);
  // This is the trunk row's victim, left with 1 hp. At 0.3 s about 0.1 s of the guard remains;
  // without it, another 39 points would kill.
  Character& survivor = *victims[2];
  const float hp = survivor.hp;
  const float emotion = survivor.emotion;
  const int state = survivor.state;
  const int blood = run.log.count("blood effect");
  // Close to the camera and with the timer at 0, a hit that counts would start a damage text, so
  // its absence means something.
  survivor.distCamera = 1;
  survivor.pointTimer = 0;
  playerHits(*s.player, survivor, "Spine", 20);
  // Compared exactly and not within a tolerance, since a guarded hit may not change anything.
  EXPECT_EQ(survivor.hp, hp);
  EXPECT_EQ(survivor.emotion, emotion);
  EXPECT_EQ(survivor.state, state);
  EXPECT_LE(survivor.pointTimer, 0);
  EXPECT_EQ(run.log.count("blood effect"), blood);
}

TEST(Damage, AZeroKickAndTheReactionsByKind) {
  GameRun run;
  combat_scene::Scene s = combat_scene::start(run);
  ASSERT_TRUE(s.player);
  struct Row {
    const char* what;
    int type;
    int sex;
    int club;
    int state;
    int murderNo;
    bool callsOut;  // a pursuit starts at once and its call-out replaces "Ouch!"
  };
  // State 1 is flight from a known attacker, 4 is going after him, and 2 is the maid's run, which
  // leaves murderNo at -1. Club 100 turns a girl's flight into a pursuit.
  const std::vector<Row> rows = {
      {"a girl flees from the attacker", 0, 0, 0, 1, 2, false},
      {"a boy fights back", 0, 1, 0, 4, 2, true},
      {"a teacher pursues", 1, 0, 0, 4, 2, true},
      {"a karate girl (club 100) fights back", 0, 0, 100, 4, 2, true},
      {"the maid runs", 47, 0, 0, 2, -1, false},
      {"the shrine maiden flees from the attacker", 49, 0, 0, 1, 2, false},
  };
  std::vector<Character*> victims;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    Character* c = combat_scene::person(run, 10 + static_cast<int>(i), 2.0f * static_cast<float>(i), rows[i].type,
                                        rows[i].sex);
    ASSERT_TRUE(c) << rows[i].what;
    c->clubNo = rows[i].club;
    victims.push_back(c);
  }
  Main::BloodOk = false;  // no blood sound: what plays is the scream
  for (std::size_t i = 0; i < rows.size(); ++i) {
    Character& c = *victims[i];
    auto* voice = game::componentAt<eng::AudioSource>(c.audioSource);
    ASSERT_TRUE(voice && !voice->isPlaying()) << rows[i].what;
    // Known starting values, so the effects can be read as differences: emotion falls by 30 and
    // reputation[2] from 10 to 8.
    c.emotion = 0;
    c.pointTimer = 0;
    c.distCamera = 1;
    c.reputation[2] = 10;
    // Zero damage costs no health but still counts as a hit: scream, loss of emotion and reaction
    // all follow.
    playerHits(*s.player, c, "LeftArm", 0);
    EXPECT_EQ(c.hp, 100) << rows[i].what;
    EXPECT_TRUE(voice->isPlaying()) << rows[i].what << ": the scream";
    EXPECT_EQ(c.emotion, -30) << rows[i].what;
    EXPECT_EQ(c.reputation[2], 8) << rows[i].what;
    EXPECT_LE(c.pointTimer, 0) << rows[i].what << ": no damage text for 0";
    const std::string said = rows[i].callsOut ? "Stop right there." + c.getLname(s.player->no) : "Ouch!";
    EXPECT_EQ(combat_scene::balloon(c), said) << rows[i].what;
    EXPECT_EQ(c.state, rows[i].state) << rows[i].what;
    EXPECT_EQ(c.murderNo, rows[i].murderNo) << rows[i].what;
  }

  // A hit that shows its damage: red "-13hp" over the victim.
  Character& girl = *victims[0];
  // Outlasts the 0.4 s guard from the kick above; otherwise the next hit would be ignored.
  run.runSeconds(0.5);
  girl.distCamera = 1;
  girl.pointTimer = 0;
  playerHits(*s.player, girl, "LeftArm", 10);
  // An arm has no extra factor: 100 - 10 x 1.3 = 87.
  EXPECT_NEAR(girl.hp, 87, 1e-3f);
  EXPECT_GT(girl.pointTimer, 0);
  run.runFrames(1);
  bool shown = false;
  // Other texts may share this name, so one with the right words among them is enough.
  for (eng::SceneObject* o : combat_scene::named(run, "point"))
    if (auto* mesh = o->getComponent<eng::TextMesh>()) shown = shown || mesh->text == "-13hp";
  EXPECT_TRUE(shown);
}

TEST(Damage, AHitGuardCallsTheOtherGuards) {
  GameRun run;
  combat_scene::Scene s = combat_scene::start(run);
  ASSERT_TRUE(s.player);
  std::vector<Character*> guards;
  for (int no = 70; no < 73; ++no) guards.push_back(combat_scene::person(run, no, static_cast<float>(no - 70) * 2, 45));
  for (Character* g : guards) ASSERT_TRUE(g);

  // Without an attacker only the guard hit gives chase, after nobody: its
  // pursuit starts (the cooldown it sets on entry) and, with no culprit,
  // ends at once in free time; no call goes out.
  for (Character* g : guards) g->timer4 = 0;
  guards[2]->getDamage2(-1, "LeftArm", guards[2]->transform().position(), kForward, 10, 1);
  // The cooldown of 4 is the trace of a pursuit that began and ended within the call, since the
  // state is already back to 0.
  EXPECT_EQ(guards[2]->timer4, 4);
  EXPECT_EQ(guards[2]->state, 0);
  EXPECT_EQ(guards[2]->murderNo, -1);
  EXPECT_EQ(combat_scene::balloon(*guards[2]), "Ouch!");
  for (Character* other : {guards[0], guards[1]}) {
    EXPECT_NE(other->state, 4) << other->no;
    // A timer still at 0 shows that the others did not even enter a pursuit and leave it again.
    EXPECT_EQ(other->timer4, 0) << other->no;
  }
  // Also the starting point for the next step: the message that appears there must come from the
  // second hit.
  EXPECT_EQ(game_test::uiText(s.player->gameMessage), "");

  // A guard not hit before, so the guard time on the one struck above does not matter. That one
  // now has to answer the call like the third.
  playerHits(*s.player, *guards[0], "LeftArm", 1);
  EXPECT_EQ(guards[0]->state, 4);
  EXPECT_EQ(guards[0]->murderNo, 2);
  EXPECT_EQ(combat_scene::balloon(*guards[0]), "Send reinforcements");
  EXPECT_EQ(game_test::uiText(s.player->gameMessage), "Sakura(#70):Send reinforcements");
  for (Character* other : {guards[1], guards[2]}) {
    EXPECT_EQ(other->state, 4) << other->no;
    EXPECT_EQ(other->murderNo, 2) << other->no;
    // The caller's number is kept apart from the attacker's: 70 called, 2 is the one to chase.
    EXPECT_EQ(other->reportNo, 70) << other->no;
    EXPECT_EQ(other->captureReason, 0) << other->no;
    EXPECT_EQ(other->goalNo, 2) << other->no;
    EXPECT_EQ(combat_scene::balloon(*other), "roger") << other->no;
  }
}

TEST(Damage, KillsPayTheirShareAndCount) {
  GameRun run;
  combat_scene::Scene s = combat_scene::start(run);
  ASSERT_TRUE(s.player);
  // Emptied so that the player's share can be read straight from the balance.
  s.player->money = 0;
  Character* student = combat_scene::person(run, 10, 0);
  Character* teacher = combat_scene::person(run, 48, 2, 1);
  Character* shot = combat_scene::person(run, 11, 4);
  Character* shooter = combat_scene::person(run, 12, 6, 46);
  Character* stray = combat_scene::person(run, 13, 8);
  Character* blasted = combat_scene::person(run, 14, 10);
  ASSERT_TRUE(student && teacher && shot && shooter && stray && blasted);
  shooter->money = 0;

  playerHits(*s.player, *student, "Head", 100);
  ASSERT_TRUE(student->isDead);
  // The share is checked as a range: the victim keeps 900 to 950, and both balances together may
  // miss 1 of 1000.
  EXPECT_GE(student->money, 900);
  EXPECT_LE(student->money, 950);
  EXPECT_GE(student->money + s.player->money, 999);
  EXPECT_LE(student->money + s.player->money, 1000);
  EXPECT_EQ(Main::humanKillerCount, 1);
  playerHits(*s.player, *teacher, "Head", 100);
  EXPECT_TRUE(teacher->isDead);
  // A teacher counts twice, once here and once in the general count, which goes from 1 to 2.
  EXPECT_EQ(Main::teacherKillCount, 1);
  EXPECT_EQ(Main::humanKillerCount, 2);

  // An armed character's shot: the victim keeps 90 %, the shooter takes 10 %.
  shot->getDamage3(12, "Spine", shot->transform().position(), kForward, 30, 100);
  EXPECT_TRUE(shot->isDead);
  EXPECT_EQ(shot->money, 900);
  EXPECT_EQ(shooter->money, 100);
  // Without an attacker (-1) or with a number past the roster nobody is paid
  // and nothing breaks.
  stray->getDamage3(-1, "Spine", stray->transform().position(), kForward, 30, 100);
  EXPECT_TRUE(stray->isDead);
  // The tenth is taken from the victim even when there is nobody to receive it.
  EXPECT_EQ(stray->money, 900);
  blasted->getDamage3(999, "Spine", blasted->transform().position(), kForward, 30, 10);
  EXPECT_FALSE(blasted->isDead);
  // Flight without a culprit: the state is the same as for a known attacker, but murderNo stays
  // -1.
  EXPECT_EQ(blasted->state, 1);
  EXPECT_EQ(blasted->murderNo, -1);
  // Still 2: deaths by another character or by nobody are not added to this count.
  EXPECT_EQ(Main::humanKillerCount, 2);

  // A blast short of the kill is silent: hp only.
  run.runSeconds(0.6);
  blasted->emotion = 0;
  const int state = blasted->state;
  const int blood = run.log.count("blood effect");
  blasted->getDamage(2, "Spine", blasted->transform().position(), kForward, 15, 5);
  // The shot took 10 x 1.3 x 1.5 = 19.5. The blast takes its plain 5, with neither factor although
  // it hits the trunk, which leaves 75.5.
  EXPECT_NEAR(blasted->hp, 100 - 19.5f - 5, 1e-3f);
  EXPECT_EQ(blasted->emotion, 0);
  EXPECT_EQ(blasted->state, state);
  EXPECT_EQ(run.log.count("blood effect"), blood);
  // Half the guard time that a blow sets.
  EXPECT_NEAR(blasted->timer3, 0.2f, 1e-6f);
}

TEST(Damage, ZombieHitsHeadsAndMissions) {
  GameRun run;
  combat_scene::Scene s = combat_scene::start(run);
  ASSERT_TRUE(s.player && s.main);
  // Counts before the kill -> the missions its kill completes.
  struct Row {
    int countBefore;
    std::vector<int> done;
  };
  // The limits are 1, 10, 100 and 200 kills. A kill completes every mission whose limit has been
  // reached, not just the newest: going from 9 to 10 gives both 6 and 7.
  const std::vector<Row> rows = {{0, {6}}, {9, {6, 7}}, {99, {6, 7, 8}}, {199, {6, 7, 8, 9}}};
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // Cleared for each row, so that a mission found done was completed by this row's kill.
    s.main->mis1.locked.fill(0);
    s.main->env1.zombieKillerCount = rows[i].countBefore;
    Character* z = combat_scene::zombie(run, 80 + static_cast<int>(i), 3.0f * static_cast<float>(i));
    ASSERT_TRUE(z);
    // A swing on the head: the head flies off 2 units up and the zombie dies.
    const float feet = z->transform().position().y;
    playerHits(*s.player, *z, "Head", 10);
    const std::vector<eng::SceneObject*> heads = combat_scene::named(run, "ZomOyaji_head");
    // Heads from earlier rows stay in the scene, so row i finds i + 1 of them, and the last in the
    // list is taken as the new one.
    ASSERT_EQ(heads.size(), i + 1);
    EXPECT_NEAR(heads.back()->transform().position().y - feet, 2, 1e-3f) << "the head 2 units up";
    EXPECT_TRUE(z->isDead) << i;
    EXPECT_FALSE(z->existHead) << i;
    EXPECT_EQ(z->ztimer, 600) << i;
    EXPECT_EQ(s.main->env1.zombieKillerCount, rows[i].countBefore + 1);
    for (int mission : {6, 7, 8, 9}) {
      const bool expected = std::find(rows[i].done.begin(), rows[i].done.end(), mission) != rows[i].done.end();
      EXPECT_EQ(s.main->mis1.locked[static_cast<std::size_t>(mission)] == 1, expected)
          << "count " << rows[i].countBefore + 1 << " mission " << mission;
    }
  }
  // The player's own count runs through all four rows, while the other one is overwritten at the
  // start of each.
  EXPECT_EQ(s.player->zombieKillCount, 4);
  EXPECT_TRUE(s.main->isZombie);
  // Each blow marked the player beforehand, so a false here means that the hit on the zombie took
  // the mark away.
  EXPECT_FALSE(s.player->nowMurder);
  EXPECT_FALSE(s.player->nowSwing);

  // A far bullet on the head: 1 unit up.
  Character* far = combat_scene::zombie(run, 90, 14);
  ASSERT_TRUE(far);
  const eng::Vector3 farAt = far->transform().position();
  // A different damage call from the swing, and it throws the head 1 unit up where the swing
  // throws it 2.
  far->getDamage2b(2, "Head", far->transform().position(), kForward, 10, 10);
  EXPECT_TRUE(far->isDead);
  const std::vector<eng::SceneObject*> heads = combat_scene::named(run, "ZomOyaji_head");
  // Four heads from the rows above and this one.
  ASSERT_EQ(heads.size(), 5u);
  EXPECT_NEAR(heads.back()->transform().position().y - farAt.y, 1, 1e-3f);

  // A non-lethal hit makes a zombie crawl.
  Character* crawler = combat_scene::zombie(run, 91, 17, 500);
  ASSERT_TRUE(crawler);
  // 500 - 10 x 1.3 = 487, far from deadly, so the crawl comes from the hit and not from dying.
  crawler->getDamage2(2, "LeftArm", crawler->transform().position(), kForward, 10, 10);
  EXPECT_FALSE(crawler->isDead);
  EXPECT_NEAR(crawler->hp, 487, 1e-3f);
  EXPECT_TRUE(crawler->isCrouch);
}

TEST(Damage, ThePlayersHitOnAZombieForgivesTheIncident) {
  GameRun run;
  combat_scene::Scene s = combat_scene::start(run);
  ASSERT_TRUE(s.player && s.main);
  Character* witness = combat_scene::person(run, 10, 0);
  // With 500 hp the zombie outlives the 19.5 points of the blow, so the pardon has to come from
  // the hit, without a kill.
  Character* z = combat_scene::zombie(run, 80, 3, 500);
  ASSERT_TRUE(witness && z);
  // Makes the witness hold the player responsible beforehand, so that there is something to
  // forgive.
  witness->murderNo = 2;
  playerHits(*s.player, *z, "Spine", 10);
  EXPECT_FALSE(z->isDead);
  EXPECT_TRUE(s.main->isZombie);
  EXPECT_FALSE(s.player->nowMurder);
  EXPECT_EQ(witness->murderNo, -1);
  // In zombie mode the attack marks nothing.
  s.player->setNowMurder();
  EXPECT_FALSE(s.player->nowMurder);
}

}  // namespace
