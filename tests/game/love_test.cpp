// Love: the confession, the kiss and the hug, who watches them and what the
// watchers do, and the player's lover coming along.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/random.h"
#include "engine/physics/character_controller.h"
#include "engine/scene/object.h"
#include "game/character/character.h"
#include "game/character/walk_support.h"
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

// Looks at the current state of layer 0 only; a pose still being blended into does not count, nor
// does a character without an animator.
bool inPose(const Character& c, const char* state) {
  eng::Animator* animator = game::animatorOf(c);
  return animator && animator->getCurrentState(0).isName(state);
}

int count(const std::vector<std::string>& texts, const std::string& text) {
  int n = 0;
  for (const std::string& t : texts) n += t == text ? 1 : 0;
  return n;
}

// Only the value 1 counts as done here. The tests write 0 to make a mission open again and 2 for
// one completed earlier.
bool missionDone(Field& f, int n) { return f.m->mis1.locked[static_cast<std::size_t>(n)] == 1; }

// Onlooker `i` of the field at offset, turned towards (or away from) the field's origin.
Character& watcher(Field& f, int i, const eng::Vector3& offset, int type = 0, bool facing = true) {
  // Placed first and turned afterwards, since the direction to the origin depends on where it
  // stands. For one facing away, the half turn about the vertical axis is applied on top of that.
  Character& c = place(f, i, offset, 0, type);
  c.LookAtNow(walkers::kField);
  if (!facing) c.transform().setRotation(eng::Quaternion::euler(0, 180, 0) * c.transform().rotation());
  return c;
}

