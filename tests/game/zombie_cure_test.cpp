// Cures, revivals, heart injections and thanks.
//
// Deaths here come from noBloodkill, which today only marks the body dead
// (isDead, hp 0); where a body should lie limp as after a real death the test
// switches it to its ragdoll form itself.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/physics/character_controller.h"
#include "engine/render/particle_system.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/render/text_mesh.h"
#include "engine/scene/object.h"
#include "game/character/character.h"
#include "game/game_fixture.h"
#include "game/manager/main.h"
#include "game/walkers.h"
#include "game/whole_cast.h"

namespace {

using game::Character;
using game::CharacterType;
using game::Main;
using game_test::GameRun;

// Index into mis1.locked, where the tests expect a cure to leave 1. They write 0 there before the
// call they check, since the flag stays set from one cure to the next.
constexpr int kMissionCure = 11;

// Character::type is a plain int while CharacterType needs a cast, so the tests pass kinds through
// here before storing or comparing them.
int code(CharacterType t) { return static_cast<int>(t); }

// A character without a text mesh gives a marker rather than an empty string, so a check for an
// emptied balloon fails when there is no balloon at all.
std::string balloonOf(const Character& c) {
  auto* mesh = c.fukidasi ? c.fukidasi->getComponent<eng::TextMesh>() : nullptr;
  return mesh ? mesh->text : "<no balloon>";
}

// Gives the name of the material in slot i, or an empty string when the renderer, the slot or the
// material is absent, so callers need no null checks of their own.
std::string skinSlot(const Character& c, std::size_t i) {
  auto* skin = c.skinRender ? c.skinRender->getComponent<eng::SkinnedMeshRenderer>() : nullptr;
  return skin && i < skin->materials.size() && skin->materials[i] ? skin->materials[i]->name : std::string();
}

// Pass limp when the test needs isNoRagDoll to be false beforehand; otherwise a later check that
// the body stands up animated would hold without any revival.
void killQuietly(Character& c, bool limp) {
  c.noBloodkill(c.transform().forward(), 0, 0);
  if (limp) c.restoreRagDoll(c.no, false, false);
}

// The whole cast at the start of play, the day's clock held so that no
// morning hand-out frees or moves anyone.
class ZombieCure : public game_test::WholeCast {
 protected:
  void SetUp() override {
    WholeCast::SetUp();
    run.holdTheClock();
  }
};

// The zombie kinds are written straight into type, with no real conversion beforehand, so
// RestoreZombie has to work out the former kind from the roster number and the present kind alone.
TEST_F(ZombieCure, RestoreZombieGivesTheFormerKindBackAndHoldsTheCured) {
  Character* player = run.character(m->playerNo);
  ASSERT_NE(player, nullptr);
  struct Case {
    int no;
    int zombieKind;
    int curedKind;
  };
  // Among the zombieHuman rows the number decides: 12 becomes a student, 50 a teacher. The last
  // five rows carry zombie kinds that name their own cured kind. Row 60 keeps its type, yet the
  // loop still expects the message, the hold and the completed mission for it.
  const std::vector<Case> cases = {
      {12, code(CharacterType::zombieHuman), code(CharacterType::student)},
      {50, code(CharacterType::zombieHuman), code(CharacterType::teacher)},
      {54, code(CharacterType::zombieHuman), code(CharacterType::clerk)},
      {55, code(CharacterType::zombieHuman), code(CharacterType::principal)},
      {56, code(CharacterType::zombieHuman), code(CharacterType::nurse)},
      {57, code(CharacterType::zombieHuman), code(CharacterType::crowd)},
      {58, code(CharacterType::zombieHuman), code(CharacterType::crowd2)},
      {64, code(CharacterType::zombieHuman), code(CharacterType::lecturer)},
      {67, code(CharacterType::zombieHuman), code(CharacterType::hairdresser)},
      {60, code(CharacterType::zombieHuman), code(CharacterType::zombieHuman)},  // no former kind by number
      {20, code(CharacterType::zombieGuard), code(CharacterType::guard)},
      {21, code(CharacterType::zombieMaid), code(CharacterType::maid)},
      {22, code(CharacterType::zombieBadBoy), code(CharacterType::badBoy)},
      {23, code(CharacterType::zombieBadGirl), code(CharacterType::badGirl)},
      {24, code(CharacterType::zombieShrineMaiden), code(CharacterType::shrineMaiden)},
  };
  for (const Case& k : cases) {
    Character* c = run.character(k.no);
    ASSERT_NE(c, nullptr) << k.no;
    c->type = k.zombieKind;
    // Freeze, state and the mission flag start at the opposite of what the cure must leave (false
    // to true, 22 to 0, 0 to 1), so a call that did nothing would fail.
    c->freeze = false;
    c->state = 22;
    m->mis1.locked[kMissionCure] = 0;
    player->RestoreZombie(k.no);
    EXPECT_EQ(c->type, k.curedKind) << k.no;
    EXPECT_EQ(m->mis1.locked[kMissionCure], 1) << "every cure completes the mission, " << k.no;
    // The message counts from one while the roster counts from zero, hence the added 1.
    std::string restored = "#";
    restored += std::to_string(k.no + 1);
    restored += ' ';
    restored += player->getName(k.no);
    restored += " restored";
    EXPECT_EQ(playerMessage(), restored) << k.no;
    // A literal pins that offset independently of the sum above: roster number 12 must read "#13
    // ". Searching backwards from position 0 makes rfind a test of the prefix.
    if (k.no == 12) {
      EXPECT_EQ(playerMessage().rfind("#13 ", 0), 0u);
    }
    EXPECT_EQ(balloon(*c), "What?") << k.no;
    EXPECT_TRUE(c->freeze) << k.no;
    EXPECT_EQ(c->state, 0) << k.no;
    if (auto* animator = c->anim ? c->anim->getComponent<eng::Animator>() : nullptr) {
      EXPECT_FALSE(animator->getBool("Zombie")) << k.no;
    }
  }

  // The cured stand where they were cured until someone lets them go.
  Character* cured = run.character(12);
  const eng::Vector3 at = cured->transform().position();
  // A full second of frames gives the character's own stepping a chance to undo the hold or walk
  // it away from the noted position.
  run.runSeconds(1);
  EXPECT_TRUE(cured->freeze);
  EXPECT_LT((cured->transform().position() - at).magnitude(), 0.01f);

  // Wave zombies, people and nobody: no cure, no message, no mission.
  player->showMessage("");
  // The cures above left this flag at 1 and a message on show; both are cleared so that the final
  // checks can only see what the refused calls do.
  m->mis1.locked[kMissionCure] = 0;
  Character* wave = run.character(30);
  Character* girl = run.character(31);
  Character* person = run.character(32);
  wave->type = code(CharacterType::zombie);
  girl->type = code(CharacterType::zombieGirl);
  // Starting from unfrozen makes the later freeze checks meaningful, since a cure would have set
  // it.
  for (Character* c : {wave, girl, person}) c->freeze = false;
  for (const int no : {30, 31, 32, -1, 999}) player->RestoreZombie(no);
  EXPECT_EQ(wave->type, code(CharacterType::zombie));
  EXPECT_EQ(girl->type, code(CharacterType::zombieGirl));
  EXPECT_EQ(person->type, code(CharacterType::student));
  for (Character* c : {wave, girl, person}) EXPECT_FALSE(c->freeze) << c->no;
  EXPECT_EQ(m->mis1.locked[kMissionCure], 0);
  EXPECT_EQ(playerMessage(), "");
}

TEST_F(ZombieCure, HealRevivesTheDeadAsWhatTheyWere) {
  Character* player = run.character(m->playerNo);
  ASSERT_NE(player, nullptr);
  // chIndex is read just before the spawn because it is the number the newcomer receives; read
  // afterwards it would no longer point at that character.
  const int zombieNo = m->chIndex;
  m->spawn(code(CharacterType::zombie));
  const int girlNo = m->chIndex;
  m->spawn(code(CharacterType::zombieGirl));
  run.runFrames(2);
  Character* zombie = run.character(zombieNo);
  Character* zombieGirl = run.character(girlNo);
  Character* student = run.character(14);
  Character* living = run.character(15);
  ASSERT_TRUE(zombie && zombieGirl && student && living);
  for (Character* c : {zombie, zombieGirl, student}) killQuietly(*c, true);
  run.runFrames(2);
  ASSERT_FALSE(student->isNoRagDoll) << "the body lies limp before it is healed";
  // The drag is set by hand. Healing the student, whose number this is, must put it back to -1.
  player->isDrag = student->no;
  // Well below full health, so a heal wrongly given to the living would show as a changed value.
  living->hp = 10;

  struct Case {
    Character* c;
    int state;
    bool speaks;
  };
  // What the revived go back to depends on their kind: the wave zombie to state 22, the zombie
  // girl to 36, the student to 0. The student alone gets the revival line.
  for (const Case& k : {Case{zombie, 22, false}, Case{zombieGirl, 36, false}, Case{student, 0, true}}) {
    Character& c = *k.c;
    // Emptied first, so a text left from earlier cannot pass for the revival line.
    c.showTalkText("");
    // A tilt of 40 and a roll of 10 must vanish while the heading of 90 stays: up.y comes back to
    // 1 and the y angle remains 90.
    c.transform().setRotation(eng::Quaternion::euler(40, 90, 10));
    // No frame is run between this start and the checks, so the whole revival has to happen in the
    // routine's first step, before it yields.
    player->startRoutine(player->Heal(c.no));
    EXPECT_FALSE(c.isDead) << c.no;
    EXPECT_TRUE(c.isNoRagDoll) << c.no;
    EXPECT_EQ(c.hp, c.hpMax) << c.no;
    EXPECT_EQ(c.o2, 100) << c.no;
    EXPECT_EQ(c.murderNo, -1) << c.no;
    EXPECT_FALSE(c.freeze || c.wait || c.isExit) << c.no;
    EXPECT_EQ(c.state, k.state) << c.no;
    EXPECT_NEAR(c.transform().up().y, 1, 1e-4) << "stood upright, " << c.no;
    EXPECT_NEAR(c.transform().eulerAngles().y, 90, 0.1) << c.no;
    // Comparing the match with the expected flag also proves the silence of the two zombies.
    EXPECT_EQ(balloonOf(c) == "I'm alive \nonce again!", k.speaks) << c.no;
  }
  EXPECT_EQ(player->isDrag, -1) << "the dragged body was let go";

  living->startRoutine(living->Heal(living->no));
  EXPECT_EQ(living->hp, 10) << "the living are not healed";

  // The player's own death and its game over are undone.
  killQuietly(*player, false);
  // The quiet death does not bring on the game over, so it and the incident marks are set by hand
  // to give Heal something to undo.
  Main::isGameOver = true;
  player->murderNo = 3;
  player->nowMurder = true;
  player->startRoutine(player->Heal(m->playerNo));
  EXPECT_FALSE(player->isDead);
  EXPECT_FALSE(Main::isGameOver);
  EXPECT_FALSE(player->nowMurder) << "its incident marks are cleared";
  EXPECT_EQ(player->hp, player->hpMax);
  auto* controller = player->cc ? player->cc->getComponent<eng::CharacterController>() : nullptr;
  if (controller) {
    EXPECT_TRUE(controller->enabled());
  }
  // Later frames must not raise the game over again, which they could if some trace of the death
  // were left behind.
  run.runSeconds(0.5);
  EXPECT_FALSE(Main::isGameOver);
}

TEST_F(ZombieCure, HealRedrawsIcedPetrifiedAndBurntSkinsExceptOwnLooks) {
  struct Case {
    const char* what;
    int no;
    int kind;
    // Puts the unwanted skin on the character before it is killed and healed.
    std::function<void(Character&)> spoil;
    // Whether slot 0 must hold another material after the heal. The iced flag is cleared in either
    // case; wave zombies keep the material they had.
    bool redrawn;
  };
  const auto iced = [&](Character& c) {
    // The flag goes up before setupHair because the redraw picks the material by it. The
    // character's own look values are passed back in, so nothing else about the look is asked to
    // change.
    c.isIced = true;
    m->setupHair(c.no, c.hairNo, c.rev, c.hairColor, c.eyeColor, c.megane, c.cosNo);
  };
  const auto petrified = [&](Character& c) {
    c.isRocked = true;
    m->setupHair(c.no, c.hairNo, c.rev, c.hairColor, c.eyeColor, c.megane, c.cosNo);
  };
  // A charred skin is a material over the body with no flag of its own.
  const auto burnt = [&](Character& c) {
    // The flag is up just long enough for the redraw to lay the iced material, then dropped. Heal
    // thus finds a spoilt skin with both flags false and must recognise it by the material itself.
    c.isIced = true;
    m->setupHair(c.no, c.hairNo, c.rev, c.hairColor, c.eyeColor, c.megane, c.cosNo);
    c.isIced = false;
  };
  const std::vector<Case> cases = {
      {"iced student", 16, code(CharacterType::student), iced, true},
      {"petrified student", 17, code(CharacterType::student), petrified, true},
      {"burnt student", 18, code(CharacterType::student), burnt, true},
      {"iced converted zombie", 19, code(CharacterType::zombieHuman), iced, true},
      {"iced wave zombie girl", 25, code(CharacterType::zombieGirl), iced, false},
      {"iced wave zombie", 26, code(CharacterType::zombie), iced, false},
  };
  for (const Case& k : cases) {
    Character* c = run.character(k.no);
    ASSERT_NE(c, nullptr) << k.what;
    k.spoil(*c);
    const std::string spoilt = skinSlot(*c, 0);
    // Without this check a spoil that had no effect would leave an ordinary name here, and the
    // comparison after the heal would prove nothing.
    ASSERT_TRUE(spoilt == "looks/iced" || spoilt == "looks/petrify") << k.what << ": " << spoilt;
    // The kind changes after the spoiling, so setupHair still draws the cast member as it was,
    // while Heal sees the kind under test.
    c->type = k.kind;
    killQuietly(*c, false);
    c->startRoutine(c->Heal(c->no));
    EXPECT_FALSE(c->isIced || c->isRocked) << k.what;
    EXPECT_EQ(skinSlot(*c, 0) != spoilt, k.redrawn) << k.what << ": " << skinSlot(*c, 0);
  }
}

// Two characters on open ground with the clock held: the caster at 10, its
// target at 11, 2 m ahead.
struct InjectionRun {
  GameRun run;
  Character* caster = nullptr;
  Character* target = nullptr;
  InjectionRun() {
    caster = walkers::place(run, 10, walkers::kField);
    target = walkers::place(run, 11, walkers::kField + eng::Vector3(0, 0, 2));
    // A static setting, made here because the tests compare balloon texts with their English
    // wording.
    Main::English = true;
  }
  // Looked up afresh on each call and null when any link is absent, so tests assert it once before
  // relying on it.
  eng::ParticleSystem* heart() const {
    return caster && caster->heart ? caster->heart->getComponent<eng::ParticleSystem>() : nullptr;
  }
  // Frames until the caster is let go (at most `limit`).
  int framesFrozen(int limit) {
    // Returns 0 when the caster is already free and `limit` when it is not let go in time. It
    // advances the shared run, so the frames it counts are also spent for the target.
    int n = 0;
    while (caster->freeze && n < limit) {
      run.runFrames(1);
      ++n;
    }
    return n;
  }
};

TEST(ZombieCureInjection, CafeServiceFliesTwiceAndIsRatedOnlyInTheExchange) {
  InjectionRun r;
  ASSERT_TRUE(r.caster && r.target && r.heart() && r.target->playerHead);
  // The local position is kept because the flight moves the heart object itself, and the end of
  // the show must bring it back to this place on the caster.
  const eng::Vector3 home = r.caster->heart->transform().localPosition();
  // A cafeState of 1 puts the customer in the exchange; the show depends on it both at the start
  // and while it runs.
  r.target->cafeState = 1;
  // The index is the caster's number, so this is what the target thinks of character 10.
  const float opinion = r.target->reputation[10];
  r.caster->startRoutine(r.caster->stateHeartAttack(11));
  EXPECT_TRUE(r.caster->freeze);
  EXPECT_TRUE(r.heart()->isPlaying());
  EXPECT_EQ(balloonOf(*r.caster), "Moe\n Moe\n injection!");
  const auto headDistance = [&] {
    return (r.caster->heart->transform().position() - r.target->playerHead->transform().position()).magnitude();
  };
  const float start = headDistance();
  r.run.runFrames(30);
  EXPECT_LT(headDistance(), start) << "the heart flies towards the customer's head";
  // The 30 frames already run count too: 1 + 2 * 40 = 81, which leaves 51 for the loop.
  EXPECT_EQ(30 + r.framesFrozen(200), 81) << "a first frame, then 2 flights of 40 frames";
  EXPECT_FALSE(r.heart()->isPlaying());
  EXPECT_EQ(r.caster->heart->transform().localPosition(), home);
  EXPECT_EQ(balloonOf(*r.caster), "");
  // The rise of 5 comes once for the show, not once per flight.
  EXPECT_FLOAT_EQ(r.target->reputation[10], opinion + 5);

  // A customer who leaves the exchange ends the show at once, unrated.
  r.caster->startRoutine(r.caster->stateHeartAttack(11));
  // Twenty frames end inside the first flight, so the show is cut well before its normal end.
  r.run.runFrames(20);
  r.target->cafeState = 0;
  // The routine notices the changed state in its next frame. The opinion below still stands at the
  // first show's +5.
  EXPECT_EQ(r.framesFrozen(200), 1);
  EXPECT_FALSE(r.heart()->isPlaying());
  EXPECT_FLOAT_EQ(r.target->reputation[10], opinion + 5);

  // No customer in the exchange, or none at all: no show.
  for (const int no : {11, -1, 999}) {
    r.caster->startRoutine(r.caster->stateHeartAttack(no));
    EXPECT_FALSE(r.caster->freeze) << no;
  }
}

TEST(ZombieCureInjection, CureFliesFourTimesThenCuresAndReleasesFourSecondsLater) {
  InjectionRun r;
  ASSERT_TRUE(r.caster && r.target);
  r.target->type = code(CharacterType::zombieHuman);
  r.caster->startRoutine(r.caster->stateHeartAttack2(11));
  // 1 + 4 * 100 = 401. The limit of 600 leaves room, so an overlong show is reported with a real
  // count. The cure must be in place by the frame that frees the caster.
  EXPECT_EQ(r.framesFrozen(600), 401) << "a first frame, then 4 flights of 100 frames";
  EXPECT_EQ(r.target->type, code(CharacterType::student));
  EXPECT_TRUE(r.target->freeze);
  EXPECT_EQ(balloonOf(*r.target), "What?");
  // The two waits bracket the release: still held at 3.9 s, free at 4.1 s, around the expected 4
  // s.
  r.run.runSeconds(3.9);
  EXPECT_TRUE(r.target->freeze);
  r.run.runSeconds(0.2);
  EXPECT_FALSE(r.target->freeze) << "released 3 / speed4 + 1 s after the cure";

  // Without a heart effect or a head to fly to, the show still runs its
  // frames and its end.
  r.caster->heart = nullptr;
  // Both ends of the flight are removed at once, so the show has neither anything to move nor
  // anywhere to move it.
  r.target->playerHead = nullptr;
  // This variant heals rather than cures, and a start at 1 makes the jump to hpMax visible.
  r.target->hp = 1;
  r.caster->startRoutine(r.caster->stateHeartAttack3(11));
  EXPECT_EQ(r.framesFrozen(600), 401);
  EXPECT_EQ(r.target->hp, r.target->hpMax);
  EXPECT_TRUE(r.run.log.contains("heart injection: character 10 has no heart effect"));
  EXPECT_TRUE(r.run.log.contains("heart injection: character 11 has no head bone"));
  // The show runs 401 frames without a head, so a message written per frame would be counted far
  // more than once.
  EXPECT_EQ(r.run.log.count("has no head bone"), 1) << "told once";
}

// A show cut short lets its caster go and puts the heart away within the
// frame; one cut after the cure also lets the cured go.
TEST(ZombieCureInjection, AStoppedShowLetsItsCasterAndCuredGo) {
  InjectionRun r;
  ASSERT_TRUE(r.caster && r.target && r.heart());
  const eng::Vector3 home = r.caster->heart->transform().localPosition();
  // Shared by both mid-flight cuts: the caster is free, the particles are stopped and the heart is
  // back at the place noted before the first show.
  const auto heartPutAway = [&](const char* what) {
    EXPECT_FALSE(r.caster->freeze) << what;
    EXPECT_FALSE(r.heart()->isPlaying()) << what;
    EXPECT_EQ(r.caster->heart->transform().localPosition(), home) << what;
  };

  // Sent elsewhere mid-flight: no cure comes.
  r.target->type = code(CharacterType::zombieHuman);
  r.caster->startRoutine(r.caster->stateHeartAttack2(11));
  // 150 frames reach into the second of the four flights, so the heart is away from home and the
  // cure is still to come.
  r.run.runFrames(150);
  ASSERT_TRUE(r.caster->freeze && r.heart()->isPlaying());
  r.caster->newGoal();
  r.run.runFrames(1);
  heartPutAway("newGoal mid-flight");
  EXPECT_EQ(r.target->type, code(CharacterType::zombieHuman));

  // Sent elsewhere while the cured waits for its release.
  r.caster->startRoutine(r.caster->stateHeartAttack2(11));
  // The count is not needed here; the call just runs the show up to the moment the caster is
  // freed, by when the target is cured and held.
  r.framesFrozen(600);
  ASSERT_EQ(r.target->type, code(CharacterType::student));
  ASSERT_TRUE(r.target->freeze);
  // One second is well short of the 4 s release, so a target found free a frame after newGoal owes
  // it to the cut.
  r.run.runSeconds(1);
  r.caster->newGoal();
  r.run.runFrames(1);
  EXPECT_FALSE(r.target->freeze) << "released when the show is cut before its release";

  // Killed mid-flight.
  r.caster->startRoutine(r.caster->stateHeartAttack3(11));
  r.run.runFrames(50);
  ASSERT_TRUE(r.caster->freeze && r.heart()->isPlaying());
  // A real kill is used here instead of the quiet one, so the show is stopped by the death itself.
  r.caster->kill(r.caster->transform().forward(), 0, 0);
  r.run.runFrames(1);
  ASSERT_TRUE(r.caster->isDead);
  heartPutAway("killed mid-flight");
}

TEST(ZombieCureThanks, TheRescuedThankThePlayerForAboutSixSeconds) {
  GameRun run;
  Character* player = walkers::place(run, 2, walkers::kField + eng::Vector3(4, 0, 0));
  Character* thanker = walkers::place(run, 10, walkers::kField);
  ASSERT_TRUE(player && thanker);
  Main::English = true;
  struct Refusal {
    const char* what;
    int no;
    // Makes the character unfit to give thanks; applied after its routine has started, not before.
    std::function<void(Character&)> make;
  };
  const std::vector<Refusal> refusals = {
      {"dead", 11, [](Character& c) { c.isDead = true; }},
      {"limp", 12, [](Character& c) { c.isNoRagDoll = false; }},
      {"asleep", 13,
       [](Character& c) {
         c.sleep = true;
         c.sleepTimer = 60;
       }},
      {"zombie", 14, [](Character& c) { c.type = code(CharacterType::zombieHuman); }},
      {"gone", 15, [](Character& c) { c.isExit = true; }},
  };
  // Kept in the same order as the refusals, so one index serves both lists in the loops below.
  std::vector<Character*> refused;
  for (const Refusal& k : refusals) {
    // Placed 2 m apart in a row: number 11 stands at 2 m, number 15 at 10 m, clear of the thanker
    // at the origin of the field.
    Character* c = walkers::place(run, k.no, walkers::kField + eng::Vector3(0, 0, 2.0f * static_cast<float>(k.no - 10)));
    ASSERT_NE(c, nullptr) << k.what;
    refused.push_back(c);
    // At this point the character is still fit to thank, so the call itself has no cause to
    // refuse. The refusal has to come from a check made after the opening wait.
    player->startRoutine(player->ThankYou(k.no));
  }
  // The player's own number is asked for as well, to show that it is turned down.
  player->startRoutine(player->ThankYou(2));
  player->startRoutine(player->ThankYou(10));
  run.runSeconds(0.5);  // within the first second the refusals turn so
  for (std::size_t i = 0; i < refusals.size(); ++i) refusals[i].make(*refused[i]);
  EXPECT_FALSE(thanker->wait);
  // Now 1.1 s after the calls, just past the opening second.
  run.runSeconds(0.6);
  EXPECT_TRUE(thanker->wait);
  EXPECT_EQ(balloonOf(*thanker), "Thank you!");
  EXPECT_FALSE(player->wait) << "the player never thanks";
  EXPECT_NE(balloonOf(*player), "Thank you!");
  for (std::size_t i = 0; i < refusals.size(); ++i) {
    EXPECT_FALSE(refused[i]->wait) << refusals[i].what;
    EXPECT_NE(balloonOf(*refused[i]), "Thank you!") << refusals[i].what;
  }
  run.runSeconds(1);
  const eng::Vector3 toPlayer = (player->transform().position() - thanker->transform().position()).normalized();
  // A dot product above 0.99 allows about 8 degrees of error, and the turn has had a second to
  // finish.
  EXPECT_GT(eng::Vector3::dot(thanker->transform().forward(), toPlayer), 0.99f) << "it faces the player";
  // The clock stands at 0.5 + 0.6 + 1 + 4.8 = 6.9 s. With the opening second taken off, the thanks
  // have lasted nearly six seconds and must end before 7.2 s.
  run.runSeconds(4.8);  // 6.9 s
  EXPECT_TRUE(thanker->wait);
  run.runSeconds(0.3);  // 7.2 s
  EXPECT_FALSE(thanker->wait);
}

}  // namespace
