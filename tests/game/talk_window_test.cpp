// The player's side of a conversation: the talk window and the buttons it
// offers, and the food wish and the love confession a partner puts to the
// player before it.
#include <gtest/gtest.h>

#include <string>

#include "engine/input/input.h"
#include "engine/scene/object.h"
#include "engine/ui/text.h"
#include "game/character/character.h"
#include "game/manager/main.h"
#include "game/talk_scene.h"
#include "game/walkers.h"

namespace {

using game::Character;
using game::Main;
using reaction_scene::Field;
using namespace talk_scene;

// Puts the player and one partner into a conversation, runs the game frame by frame and checks the
// window, prompt and character state that result. talkTo resets both sides and enters them without
// running a frame, so a test can still set a relation, wish or confession that the first frame
// will act on. With neither wish nor confession the talk window opens; otherwise a prompt takes
// its place and click answers it. Tests that loop over cases reuse one Field, so whatever a case
// changes must be reset before the next.
constexpr const char* kA = "joystick button 0";
constexpr const char* kB = "joystick button 1";
constexpr const char* kX = "joystick button 2";
constexpr const char* kY = "joystick button 3";

// The player and character 0 of the field face to face, both entered into
// their conversation; nothing has run of it yet.
Character& talkTo(Field& f, int sex = 0) {
  f.putPlayer({0, 0, 0});
  Character& player = *f.player;
  freeToTalk(player);
  player.sex = 0;
  player.isConfess = false;
  player.informationWindow = false;
  // Indexed by character number, so a partner's number has to stay below 70.
  player.reputation.assign(70, 0.0f);
  player.transform().setRotation(eng::Quaternion::identity());
  Main::isGunUse = false;
  f.m->talkWindow->setActive(false);
  // Leaders and accounts belong to the manager and outlast a case; a leftover entry would change
  // buttons 5 and 6 in the next one.
  f.m->leaders.fill(-1);
  f.m->env1.email.fill(0);
  Character& partner = place(f, 0, {0, 0, 0.6f}, 180, 0, sex);
  partner.isWantAny = false;
  partner.wantAny = -1;
  walkers::cameraNear(player);
  f.settle();
  // Each side is entered separately, and each can later end without the other.
  player.startTalk2(partner.no, "");
  partner.startTalk2(player.no, "");
  return partner;
}

// The press lasts one frame and the release gets another, so a later click counts as a new press.
// Two frames of game time pass, which is why checks on running timers allow a tolerance.
void click(Field& f, const char* button) {
  eng::input().pressButton(button);
  f.run.runFrames(1);
  eng::input().releaseButton(button);
  f.run.runFrames(1);
}

eng::SceneObject* windowButton(Field& f, int n) {
  eng::Transform* t = f.m->talkWindow->transform().find("Button" + std::to_string(n));
  return t ? &t->gameObject() : nullptr;
}
// A button missing from the window counts as hidden.
bool shown(Field& f, int n) {
  eng::SceneObject* b = windowButton(f, n);
  return b && b->activeSelf();
}
std::string textUnder(eng::SceneObject* o, const char* name) {
  eng::Transform* t = o ? o->transform().find(name) : nullptr;
  auto* text = t ? t->gameObject().getComponent<eng::Text>() : nullptr;
  return text ? text->text : "<none>";
}
std::string caption(Field& f, int n) { return textUnder(windowButton(f, n), "Text"); }
std::string prompt(const Character& player) {
  auto* text = player.ActionText1 ? player.ActionText1->getComponent<eng::Text>() : nullptr;
  return text ? text->text : "<none>";
}

TEST(TalkWindow, OpensOnceWithTheButtonsTheRelationAllows) {
  Field f(2);
  ASSERT_TRUE(f.ready());
  enum Setup { lover, sameSexRated50, otherSexRated50, clubLeader, knownAccount, clerkWithItem, partnerHolds };
  const struct {
    // Each row gives the expected buttons for one setup. A rating of 50 offers confession to
    // either sex but a hug only to the same sex, as the player's sex is 0 and the partner's is 0
    // or 1. An empty club means button 5 stays hidden.
    Setup setup;
    bool kiss, confess, hug, give, sns;
    const char* club;
    const char* give3;
  } cases[] = {
      {lover, true, false, true, false, true, "", "Give"},
      {sameSexRated50, false, true, true, false, true, "", "Give"},
      {otherSexRated50, false, true, false, false, true, "", "Give"},
      {clubLeader, false, false, false, false, true, "Join music club ", "Give"},
      {knownAccount, false, false, false, false, false, "", "Give"},
      {clerkWithItem, false, false, false, true, true, "", "Sell"},
      {partnerHolds, false, false, false, false, true, "", "Give"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.setup);
    Character& partner = talkTo(f, c.setup == otherSexRated50 ? 1 : 0);
    Character& player = *f.player;
    switch (c.setup) {
      case lover:
        partner.lover = player.no;
        player.lover = partner.no;
        partner.kissTimer = 0;
        break;
      case sameSexRated50:
      case otherSexRated50:
        player.reputation[static_cast<std::size_t>(partner.no)] = 50;
        break;
      case clubLeader:
        // The partner leads two clubs, yet the single button must name just one.
        f.m->leaders[3] = partner.no;
        f.m->leaders[7] = partner.no;
        break;
      case knownAccount:
        f.m->env1.email[static_cast<std::size_t>(partner.no)] = 1;
        break;
      case clerkWithItem:
        partner.type = 2;
        player.holdItem = f.run.scene().createObject("Pumpkin");
        break;
      case partnerHolds:
        // With both hands full, giving is not offered. This case comes after the clerk's, so its
        // "Give" caption also shows that "Sell" does not stick to the button.
        player.holdItem = f.run.scene().createObject("Pumpkin");
        partner.holdItem = f.run.scene().createObject("Tuna");
        break;
    }
    f.run.runFrames(1);
    ASSERT_TRUE(f.m->talkWindow->activeSelf());
    EXPECT_EQ(textUnder(f.m->talkWindow.get(), "Text"), "Talking");
    EXPECT_EQ(shown(f, 4), c.kiss);
    EXPECT_EQ(shown(f, 7), c.confess);
    EXPECT_EQ(shown(f, 12), c.hug);
    EXPECT_EQ(shown(f, 3), c.give);
    EXPECT_EQ(shown(f, 6), c.sns);
    EXPECT_EQ(shown(f, 5), *c.club != 0);
    if (*c.club) {
      EXPECT_EQ(caption(f, 5), c.club);
    }
    // The caption is checked even where button 3 is hidden.
    EXPECT_EQ(caption(f, 3), c.give3);
    for (int n : {1, 2, 8, 9, 10, 11}) EXPECT_TRUE(shown(f, n)) << n;
    if (c.kiss) {
      EXPECT_EQ(caption(f, 12), "Hug");
    }

    // Opened once: a button shown again by hand stays as it is.
    windowButton(f, 7)->setActive(true);
    // If the window were set up again each frame, this one would hide button 7 in the cases that
    // do not offer confession.
    f.run.runFrames(1);
    EXPECT_TRUE(shown(f, 7));

    player.holdItem = {};
    partner.holdItem = {};
    // Ending the player's side alone is enough to close the window on the next frame.
    player.stopTaklingEachOther();
    f.run.runFrames(1);
    EXPECT_FALSE(f.m->talkWindow->activeSelf());
  }
}

TEST(TalkWindow, TheFoodWishIsAskedAndAnswered) {
  Field f(2);
  ASSERT_TRUE(f.ready());
  enum Answer { yes, no, skip };
  for (Answer answer : {yes, no, skip}) {
    SCOPED_TRACE(answer);
    Character& partner = talkTo(f);
    Character& player = *f.player;
    partner.isWantAny = true;
    partner.wantAny = 3;
    // Starting at -95 makes the ten points lost by a "no" end at -105, which a floor at -100 would
    // not allow.
    partner.reputation[static_cast<std::size_t>(player.no)] = -95;
    f.run.runFrames(1);
    EXPECT_FALSE(f.m->talkWindow->activeSelf());
    // The prompt counts characters from one, so number 0 is shown as "#1".
    const std::string head = "deliver? (X)Skip\n (Y)Yes (B)No (L)Info.\n#" + std::to_string(partner.no + 1) + " ";
    EXPECT_EQ(prompt(player), head + player.getName(partner.no) + "\nEval for you:-95.0");
    click(f, answer == yes ? kY : answer == no ? kB : kX);
    EXPECT_FALSE(partner.isWantAny);
    EXPECT_FALSE(player.isCommunicate);
    // A "yes" clears the asking flag but keeps food 3 as the order still to be delivered; the
    // other answers drop it.
    EXPECT_EQ(partner.wantAny, answer == yes ? 3 : -1);
    EXPECT_FLOAT_EQ(partner.reputation[static_cast<std::size_t>(player.no)], answer == no ? -105 : -95);
    if (answer == yes) {
      EXPECT_EQ(balloon(partner), "thanks!\n" + player.foods[3] + "\nI'm waiting");
    }
    if (answer == skip) {
      EXPECT_FALSE(partner.isCommunicate);
      // Skipping makes the partner wait about 5 s, less the frames already run, while the player
      // stays free at once.
      EXPECT_NEAR(partner.timer2, 5, 0.05f);  // counted down since
      EXPECT_FLOAT_EQ(player.timer2, 0);
      EXPECT_EQ(player.lastCommunicateNo, -1);
    } else {
      EXPECT_TRUE(partner.isCommunicate);  // only the player's side ends
      // After yes or no the partner is still in the talk, so its side is ended by hand before the
      // next pass.
      partner.stopTaklingEachOther();
    }
    EXPECT_FALSE(f.m->talkWindow->activeSelf());
  }
}

TEST(TalkWindow, TheFirstRosterEntryIsNumberOne) {
  Field f(1);
  ASSERT_TRUE(f.ready());
  talkTo(f);
  Character& player = *f.player;
  // The player leaves the partner that talkTo set up, to start again with roster entry 0.
  player.stopTaklingEachOther();
  Character* first = walkers::place(f.run, 0, f.player->transform().position() + eng::Vector3{0, 0, 0.6f});
  ASSERT_TRUE(first);
  freeToTalk(*first);
  first->isWantAny = true;
  first->wantAny = 2;
  // Zero is a real character number here; "nobody" is -1, so a check that treats 0 as no partner
  // would fail this test.
  player.startTalk2(0, "");
  first->startTalk2(player.no, "");
  f.run.runFrames(1);
  const std::string line = prompt(player);
  const std::string tail = "#1 " + player.getName(0) + "\nEval for you:";
  // Only part of the prompt is matched because this test does not set the opinion value printed
  // after it.
  EXPECT_NE(line.find(tail), std::string::npos) << line;
}

TEST(TalkWindow, AnAcceptedConfessionMakesLoversWhoFollowThePlayer) {
  Field f(1);
  ASSERT_TRUE(f.ready());
  Character& partner = talkTo(f);
  Character& player = *f.player;
  player.isConfess = true;
  f.run.runFrames(1);
  // rfind with position 0 can match only at the start, so this tests the prompt's beginning.
  EXPECT_EQ(prompt(player).rfind("Confess (X)Skip\n", 0), 0u) << prompt(player);
  EXPECT_FALSE(f.m->talkWindow->activeSelf());
  click(f, kY);
  EXPECT_EQ(player.lover, partner.no);
  EXPECT_EQ(partner.lover, player.no);
  EXPECT_EQ(partner.state, of(Character::st::FollowMe));
  EXPECT_EQ(partner.goalNo, player.no);
  EXPECT_FALSE(player.isCommunicate);
  // A flag left set would bring up the confession prompt again in the next talk.
  EXPECT_FALSE(player.isConfess);
  EXPECT_EQ(f.hud(), player.getName(player.no) + " and " + player.getName(partner.no) + " have become lovers");
}

TEST(TalkWindow, ARefusedConfessionCostsTenOfTheOpinionUnclamped) {
  Field f(1);
  ASSERT_TRUE(f.ready());
  Character& partner = talkTo(f);
  Character& player = *f.player;
  player.isConfess = true;
  partner.reputation[static_cast<std::size_t>(player.no)] = -95;
  // Taken before any frame runs; talkTo left it at 0, so about -30 is expected after the refusal.
  const float emotion = partner.emotion;
  f.run.runFrames(1);
  click(f, kB);
  EXPECT_FLOAT_EQ(partner.reputation[static_cast<std::size_t>(player.no)], -105);
  EXPECT_NEAR(partner.emotion, emotion - 30, 0.1f);
  EXPECT_EQ(player.lover, -1);
  EXPECT_FALSE(player.isCommunicate);
  // Unlike a "no" to the food wish, a refusal ends the partner's side as well.
  EXPECT_FALSE(partner.isCommunicate);
}

}  // namespace
