// Conversations between characters: who may be addressed, how both sides
// enter and leave, the opener's remark, rumours passed on, and what a
// conversation keeps of the activity it interrupted.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "engine/anim/animator.h"
#include "engine/render/renderer.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "game/character/character.h"
#include "game/manager/main.h"
#include "game/social/conversation_rules.h"
#include "game/talk_scene.h"
#include "game/walkers.h"

namespace {

using game::Character;
using game::Main;
using st = Character::st;
using reaction_scene::Field;
using namespace talk_scene;

// Both the flag and the activity are needed, since the tests also look at moments when a talk is
// being left.
bool talking(const Character& c) { return c.isCommunicate && c.state == of(st::talking); }

// Cool-downs and opinion changes are drawn as whole numbers. Both ends of the range count as
// inside, and a value from which frame time has been taken off fails.
bool wholeIn(float value, int lo, int hi) {
  return value == std::floor(value) && value >= static_cast<float>(lo) && value <= static_cast<float>(hi);
}

// A missing mark, or one without a renderer, counts as not shown.
bool markShown(const eng::ObjectRef& mark) {
  const auto* renderer = mark ? mark->getComponent<eng::Renderer>() : nullptr;
  return renderer && renderer->enabled;
}

TEST(Conversation, TwoStudentsTalkAndThenGoBackToWhatTheyWereDoing) {
  Field f(2);
  ASSERT_TRUE(f.ready());
  faceToFace(f);
  Character& a = f.at(0);
  Character& b = f.at(1);
  // The two get different activities so that a mix-up when they are restored would show.
  b.state = of(st::library);
  f.settle();

  a.talkNearest();
  ASSERT_TRUE(talking(a));
  ASSERT_TRUE(talking(b));
  EXPECT_EQ(a.talkingNo, b.no);
  EXPECT_EQ(b.talkingNo, a.no);
  EXPECT_EQ(a.lastCommunicateNo, b.no);
  EXPECT_EQ(a.stackPoint, 1);
  EXPECT_EQ(a.stateStack[0].state, of(st::freetime));
  EXPECT_EQ(b.stackPoint, 1);
  EXPECT_EQ(b.stateStack[0].state, of(st::library));
  EXPECT_EQ(balloon(a), "Can we talk?");
  EXPECT_EQ(balloon(b), "buzz-buzz");
  // No frame has run since the opening, so the timers still hold the values they were given.
  for (Character* c : {&a, &b}) {
    SCOPED_TRACE(c->no);
    EXPECT_TRUE(wholeIn(c->timer2, 40, 99)) << c->timer2;
    EXPECT_FLOAT_EQ(c->talkTimer, 20);
    EXPECT_FLOAT_EQ(c->reputation[static_cast<std::size_t>(c->no)], 1) << "its own entry counts the talks";
  }

  const double opened = now(f);
  // The remark falls 6 s after the opening, so the balloons are read just before it, at 5.9 s, and
  // just after it, at 6.1 s.
  f.run.runSeconds(5.9);
  EXPECT_EQ(balloon(a), "Can we talk?");
  EXPECT_EQ(balloon(b), "buzz-buzz");
  f.run.runSeconds(0.2);
  // A silent remark cuts the talk timer, which started at 20, to 4 s. The outcome is drawn at
  // random, so the test follows whichever came.
  const bool silent = a.talkTimer <= 4;
  if (!silent) {
    EXPECT_TRUE(among(balloon(a), a.good2E) || among(balloon(a), a.bad2E)) << balloon(a);
    EXPECT_TRUE(among(balloon(b), b.goodE) || among(balloon(b), b.badE)) << balloon(b);
  }

  ASSERT_TRUE(f.run.runUntil([&] { return !a.isCommunicate && !b.isCommunicate; }, 20));
  // A reply ends the talk 5 s after its mark has bobbed (140 frames); silence after 4 s.
  EXPECT_NEAR(now(f) - opened, 6 + (silent ? 4.0 : 140.0 / 60 + 5), 0.1);
  EXPECT_EQ(a.state, of(st::freetime));
  EXPECT_EQ(b.state, of(st::library));
  EXPECT_EQ(a.stackPoint, 0);
  EXPECT_EQ(b.stackPoint, 0);
  EXPECT_EQ(a.talkingNo, -1);
  EXPECT_EQ(balloon(a), "");
  EXPECT_EQ(balloon(b), "");
  // The cool-down was at least 40 s and the longest talk lasts about 6 + 2.3 + 5 = 13.3 s, which
  // leaves more than 26 s.
  EXPECT_GT(a.timer2, 20) << "the cool-down goes on after the talk";
}

struct RemarkCase {
  const char* what;
  int speakerKind;
  float speed4;
  bool praise;
};

// The speaker's kind takes chance out of the remark: the principal's roll becomes 10000, above the
// highest threshold of 9000, and the bad girl's 1001, too high for silence and too low for praise.
TEST(Conversation, ThePrincipalPraisesADelinquentInsultsAndThePartnerReplies) {
  Field f(2);
  ASSERT_TRUE(f.ready());
  const RemarkCase cases[] = {
      {"the principal", 3, 1, true},
      {"a bad girl", 46, 1, false},
      {"the principal, game at double speed", 3, 2, true},
  };
  for (const RemarkCase& c : cases) {
    SCOPED_TRACE(c.what);
    Main::speed4 = c.speed4;
    faceToFace(f, 0.8f, c.speakerKind, 0);
    Character& a = f.at(0);
    Character& b = f.at(1);
    f.settle();
    a.talkNearest();
    ASSERT_TRUE(talking(a));
    // The pause before the remark shrinks with the game speed: 6 s at speed 1, 3 s at speed 2.
    const double pause = 6 / c.speed4;
    f.run.runSeconds(pause - 0.05);
    EXPECT_EQ(balloon(a), "Can we talk?");
    f.run.runSeconds(0.1);
    EXPECT_TRUE(among(balloon(a), c.praise ? a.good2E : a.bad2E)) << balloon(a);
    EXPECT_TRUE(among(balloon(b), c.praise ? b.goodE : b.badE)) << balloon(b);
    EXPECT_TRUE(markShown(c.praise ? b.SmileImage : b.NamidaImage));
    // Both opinions moved by the partner's reaction; talking itself lifts the mood 0.5 a second.
    const float v = b.reputation[static_cast<std::size_t>(a.no)];
    EXPECT_TRUE(wholeIn(std::fabs(v), 5, 14)) << v;
    EXPECT_EQ(v > 0, c.praise);
    EXPECT_FLOAT_EQ(a.reputation[static_cast<std::size_t>(b.no)], v);
    // The drift is 3 at normal speed and 1.5 at double speed. The praising principal therefore
    // ends near 3 - 3 = 0 and the insulting girl near 3 + 20 = 23.
    const float drift = 0.5f * static_cast<float>(pause);
    EXPECT_NEAR(a.emotion, drift + (c.praise ? -3 : 20), 0.1f);
    EXPECT_NEAR(b.emotion, drift + v, 0.1f);
    if (c.speed4 == 1 && c.praise) {
      // The partner's smile mark ends the talk 5 s after it has bobbed (140 frames).
      const double replied = now(f);
      ASSERT_TRUE(f.run.runUntil([&] { return !a.isCommunicate && !b.isCommunicate; }, 10));
      // The clock was read about 0.05 s after the remark, hence the 0.05 taken off the expected
      // time.
      EXPECT_NEAR(now(f) - replied, 140.0 / 60 + 5 - 0.05, 0.1);
    }
  }
  // The speed is static and outlives this test's Field, so it is put back for the tests that
  // follow.
  Main::speed4 = 1;
}

TEST(Conversation, ASilentRemarkEndsTheTalkFourSecondsLater) {
  Field f(2);
  ASSERT_TRUE(f.ready());
  Main::speed4 = 30;  // the remark 0.2 s after the opening
  Character& a = f.at(0);
  Character& b = f.at(1);
  bool silent = false;
  // Silence depends on the roll, so talks are opened afresh until one goes silent. A talk with a
  // spoken remark is broken off at once, and the 80 tries keep the loop finite.
  for (int attempt = 0; attempt < 80 && !silent; ++attempt) {
    faceToFace(f);
    a.talkNearest();
    ASSERT_TRUE(talking(a));
    f.run.runSeconds(0.22);
    // Read 0.02 s after the remark is due: a timer of 4 or less can only come from silence this
    // early, because a talk starts with 20.
    silent = a.talkTimer <= 4;
    if (!silent) a.stopTaklingEachOther();
  }
  ASSERT_TRUE(silent) << "no silent remark in 80 talks";
  EXPECT_EQ(balloon(a), "Can we talk?");
  EXPECT_EQ(balloon(b), "buzz-buzz");
  EXPECT_FLOAT_EQ(b.reputation[static_cast<std::size_t>(a.no)], 0);
  // These two waits bracket the 4 s: about 3.92 s after the remark both still talk, and about 4.12
  // s after it the talk is over.
  f.run.runSeconds(3.9);
  EXPECT_TRUE(talking(a));
  f.run.runSeconds(0.2);
  EXPECT_FALSE(a.isCommunicate);
  EXPECT_FALSE(b.isCommunicate);
  EXPECT_EQ(a.state, of(st::freetime));
  Main::speed4 = 1;
}

TEST(Conversation, ThePraiseThresholdFollowsTheOpinion) {
  const struct {
    float opinion;
    int threshold;
  } thresholds[] = {{700, 2000}, {80.01f, 2000}, {80, 4000},  {30.01f, 4000},  {30, 4500},  {10.01f, 4500},
                    {10, 5000},  {0, 5000},      {-10, 5000}, {-10.01f, 6000}, {-30, 6000}, {-30.01f, 7000},
                    {-80, 7000}, {-80.01f, 9000}, {-100, 9000}};
  for (const auto& t : thresholds) EXPECT_EQ(game::praiseThreshold(t.opinion), t.threshold) << t.opinion;

  using game::Remark;
  // Both comparisons are strict: a roll must exceed the threshold for praise and exceed 1000 for
  // an insult. With a threshold of 5000, 5001 praises, 5000 insults and 1000 stays silent.
  EXPECT_EQ(game::remarkFor(5001, 5000), Remark::praise);
  EXPECT_EQ(game::remarkFor(5000, 5000), Remark::insult);
  EXPECT_EQ(game::remarkFor(1001, 5000), Remark::insult);
  EXPECT_EQ(game::remarkFor(1000, 5000), Remark::silence);
  EXPECT_EQ(game::remarkFor(0, 2000), Remark::silence);

  // The incoming roll is 500, which alone would mean silence. A result of 10000 forces praise,
  // 1001 forces an insult, and 500 shows that the pairing leaves the roll alone, as with a bad boy
  // and a bad girl, or a teacher and a student.
  const struct {
    const char* what;
    int speaker, partner;
    bool toPlayer;
    int roll;
  } overrides[] = {
      {"a teacher to the player", 1, 0, true, 10000},
      {"a guard to the player", 45, 0, true, 10000},
      {"the lecturer to the player", 5, 0, true, 10000},
      {"a teacher to a student", 1, 0, false, 500},
      {"a bad boy to a student", 48, 0, false, 1001},
      {"a bad girl to the player", 46, 0, true, 1001},
      {"a bad boy to a bad girl", 48, 46, false, 500},
      {"the principal to a bad boy", 3, 48, false, 10000},
      {"a student to the player", 0, 0, true, 500},
  };
  for (const auto& o : overrides) EXPECT_EQ(game::remarkRoll(500, o.speaker, o.partner, o.toPlayer), o.roll) << o.what;
}

// Each row spoils one condition of a pair that could otherwise talk, so a refusal can be put down
// to that condition.
struct Refusal {
  const char* what;
  std::function<void(Field&, Character& a, Character& b)> setUp;
  const char* line;  // what the opener says
};

TEST(Conversation, WhoCannotBeAddressed) {
  Field f(2);
  ASSERT_TRUE(f.ready());
  const Refusal refusals[] = {
      {"iced", [](Field&, Character&, Character& b) { b.isIced = true; }, "Are you frozen?!"},
      {"petrified (and so held still)", [](Field&, Character&, Character& b) { b.isRocked = b.freeze = true; },
       "Are you petrified!?"},
      {"held still for a scene", [](Field&, Character&, Character& b) { b.freeze = true; }, ""},
      {"asleep", [](Field&, Character&, Character& b) { b.sleep = true; }, ""},
      {"limp", [](Field&, Character&, Character& b) { b.isNoRagDoll = false; }, ""},
      {"0.3 m higher",
       [](Field&, Character&, Character& b) { b.transform().setPosition(b.transform().position() + eng::Vector3(0, 0.3f, 0)); },
       ""},
      {"the opener was its last partner", [](Field&, Character& a, Character& b) { b.lastCommunicateNo = a.no; }, ""},
      {"it was the opener's last partner", [](Field&, Character& a, Character& b) { a.lastCommunicateNo = b.no; }, ""},
      {"still cooling down", [](Field&, Character&, Character& b) { b.timer2 = 1; }, ""},
      {"in a lesson", [](Field&, Character&, Character& b) { b.state = of(st::gotoClassRoom); }, ""},
      {"0.19 m away",
       [](Field&, Character& a, Character& b) { b.transform().setPosition(a.transform().position() + eng::Vector3(0, 0, 0.19f)); },
       ""},
      {"1.01 m away",
       [](Field&, Character& a, Character& b) { b.transform().setPosition(a.transform().position() + eng::Vector3(0, 0, 1.01f)); },
       ""},
      {"the hairdresser", [](Field&, Character&, Character& b) { b.type = 44; }, ""},
      {"a zombie", [](Field&, Character&, Character& b) { b.type = 50; }, ""},
      {"the opener rides a vehicle", [](Field&, Character& a, Character&) { a.isMobile = true; }, ""},
      {"one of them on the bus", [](Field&, Character&, Character& b) { b.isBus = true; }, ""},
      {"the opener cooling down", [](Field&, Character& a, Character&) { a.timer2 = 1; }, ""},
      {"the opener is a guard", [](Field&, Character& a, Character&) { a.type = 45; }, ""},
      {"zombies about", [](Field& f, Character&, Character&) { f.m->isZombie = true; }, ""},
  };
  for (const Refusal& r : refusals) {
    SCOPED_TRACE(r.what);
    faceToFace(f);
    Character& a = f.at(0);
    Character& b = f.at(1);
    // Earlier rows leave these fields changed, so they are put back before the row's own setUp.
    // Done after it, this would undo the very condition under test.
    a.isMobile = b.isBus = false;
    b.isNoRagDoll = true;
    f.m->isZombie = false;
    r.setUp(f, a, b);
    a.talkNearest();
    EXPECT_FALSE(a.isCommunicate);
    EXPECT_FALSE(b.isCommunicate);
    // Only the iced and the petrified partner draw a line from the opener; the other refusals are
    // silent.
    EXPECT_EQ(balloon(a), r.line);
  }
  // The loop resets at the start of a row, so the last rows' changes are cleared here for the
  // checks below.
  f.m->isZombie = false;
  f.at(0).isMobile = f.at(1).isBus = false;
  f.at(1).isNoRagDoll = true;

  // A metre apart is still near enough, and the player is addressed only
  // when the setting lets characters start talks with it.
  faceToFace(f, 1.0f);
  // Exactly 1.0 m is accepted where the row with 1.01 m was refused.
  f.at(0).talkNearest();
  EXPECT_TRUE(talking(f.at(1)));
  faceToFace(f);
  Character& a = f.at(0);
  // The usual partner is moved 10 m aside so that the player is the one in reach.
  place(f, 1, {10, 0, 0});
  f.putPlayer({0, 0, 0.8f});
  f.player->transform().setRotation(eng::Quaternion::euler(0, 180, 0));
  f.player->state = 0;
  // The test names the opener's nearest character itself, so that the player is the one addressed.
  a.lookableNearestNo = f.player->no;
  f.m->env1.autoTalk = false;
  a.talkNearest();
  EXPECT_FALSE(f.player->isCommunicate);
  f.m->env1.autoTalk = true;
  a.talkNearest();
  EXPECT_TRUE(f.player->isCommunicate);
  EXPECT_EQ(f.player->state, of(st::talking));
  EXPECT_EQ(f.player->stackPoint, 0) << "the player keeps no stack";
  // The player's cool-down is drawn from a shorter range than a student's: 20 to 34 s against 40
  // to 99 s.
  EXPECT_TRUE(wholeIn(f.player->timer2, 20, 34)) << f.player->timer2;
  EXPECT_TRUE(wholeIn(a.timer2, 40, 99)) << a.timer2;
  // No remark follows: the player's talk window takes over.
  const std::string opening = balloon(a);
  f.run.runSeconds(1.2);
  EXPECT_EQ(balloon(a), opening);
  a.stopTaklingEachOther();
  f.m->env1.autoTalk = false;
}

// Subject -1 with power 0 stands for holding no rumour. The good flag picks which of the two kinds
// of rumour the row sets and checks on both sides.
struct RumourCase {
  const char* what;
  bool good;                  // the teller's rumour is the good one
  int subject, power;         // the teller's rumour
  int heldSubject, heldPower; // the partner's rumour of that kind
  bool told;
  float opinionOfSubject;     // the partner's after
  int subjectAfter, powerAfter;             // the partner's after
  int tellerSubjectAfter, tellerPowerAfter;
};

// At speed 6 the remark, and with it the rumour, comes 1 s after the opening, so 1.05 s is enough
// to see it.
TEST(Conversation, RumoursPassFromTellerToPartner) {
  Field f(4);  // 10 tells 11 about 12 (or 13)
  ASSERT_TRUE(f.ready());
  Main::speed4 = 6;
  // Half the power is passed on and the teller keeps seven tenths, cut to a whole number: of 30,
  // the partner gets 15 and the teller keeps 21. Added to the 10 already held, that makes 25. Of
  // 14, 7 is passed and 9 would be kept, which is too weak and is dropped to nothing. A bad rumour
  // of 50 passes 25 but lowers the opinion by only 20.
  const RumourCase cases[] = {
      {"a good rumour of 14: 7 passed, 9 kept and so forgotten", true, 12, 14, -1, 0, true, 7, 12, 7, -1, 0},
      {"a bad rumour of 50", false, 12, 50, -1, 0, true, -20, 12, 25, 12, 35},
      {"heard again it adds up", true, 12, 30, 12, 10, true, 15, 12, 25, 12, 21},
      {"the partner holds another's good rumour", true, 12, 30, 13, 20, false, 0, 13, 20, 12, 30},
      {"the subject is never told its own rumour", true, 11, 30, -1, 0, false, 0, -1, 0, 11, 30},
      {"too weak to tell", false, 12, 0, -1, 0, false, 0, -1, 0, 12, 0},
  };
  for (const RumourCase& c : cases) {
    SCOPED_TRACE(c.what);
    faceToFace(f);
    Character& a = f.at(0);
    Character& b = f.at(1);
    // Clears the message of the row before, which would otherwise be read as this row's.
    f.player->showMessage("");
    (c.good ? a.goodRumorNo : a.badRumorNo) = c.subject;
    (c.good ? a.goodRumorPower : a.badRumorPower) = c.power;
    (c.good ? b.goodRumorNo : b.badRumorNo) = c.heldSubject;
    (c.good ? b.goodRumorPower : b.badRumorPower) = c.heldPower;
    a.talkNearest();
    ASSERT_TRUE(talking(a));
    f.run.runSeconds(1.05);
    const std::string name = a.getName(c.subject);
    const std::string told = name + (c.good ? "\n is kind." : "\n is terrible.");
    // Comparing two truth values also checks the rows where nothing may be told: there the balloon
    // must differ from the rumour's line.
    EXPECT_EQ(balloon(a) == told, c.told) << balloon(a);
    // The message counts characters from 1, so teller 10 and partner 11 appear as #11 and #12.
    EXPECT_EQ(f.hud(), c.told ? name + (c.good ? "'s good" : "'s bad") + " rumor get around(#11->#12)" : "");
    EXPECT_FLOAT_EQ(b.reputation[12], c.opinionOfSubject);
    EXPECT_EQ(c.good ? b.goodRumorNo : b.badRumorNo, c.subjectAfter);
    EXPECT_EQ(c.good ? b.goodRumorPower : b.badRumorPower, c.powerAfter);
    EXPECT_EQ(c.good ? a.goodRumorNo : a.badRumorNo, c.tellerSubjectAfter);
    EXPECT_EQ(c.good ? a.goodRumorPower : a.badRumorPower, c.tellerPowerAfter);
    if (c.told) {
      // New cool-downs of 5..19 s, a few frames counted off since.
      for (float left : {a.timer2, b.timer2}) {
        EXPECT_GT(left, 4.9f);
        EXPECT_LE(left, 19);
      }
    }
    a.stopTaklingEachOther();
    // The rows move the partner's opinion of 12, and the changes would add up from row to row
    // without this.
    b.reputation.assign(70, 0.0f);
  }
  Main::speed4 = 1;
}

TEST(Conversation, ANewActivityGivenDuringATalkIsKept) {
  Field f(2);
  ASSERT_TRUE(f.ready());
  faceToFace(f);
  Character& a = f.at(0);
  Character& b = f.at(1);
  b.state = of(st::library);
  f.settle();
  a.talkNearest();
  ASSERT_TRUE(talking(b));
  // The player asks B to follow: its newGoal ends the talk on both sides.
  b.goal = {};
  b.goalNo = f.player->no;
  b.state = of(st::FollowMe);
  // The new activity is already in place when newGoal ends the talk, so ending it must not bring
  // back the library from the stack.
  b.newGoal();
  f.run.runFrames(1);
  EXPECT_EQ(b.state, of(st::FollowMe));
  EXPECT_EQ(balloon(b), "OK");
  // The library entry is dropped rather than restored. Left on the stack, it could come back after
  // a later talk.
  EXPECT_EQ(b.stackPoint, 0) << "the pushed state was still taken off";
  EXPECT_FALSE(a.isCommunicate);
  EXPECT_EQ(a.state, of(st::freetime));
}

TEST(Conversation, AOneSidedTalkEndsOnItsTimerWithoutCuttingTheOpenersNextTalk) {
  Field f(2);
  ASSERT_TRUE(f.ready());
  // Guards are numbered past the 70 places of the opinion rows.
  Character* guard = walkers::place(f.run, 70, walkers::kField + eng::Vector3(0, 0, 0.8f), 45);
  ASSERT_TRUE(guard);
  guard->transform().setRotation(eng::Quaternion::euler(0, 180, 0));
  freeToTalk(*guard);
  guard->state = of(st::freetime);
  // Set far beyond the fraction of a second this test runs, so that none of these timers runs out
  // meanwhile.
  guard->timerFast = guard->timerFast2 = guard->timer5 = 1000;
  Character& a = place(f, 0, {0, 0, 0});
  a.lookableNearestNo = 70;
  f.settle();
  // The talk opens on the guard's side only: opinion rows hold places 0 to 69, and the guard is
  // number 70.
  a.talkNearest();
  EXPECT_FALSE(a.isCommunicate) << "nobody past the opinion row is talked to";
  EXPECT_TRUE(talking(*guard));
  EXPECT_EQ(guard->talkingNo, a.no);
  EXPECT_EQ(balloon(*guard), "buzz-buzz");

  // Meanwhile the opener talks to someone else.
  place(f, 0, {5, 0, 0});
  // The second pair stands 5 m off, out of the guard's reach.
  place(f, 1, {5, 0, 0.8f}, 180);
  a.lookableNearestNo = f.at(1).no;
  a.talkNearest();
  ASSERT_TRUE(talking(a));
  // Shortened so that the guard's talk runs out within the 0.3 s that follow.
  guard->talkTimer = 0.2f;
  f.run.runSeconds(0.3);
  EXPECT_FALSE(guard->isCommunicate);
  EXPECT_EQ(guard->state, of(st::freetime));
  EXPECT_EQ(balloon(*guard), "");
  // The guard still had the opener as its partner, yet ending its talk must not end the one the
  // opener now has with someone else.
  EXPECT_TRUE(talking(a));
  EXPECT_EQ(a.talkingNo, f.at(1).no);
}

// The name of the held ticket decides what the partner returns to, in place of the activity it had
// before the talk. The opener holds none and goes back to free time.
TEST(Conversation, ATicketHolderGoesBackToItsErrand) {
  Field f(2);
  ASSERT_TRUE(f.ready());
  const struct {
    const char* ticket;
    st errand;
  } cases[] = {{"ClothTicket", st::clothes}, {"HairUndoTicket", st::barber}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ticket);
    faceToFace(f);
    Character& a = f.at(0);
    Character& b = f.at(1);
    eng::SceneObject* ticket = f.run.scene().createObject(c.ticket);
    b.holdItem = ticket;
    a.talkNearest();
    ASSERT_TRUE(talking(b));
    a.stopTaklingEachOther();
    EXPECT_EQ(b.state, of(c.errand));
    EXPECT_EQ(a.state, of(st::freetime));
    // The hand is emptied before the ticket is destroyed, so the next row starts without it.
    b.holdItem = {};
    f.run.scene().destroy(ticket);
  }
}

TEST(Conversation, WithoutANavigationMeshTheOpenerTalksFromWhereItStands) {
  game_test::GameRun run(1, 60, "Looks");  // bound students, no walkable mesh
  ASSERT_TRUE(run.loaded());
  run.runFrames(2);
  Character* a = run.character(10);
  Character* b = run.character(11);
  ASSERT_TRUE(a && b);
  Main::English = true;
  // Noted before the talk, because the last check is that the opener has not been moved from here.
  const eng::Vector3 at = a->transform().position();
  a->transform().setRotation(eng::Quaternion::identity());
  // The partner stands 0.8 m ahead of the opener, within talking range, and is turned round to
  // face it.
  b->transform().setPositionAndRotation(at + eng::Vector3(0, 0, 0.8f), eng::Quaternion::euler(0, 180, 0));
  for (Character* c : {a, b}) {
    freeToTalk(*c);
    c->state = of(st::freetime);
  }
  a->lookableNearestNo = b->no;
  a->talkNearest();
  EXPECT_TRUE(talking(*a));
  EXPECT_TRUE(talking(*b));
  EXPECT_LT(eng::Vector3::distance(a->transform().position(), at), 1e-4f);
}

}  // namespace