TEST(Love, WhenAConfessionIsAccepted) {
  // The refusals use roll 0, the luckiest, so they come from the rule and not from chance. The
  // accepted rolls fit 25 per point of the partner's opinion: 100 points accept 2499 and refuse
  // 2500, while 400 points give 10000, above the highest roll of 9999. The actor's own opinion
  // must reach 50.
  const struct {
    const char* what;
    int partnerKind;
    float actorOpinion, partnerOpinion;
    int roll;
    bool accepted;
  } cases[] = {
      {"to a teacher, however fond", 1, 100, 700, 0, false},
      {"to the nurse", 4, 100, 700, 0, false},
      {"to the lecturer", 5, 100, 700, 0, true},
      {"by one who rates the partner 49.9", 0, 49.9f, 700, 0, false},
      {"to one who rates the actor 400, at the highest roll", 0, 50, 400, 9999, true},
      {"to one who rates the actor 100: a roll of 2499", 0, 50, 100, 2499, true},
      {"to one who rates the actor 100: a roll of 2500", 0, 50, 100, 2500, false},
      {"to one who dislikes the actor", 0, 500, -10, 0, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(game::confessionAccepted(c.partnerKind, c.actorOpinion, c.partnerOpinion, c.roll), c.accepted)
        << c.what;
  // In a conversation between students both sides need 140.
  EXPECT_TRUE(game::lovesEnoughToConfess(140));
  // The limit itself is enough, anything under it is not.
  EXPECT_FALSE(game::lovesEnoughToConfess(139.9f));
}

TEST(Love, TheAcceptedPartnerBecomesTheLoverAndFollowsWhileAWatchingLoverIsHurt) {
  Field f(2);
  ASSERT_TRUE(f.ready());
  Character& player = *f.player;
  f.putPlayer({0, 0, 0});
  player.transform().setRotation(eng::Quaternion::identity());
  freeToTalk(player);
  // The player looks along +z, so the partner stands 0.8 m in front, turned round to face the
  // player.
  Character& partner = place(f, 0, {0, 0, 0.8f}, 180);
  // 3 and 4 m along the two axes, so 5 m away, with the pair in view.
  Character& jealous = watcher(f, 1, {3, 0, 4});
  walkers::cameraNear(player);
  f.settle();
  // Roster 2 is the player and 10 the partner. 60 is over the actor's limit of 50 and 400 wins at
  // every roll, so the answer does not depend on the draw.
  player.reputation[10] = 60;
  partner.reputation[2] = 400;
  jealous.lover = 2;
  // The sight costs 40 to 99 points, so at least 101 are left and this onlooker keeps its lover.
  // With 30 points, as in the test of who sees a kiss, the same loss ends the love.
  jealous.reputation[2] = 200;
  // Well away from 0, so that the reset on acceptance can be seen.
  player.kissTimer = partner.kissTimer = 50;
  // The talk window's side of it: both in the conversation.
  player.startTalk2(partner.no, "");
  partner.startTalk2(player.no, "");
  partner.timerFast = partner.timerFast2 = partner.timer5 = 1000;

  // The routine runs up to its first wait inside this call. The confession, the onlooker's
  // reaction, two missions and the freezing are therefore checked before a frame has passed.
  player.startRoutine(player.LoveYou(partner.no));
  EXPECT_EQ(balloon(player), "I love you");
  EXPECT_EQ(balloon(partner), "");
  EXPECT_EQ(balloon(jealous), "drop dead!") << "before the answer";
  EXPECT_EQ(jealous.lover, 2) << "still fond enough";
  EXPECT_GE(jealous.reputation[2], 200 - 99);
  EXPECT_LE(jealous.reputation[2], 200 - 40);
  EXPECT_TRUE(missionDone(f, 18));
  EXPECT_TRUE(missionDone(f, 22));
  EXPECT_TRUE(player.freeze && partner.freeze);

  // Just past the 2 s after which the partner accepts.
  f.run.runSeconds(2.05);
  EXPECT_EQ(balloon(partner), "Of Course!");
  EXPECT_EQ(player.lover, partner.no);
  EXPECT_EQ(partner.lover, player.no);
  // Both set to 0 and counting down since.
  EXPECT_LE(player.kissTimer, 0);
  // At most about 0.05 s has gone by since the reset, so the timers lie a little below 0 but not
  // past -0.1.
  EXPECT_GT(player.kissTimer, -0.1f);
  EXPECT_LE(partner.kissTimer, 0);
  EXPECT_GT(partner.kissTimer, -0.1f);
  EXPECT_TRUE(missionDone(f, 21));
  // Takes away the texts shown so far, so that the count below sees only what the next two seconds
  // bring.
  game_test::takeFloatingTexts(f.run);
  const float emotionBefore = partner.emotion;
  const float playerEmotionBefore = player.emotion;

  // Brings the total to 4 s, when the gains are paid and the pair is let go.
  f.run.runSeconds(1.95);
  const std::vector<std::string> texts = floatingTexts(f);
  // One text for each of the two.
  EXPECT_EQ(count(texts, "+30emotion"), 2) << player.distCamera << " " << partner.distCamera;
  EXPECT_FLOAT_EQ(partner.emotion, emotionBefore + 30);
  EXPECT_FLOAT_EQ(player.emotion, playerEmotionBefore + 30);
  EXPECT_EQ(f.hud(), player.getName(2) + " and " + partner.getName(10) + " have become lovers");
  EXPECT_EQ(partner.state, of(st::FollowMe));
  EXPECT_EQ(partner.goalNo, player.no);
  EXPECT_FALSE(partner.isCommunicate);
  EXPECT_FALSE(player.isCommunicate);
  EXPECT_FALSE(player.freeze);
  EXPECT_FALSE(partner.freeze);
}

TEST(Love, ARefusedConfessionLeavesTheActorSad) {
  Field f(1);
  ASSERT_TRUE(f.ready());
  Character& player = *f.player;
  f.putPlayer({0, 0, 0});
  player.transform().setRotation(eng::Quaternion::identity());
  freeToTalk(player);
  Character& partner = place(f, 0, {0, 0, 0.8f}, 180);
  f.settle();
  player.reputation[10] = 60;
  // Someone who dislikes the actor refuses at any roll, so no seed is needed.
  partner.reputation[2] = -50;
  player.startRoutine(player.LoveYou(partner.no));
  // The two runs bracket the 4 s mark: nothing at 3.95 s, the refusal by 4.05 s. A refusal thus
  // takes longer to come than an acceptance.
  f.run.runSeconds(3.95);
  EXPECT_EQ(balloon(partner), "");
  f.run.runSeconds(0.1);
  EXPECT_EQ(balloon(partner), "I’m sorry");
  EXPECT_EQ(balloon(player), ".....");
  EXPECT_FLOAT_EQ(player.emotion, -30);
  EXPECT_EQ(player.lover, -1);
  // The refused pair stays frozen while the answer is shown and is free by 5 s later.
  EXPECT_TRUE(partner.freeze);
  f.run.runSeconds(5);
  EXPECT_FALSE(partner.freeze);
  EXPECT_FALSE(player.freeze);
}

TEST(Love, TheKissBringsTheFacesTogetherLiftingTheShorterOne) {
  Field f(2);
  ASSERT_TRUE(f.ready());
  // Sex 1 is a boy and 0 a girl. The distance depends on the pair: 0.46 for boys, 0.36 for girls,
  // 0.4 mixed. The lift is twice the difference in height: 1 - 0.95 = 0.05 gives 0.1, negative in
  // the last row because there the actor is the one raised.
  const struct {
    const char* what;
    int sexA, sexB;
    float heightA, heightB;
    float apart;
    float partnerAbove;  // the partner's height above the actor's afterwards
  } cases[] = {
      {"two boys", 1, 1, 1, 1, 0.46f, 0},
      {"two girls", 0, 0, 1, 1, 0.36f, 0},
      {"a shorter girl partner is lifted", 1, 0, 1, 0.95f, 0.4f, 0.1f},
      {"a shorter boy actor is lifted", 1, 0, 0.95f, 1, 0.4f, -0.1f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    faceToFace(f, 0.8f, 0, 0, c.sexA, c.sexB);
    Character& a = f.at(0);
    Character& b = f.at(1);
    a.height = c.heightA;
    b.height = c.heightB;
    // Opened again for every case, or the first kiss would make the later checks pass.
    f.m->mis1.locked[19] = 0;
    a.startRoutine(a.kiss(b.no));
    // Measured straight after the start: the kiss moves the two into place before its first wait.
    eng::Vector3 between = b.transform().position() - a.transform().position();
    EXPECT_NEAR(between.y, c.partnerAbove, 1e-4f);
    // The height has been checked, so it is taken out and only the distance along the ground
    // remains.
    between.y = 0;
    EXPECT_NEAR(between.magnitude(), c.apart, 1e-4f);
    EXPECT_TRUE(a.freeze && b.freeze);
    EXPECT_TRUE(inPose(a, "Kiss") && inPose(b, "Kiss"));
    EXPECT_TRUE(missionDone(f, 19)) << "whoever kisses";
    // A kiss cut short (a new activity for the actor) leaves nobody frozen.
    a.newGoal0(of(st::gotoClassRoom), {});
    // Only the actor got the new activity, yet the partner must be released too; one frame is
    // enough for that.
    f.run.runFrames(1);
    EXPECT_FALSE(a.freeze);
    EXPECT_FALSE(b.freeze);
  }
}

TEST(Love, KissAndHugGainsOverSeveralDraws) {
  Field f(2);
  ASSERT_TRUE(f.ready());
  // The routines' waits pass five times as fast, which is why the run times below are divided by
  // 5. The setting is static, so it is put back to 1 at the end for the tests that follow.
  Main::speed4 = 5;
  for (bool hugging : {false, true}) {
    for (std::uint32_t seed : {3u, 7u, 11u, 19u, 23u}) {
      SCOPED_TRACE(std::string(hugging ? "hug, seed " : "kiss, seed ") + std::to_string(seed));
      faceToFace(f);
      Character& a = f.at(0);
      Character& b = f.at(1);
      // Seeded just before the routine starts, so that draws made while setting the scene do not
      // shift those of the gains.
      eng::gameRandom().setSeed(seed);
      auto* controller = a.cc ? a.cc->getComponent<eng::CharacterController>() : nullptr;
      a.startRoutine(hugging ? a.hug(b.no) : a.kiss(b.no));
      if (hugging) {
        // The hugged partner is put 0.3 back along its own facing and 0.23 to its own right, seen
        // from the actor. The axes are read after the start, once any turning is done.
        const eng::Vector3 expected =
            a.transform().position() - b.transform().forward() * 0.3f + b.transform().right() * 0.23f;
        EXPECT_LT(eng::Vector3::distance(b.transform().position(), expected), 1e-4f);
        EXPECT_TRUE(inPose(a, "Hug") && inPose(b, "Hug"));
        // The actor's controller is off for as long as the actor holds on and comes back when it
        // lets go. A body without one skips both checks.
        if (controller) {
          EXPECT_FALSE(controller->enabled());
        }
      }
      // The gains come 2 s into a hug and 3.5 s into a kiss: 0.43 and 0.73 s of run time with the
      // small margin.
      f.run.runSeconds((hugging ? 2 : 3.5) / 5.0 + 0.03);
      for (Character* c : {&a, &b}) {
        const Character& other = c == &a ? b : a;
        const float e = c->emotion;
        // The opinion must equal the half exactly, so it started from 0: an emotion of 29 gives
        // 14.
        const float opinion = c->reputation[static_cast<std::size_t>(other.no)];
        EXPECT_EQ(e, std::floor(e));
        EXPECT_GE(e, hugging ? 5 : 10);
        EXPECT_LE(e, hugging ? 14 : 29);
        EXPECT_EQ(opinion, std::floor(e / 2)) << "half the emotion, the fraction dropped";
      }
      if (hugging) {
        EXPECT_FALSE(a.freeze) << "the actor lets go first";
        EXPECT_TRUE(b.freeze);
        if (controller) {
          EXPECT_TRUE(controller->enabled());
        }
        // The hugged one is held up to 10 s longer than the actor, whereas a kiss frees both
        // together 1.5 s after the gains.
        f.run.runSeconds(10 / 5.0);
      } else {
        f.run.runSeconds(1.5 / 5.0);
      }
      EXPECT_FALSE(a.freeze);
      EXPECT_FALSE(b.freeze);
      EXPECT_TRUE(inPose(a, "idle") && inPose(b, "idle"));
    }
  }
  Main::speed4 = 1;
}

TEST(Love, WhoSeesAKissAndWhatTheyDo) {
  Field f(9);
  ASSERT_TRUE(f.ready());
  faceToFace(f);
  Character& a = f.at(0);
  Character& b = f.at(1);
  Character& teacher = watcher(f, 2, {5, 0, 13.1f}, 1);  // 14 m off, in view
  // Nearly as far off as the first teacher, and within 15 m, so only the direction it faces keeps
  // it from seeing.
  Character& turnedAway = watcher(f, 3, {-5, 0, 13}, 1, false);
  Character& behindWall = watcher(f, 4, {0, 0, -14}, 1);
  f.settle();
  // Checked before the wall goes up: the same call failing afterwards is then due to the wall
  // alone, not to distance or angle.
  EXPECT_TRUE(behindWall.lookable(a.no, 15)) << "in view but for the wall";
  wallAt(f, {0, 0, -7});
  Character& carried = watcher(f, 5, {3, 0, 3});
  Character& bystander = watcher(f, 6, {-3, 0, 3});
  Character& guard = watcher(f, 7, {3, 0, -3}, 45);
  Character& lover = watcher(f, 8, {-3, 0, -3});
  lover.lover = a.no;
  // The loss is at least 40, so 30 ends at -10 or lower whatever is drawn.
  lover.reputation[static_cast<std::size_t>(a.no)] = 30;
  f.m->mis1.locked[19] = 2;  // done before: its message would cover the break-up
  f.settle();
  EXPECT_FALSE(behindWall.lookable(a.no, 15));
  // Kept from before the start, because the kiss itself moves the pair.
  const eng::Vector3 kissedAt = a.transform().position();
  // Held in the player's arms (set after the frame: the player's step would
  // carry it off to where its arms are).
  f.player->isDakko = carried.no;

  a.startRoutine(a.kiss(b.no));
  // A teacher who sees it goes after the one who started the kiss, not the partner. The reactions
  // are set inside the start call, so no frame has to run.
  EXPECT_EQ(teacher.state, of(st::gotoCapture));
  EXPECT_EQ(teacher.captureReason, 1);
  EXPECT_EQ(teacher.murderNo, a.no);
  EXPECT_EQ(teacher.goalNo, a.no);
  for (Character* unaware : {&turnedAway, &behindWall}) {
    SCOPED_TRACE(unaware->no);
    EXPECT_EQ(unaware->state, of(st::freetime));
    EXPECT_EQ(balloon(*unaware), "");
  }
  EXPECT_EQ(balloon(carried), "wow");
  EXPECT_EQ(carried.state, of(st::freetime)) << "the carried body stays carried";
  for (Character* comer : {&bystander, &guard}) {
    SCOPED_TRACE(comer->no);
    EXPECT_EQ(balloon(*comer), "wow");
    EXPECT_EQ(comer->state, of(st::Call));
    EXPECT_EQ(comer->reportNo, a.no);
    // They head for a place and not a person, so no goal number is set and the position is what
    // counts.
    EXPECT_EQ(comer->goalNo, -1);
    EXPECT_LT(eng::Vector3::distance(comer->goalPos, kissedAt), 2.0f) << "by the kiss, spread round it";
  }
  EXPECT_EQ(balloon(lover), "drop dead!");
  EXPECT_EQ(lover.lover, -1) << "its opinion fell to 0 or below";
  EXPECT_TRUE(missionDone(f, 23));
  EXPECT_EQ(f.hud(), lover.getName(lover.no) + " does't love you any more");
  f.player->isDakko = -1;
}

TEST(Love, ThePlayersLoverComesAlong) {
  Field f(1);
  ASSERT_TRUE(f.ready());
  Character& player = *f.player;
  f.putPlayer({0, 0, 0});
  // Turned off the world axes, so that "beside" has to follow the player's own right side.
  player.transform().setRotation(eng::Quaternion::euler(0, 90, 0));
  Character& l = place(f, 0, {2, 0, 2});
  player.lover = l.no;
  player.isDrag2 = -1;
  // The lover stands 2 m off along both axes, about 2.83 m, and is brought along; at 3.2 m below
  // it is not. The limit lies between the two.
  player.loverComeOn();
  const eng::Vector3 beside = player.transform().position() + player.transform().right() * 0.5f;
  EXPECT_LT(eng::Vector3::distance(l.transform().position(), beside), 1e-4f);
  EXPECT_TRUE(inPose(l, "Seiza"));
  const eng::Vector3 far = walkers::kField + eng::Vector3(3.2f, 0, 0);
  l.transform().setPosition(far);
  player.loverComeOn();
  EXPECT_LT(eng::Vector3::distance(l.transform().position(), far), 1e-4f) << "3.2 m away it stays";

  // Out of the bath the lover gets its own look back and is let go.
  player.isBath = true;
  l.freeze = true;
  game::animatorOf(l)->setBool("Bath", true);
  player.startRoutine(player.loverAfterBath(l.no));
  // The routine waits for as long as the player is in the bath, so the lover must still be held
  // after these frames.
  f.run.runFrames(5);
  EXPECT_TRUE(l.freeze);
  player.isBath = false;
  f.run.runFrames(2);
  EXPECT_FALSE(l.freeze);
  EXPECT_FALSE(game::animatorOf(l)->getBool("Bath"));
  player.lover = -1;
}

}  // namespace
