// The talk window's buttons as the player clicks them in a conversation, and
// whether a character lets the player talk to it at all.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/random.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/object.h"
#include "game/character/character.h"
#include "game/character/walk_support.h"
#include "game/combat/time_bomb.h"
#include "game/held_items.h"
#include "game/manager/main.h"
#include "game/manager/scene_util.h"
#include "game/talk_scene.h"
#include "game/walkers.h"

namespace {

using game::Character;
using game::Main;
using reaction_scene::Field;
using namespace talk_scene;

// Drives the talk window by button number and checks what a click does to both speakers: opinions,
// money, held items, clubs and cooldowns. talkTo puts the player and character 0 face to face and
// opens the conversation on both sides; a test then sets the fields its case depends on and calls
// talkWindowButtonClick. The same two characters serve case after case, so values left by one case
// are reset before or after the next. The last test asks Talkable2 directly, without a
// conversation.
constexpr int kPraise = 1, kInsult = 2, kGive = 3, kKiss = 4, kClub = 5, kCancel = 8, kHug = 12;

// Opinions have a direction: this reads the first character's row at the second one's number, so
// swapping the arguments gives the other side's view.
float opinion(const Character& of, const Character& about) { return game::rosterRowValue(of.reputation, about.no); }

// The player and character 0 of the field 0.6 m apart, face to face, both
// entered into their conversation.
Character& talkTo(Field& f, int type = 0) {
  f.putPlayer({0, 0, 0});
  Character& player = *f.player;
  freeToTalk(player);
  player.transform().setRotation(eng::Quaternion::identity());
  Main::isGunUse = false;
  Character& partner = place(f, 0, {0, 0, 0.6f}, 180, type);
  walkers::cameraNear(player);
  f.settle();
  // Both sides are entered, since a conversation is a state on each character; the tests check the
  // two isCommunicate flags separately.
  player.startTalk2(partner.no, "");
  partner.startTalk2(player.no, "");
  return partner;
}

// A window that does not exist counts as not shown, the same as a hidden one.
bool talkWindowShown(Field& f) {
  const eng::SceneObject* window = f.m->talkWindow.get();
  return window && window->activeSelf();
}

TEST(TalkMenu, PraiseAndInsultMoveBothOpinionsByTheSameDraw) {
  Field f(1);
  ASSERT_TRUE(f.ready());
  const struct {
    int button;
    float low, high;
  } cases[] = {{kPraise, 15, 34}, {kInsult, -14, -5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    Character& partner = talkTo(f);
    Character& player = *f.player;
    // Zeroed for each case so that the 1 left by praise cannot pass for the work of the insult
    // that follows.
    f.m->mis1.locked[2] = 0;
    // talkTo starts the talk through the characters, so the window is opened here by hand; finding
    // it closed afterwards is then the click's doing.
    f.m->talkWindow->setActive(true);
    // Opinions carry over from case to case, so the change is measured against the value just
    // before the click.
    const float partnerBefore = opinion(partner, player), playerBefore = opinion(player, partner);
    f.m->talkWindowButtonClick(c.button);
    const float change = opinion(partner, player) - partnerBefore;
    EXPECT_GE(change, c.low);
    EXPECT_LE(change, c.high);
    // The first change is random within its range. Matching the second to it exactly shows that
    // one draw serves both, where two draws would usually differ.
    EXPECT_FLOAT_EQ(opinion(player, partner) - playerBefore, change);
    EXPECT_EQ(f.m->mis1.locked[2], c.button == kPraise ? 1 : 0);
    EXPECT_FALSE(talkWindowShown(f));
    EXPECT_FALSE(player.isCommunicate);
    EXPECT_TRUE(partner.isCommunicate);  // the partner's side ends on its own
  }
}

// Money is counted in hundredths of the shown dollar: 100 is "+$1" and 50 is "+$0.5". A clerk with
// 60 can pay 50 for the pumpkin but not 100 for the tuna, and then money and item stay where they
// were.
TEST(TalkMenu, TheClerkBuysWhatItCanAfford) {
  Field f(1);
  ASSERT_TRUE(f.ready());
  const struct {
    const char* what;
    int clerkMoney;
    bool sold;
    int price;
    const char* text;
  } cases[] = {
      {"foods/Tuna", 200, true, 100, "+$1"},
      {"foods/Pumpkin", 200, true, 50, "+$0.5"},
      {"foods/Pumpkin", 60, true, 50, "+$0.5"},
      {"foods/Tuna", 60, false, 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.what) + " to a clerk with " + std::to_string(c.clerkMoney));
    Character& clerk = talkTo(f, static_cast<int>(game::CharacterType::clerk));
    Character& player = *f.player;
    clerk.money = c.clerkMoney;
    player.money = 0;
    f.run.runSeconds(0.35);  // one floating text per character every 0.3 s
    // Held through an ObjectRef because a sold item is destroyed: the reference then reads as
    // empty, which the check on !item relies on. A plain pointer would be left dangling.
    const eng::ObjectRef item = held_items::holdFrom(f.run, player, c.what);
    ASSERT_TRUE(item);
    floatingTexts(f);
    f.m->talkWindowButtonClick(kGive);
    f.run.runFrames(1);
    EXPECT_EQ(player.money, c.price);
    // For the refused sale the price column is 0, so this line also checks that the clerk still
    // has its 60.
    EXPECT_EQ(clerk.money, c.clerkMoney - c.price);
    EXPECT_EQ(!item, c.sold);
    EXPECT_EQ(!player.holdItem, c.sold);
    if (c.sold) {
      EXPECT_EQ(player.isItemHave, -1);
      EXPECT_EQ(balloon(clerk), "Thank you!\nI buy it");
      EXPECT_EQ(floatingTexts(f), std::vector<std::string>{c.text});
    } else {
      EXPECT_NE(balloon(clerk), "Thank you!\nI buy it");
      // The unsold item is still in the player's hand and would be in the way of the next case.
      player.itemDelete();
    }
  }
}

TEST(TalkMenu, GiftsGoWhereTheyBelong) {
  Field f(1);
  ASSERT_TRUE(f.ready());
  const struct {
    const char* what;
    const char* item;
    int wish;        // the partner's pending wish, -1 none
    float opinion;   // the partner's of the player
    const char* line;  // the partner's balloon after the gift, "" not checked
    // Run straight after the click while the item still exists, so a check may look at the item
    // itself. The hat check also asks for a number above 0, because hatNo returns 0 for an unknown
    // name and 0 == 0 would pass.
    std::function<bool(Field&, Character&, eng::SceneObject&)> holds;
  } cases[] = {
      {"cat ears", "Neko02", -1, 10, "", [](Field&, Character& p, eng::SceneObject&) { return p.nekoMimi == 2; }},
      {"a hat", "hats/CapHat", -1, 10, "",
       [](Field& f, Character& p, eng::SceneObject&) { return p.hatNo == f.m->hatNo("CapHat") && p.hatNo > 0; }},
      {"a cat (stowed on the head)", "Cat", -1, 10, "",
       [](Field&, Character& p, eng::SceneObject& o) {
         return p.playerHead && o.transform().parent() == &p.playerHead->transform();
       }},
      {"a time bomb", "TimeBomb", -1, 10, "Thank you!",
       [](Field&, Character& p, eng::SceneObject& o) {
         auto* bomb = o.getComponent<game::TimeBomb>();
         // The bomb must be both armed and in the partner's hand: giving it away is what sets the
         // trigger.
         return bomb && bomb->trigger && p.holdItem.get() == &o;
       }},
      {"the wished rice ball", "foods/Onigiri", 16, 10, "Thank you!\nI believe you",
       [](Field&, Character& p, eng::SceneObject&) { return p.wantAny == -1; }},
      {"a cola for one who wants a rice ball", "foods/Cola", 16, 10, "Onigiri\nquite unlike",
       [](Field&, Character& p, eng::SceneObject& o) { return p.wantAny == 16 && p.holdItem.get() == &o; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Character& partner = talkTo(f);
    Character& player = *f.player;
    // The partner is the same character in every case, so ears or a hat from an earlier gift have
    // to come off first.
    partner.hatNo = partner.nekoMimi = 0;
    // Wish 16 is the rice ball, the position of Onigiri in the pickup sensor's food table. The
    // right gift clears the wish to -1; a wrong one is still taken, but the wish stays.
    partner.wantAny = c.wish;
    partner.reputation[static_cast<std::size_t>(player.no)] = c.opinion;
    eng::SceneObject* item = held_items::holdFrom(f.run, player, c.item);
    ASSERT_TRUE(item);
    f.m->talkWindowButtonClick(kGive);
    EXPECT_TRUE(c.holds(f, partner, *item));
    if (*c.line) {
      EXPECT_EQ(balloon(partner), c.line);
    }
    EXPECT_FALSE(player.holdItem);
    EXPECT_EQ(player.isItemHave, -1);
    EXPECT_FALSE(player.isCommunicate);
    // Depending on the gift the item may now be in the partner's hand, on its head or elsewhere,
    // so it is destroyed directly and the hand emptied before the next round.
    f.run.scene().destroy(item);
    partner.holdItem = {};
    f.run.runFrames(1);
  }
}

TEST(TalkMenu, ChocolateThanksByTheSurnameAndAColdPartnerTakesNothing) {
  Field f(1);
  ASSERT_TRUE(f.ready());
  Character& partner = talkTo(f);
  Character& player = *f.player;
  partner.reputation[static_cast<std::size_t>(player.no)] = 10;
  eng::SceneObject* choco = held_items::holdFrom(f.run, player, "foods/choco");
  ASSERT_TRUE(choco);
  f.m->talkWindowButtonClick(kGive);
  EXPECT_EQ(balloon(partner), player.getLname(player.no) + "\nchoco!\nThanks!");
  // Chocolate is worth at least 40 points, so from 10 the opinion must reach 50 or more.
  EXPECT_GE(opinion(partner, player), 10 + 40);
  EXPECT_FALSE(player.holdItem);

  Character& cold = talkTo(f);
  // This is the character that was just given chocolate, so its hand is emptied to keep that from
  // influencing the refusal.
  cold.holdItem = {};
  // With an opinion of -1 even the wished rice ball is turned down. At 10, in the gift test, the
  // same item is accepted.
  cold.reputation[static_cast<std::size_t>(player.no)] = -1;
  cold.wantAny = 16;
  eng::SceneObject* onigiri = held_items::holdFrom(f.run, player, "foods/Onigiri");
  ASSERT_TRUE(onigiri);
  f.m->talkWindowButtonClick(kGive);
  EXPECT_EQ(balloon(cold), "Not for me");
  EXPECT_EQ(player.holdItem.get(), onigiri);
  EXPECT_EQ(cold.wantAny, 16);
  EXPECT_TRUE(player.isCommunicate);  // the conversation and its window stay
}

// The draw runs from 0 to 9999 and a value below 1000 refuses, so about one try in ten fails even
// between lovers: 999 refuses, 1000 accepts.
TEST(TalkMenu, KissAndHugAreRefusedBelowADrawOf1000) {
  Field f(1);
  ASSERT_TRUE(f.ready());
  for (int button : {kKiss, kHug}) {
    bool refused = false, accepted = false;
    // Seeds are tried until both outcomes have been seen, at most 199 of them.
    for (std::uint32_t seed = 1; seed < 200 && !(refused && accepted); ++seed) {
      Character& partner = talkTo(f);
      Character& player = *f.player;
      partner.lover = player.no;
      player.lover = partner.no;
      eng::gameRandom().setSeed(seed);
      // A copy of the freshly seeded generator foretells the click's draw without using it up.
      // This holds only while the refusal draw is the first one the click makes; an earlier draw
      // in that path would make the forecast wrong.
      eng::Random probe = eng::gameRandom();
      const bool refuse = probe.range(0, 9999) < 1000;
      // An outcome that has already been checked is skipped, so each button is clicked at most
      // twice.
      if ((refuse && refused) || (!refuse && accepted)) continue;
      SCOPED_TRACE((button == kKiss ? "kiss, seed " : "hug, seed ") + std::to_string(seed));
      f.m->talkWindowButtonClick(button);
      if (refuse) {
        refused = true;
        EXPECT_EQ(balloon(partner), "kiss\nJust a moment");
        // The timer tells the outcomes apart: 15 after a refusal, 240 after an accepted kiss or
        // hug.
        EXPECT_FLOAT_EQ(partner.kissTimer, 15);
        EXPECT_EQ(partner.lastCommunicateNo, -1);
        EXPECT_FALSE(partner.isCommunicate);
      } else {
        accepted = true;
        EXPECT_FLOAT_EQ(partner.kissTimer, 240);
      }
      EXPECT_FALSE(player.isCommunicate);
      // The click may leave routines running and both characters frozen. Stopping them and
      // clearing the flags gives the next seed a free pair.
      player.stopAllRoutines();
      partner.freeze = player.freeze = false;
      partner.lover = player.lover = -1;
    }
    // Without this the loop could run out of seeds with one branch never tried and the test would
    // still pass.
    EXPECT_TRUE(refused && accepted);
  }
}

// Reads whether the band is drawn, not the isArmBand flag. A missing band or renderer counts as
// not shown.
bool armBandShown(const Character& c) {
  const auto* renderer = game::componentAt<eng::MeshRenderer>(c.armBand);
  return renderer && renderer->enabled;
}

TEST(TalkMenu, CouncilAndClubsAreJoinedAndQuit) {
  Field f(1);
  ASSERT_TRUE(f.ready());
  Character& player = *f.player;
  player.clubNo = 0;
  player.isArmBand = false;
  const std::string name = f.m->getName(player.no);

  Character& head = talkTo(f);
  head.clubNo = 100;
  // Cleared first so that the 1 expected below must come from joining.
  f.m->mis1.locked[16] = 0;
  f.m->talkWindowButtonClick(kClub);
  // The head has club number 100 but the new member gets 102, so joining the council does not copy
  // the partner's number as joining a club does.
  EXPECT_EQ(player.clubNo, 102);
  EXPECT_TRUE(player.isArmBand);
  EXPECT_TRUE(armBandShown(player));
  EXPECT_EQ(player.armBand ? player.armBand->name() : "", "ArmBand");
  EXPECT_EQ(f.hud(), name + " joined Council");
  EXPECT_EQ(balloon(head), "Welcome!");
  EXPECT_EQ(f.m->mis1.locked[16], 1);

  // One button both joins and quits: now that the player is a member, the same click in a new
  // conversation sets the club back to 0 and hides the band.
  talkTo(f).clubNo = 100;
  f.m->talkWindowButtonClick(kClub);
  EXPECT_EQ(player.clubNo, 0);
  EXPECT_FALSE(player.isArmBand);
  EXPECT_FALSE(armBandShown(player));
  EXPECT_EQ(f.hud(), name + " quit Council");

  // The game club's leader takes in a member of the tennis club.
  Character& leader = talkTo(f);
  leader.clubNo = 3;
  // The partner needs both the club number and the leader's entry for that club, so the two are
  // set to match.
  f.m->leaders[3] = leader.no;
  // The player is still in club 1 when asking; joining replaces it with 3 in one step, without
  // quitting first.
  player.clubNo = 1;
  f.m->talkWindowButtonClick(kClub);
  EXPECT_EQ(player.clubNo, 3);
  EXPECT_EQ(f.hud(), name + " joined game club");
  // Opens a fresh conversation with the same character, which is why leader is still valid for the
  // balloon check below.
  talkTo(f);
  f.m->talkWindowButtonClick(kClub);
  EXPECT_EQ(player.clubNo, 0);
  EXPECT_EQ(f.hud(), name + " quit game club");
  EXPECT_EQ(balloon(leader), "Bye");
  f.m->leaders[3] = -1;
}

// Cancel ends the talk for both sides at once, unlike praise, after which the partner's side runs
// on. The partner gets a 5 s cooldown while the player has none and may turn to somebody else.
// With lastCommunicateNo back at -1, Talkable2 would answer with "just a moment" and not "We
// already talked".
TEST(TalkMenu, CancelCoolsThePartnerButNotThePlayer) {
  Field f(1);
  ASSERT_TRUE(f.ready());
  Character& partner = talkTo(f);
  Character& player = *f.player;
  f.m->talkWindowButtonClick(kCancel);
  EXPECT_FLOAT_EQ(partner.timer2, 5);
  EXPECT_FLOAT_EQ(player.timer2, 0);
  EXPECT_EQ(partner.lastCommunicateNo, -1);
  EXPECT_EQ(player.lastCommunicateNo, -1);
  EXPECT_FALSE(partner.isCommunicate);
  EXPECT_FALSE(player.isCommunicate);
  EXPECT_FLOAT_EQ(partner.talkTimer, 1);
  EXPECT_FALSE(talkWindowShown(f));
}

// The first matching reason wins: one who is both cooling down and standing higher speaks of the
// cooldown. Seconds are cut, not rounded, so 7.5 shows as 7 and 3.2 as 3. Distance, a freeze or
// being a zombie refuses without a word.
TEST(TalkMenu, Talkable2GivesItsReasonsInOrder) {
  Field f(1);
  ASSERT_TRUE(f.ready());
  const struct {
    const char* what;
    bool english;
    // Receives the partner first and the player second, and runs after both are placed, so moves
    // are relative to the 0.6 m start: 0.9 more makes 1.5 m.
    std::function<void(Character&, Character&)> set;
    bool talkable;
    const char* line;  // "" the balloon stays empty
  } cases[] = {
      {"one at 0.6 m", true, [](Character&, Character&) {}, true, ""},
      {"one 1.5 m away", true, [](Character& c, Character&) { c.transform().setPosition(c.transform().position() + eng::Vector3(0, 0, 0.9f)); }, false, ""},
      {"the last partner, cooling down", true,
       [](Character& c, Character& p) {
         c.lastCommunicateNo = p.no;
         c.timer2 = 7.5f;
       },
       false, "I'm sorry\nWe already talked\n(7sec)"},
      {"one cooling down", true, [](Character& c, Character&) { c.timer2 = 3.2f; }, false, "just a moment\n(3sec)"},
      {"one cooling down and standing higher", true,
       [](Character& c, Character&) {
         c.timer2 = 3.2f;
         c.transform().setPosition(c.transform().position() + eng::Vector3(0, 0.3f, 0));
       },
       false, "just a moment\n(3sec)"},
      {"one standing higher", true, [](Character& c, Character&) { c.transform().setPosition(c.transform().position() + eng::Vector3(0, 0.3f, 0)); }, false, "It's disturbing others"},
      {"a tired student", true, [](Character& c, Character&) { c.power = 20; }, false, "Sorry\nI'm tired"},
      {"a tired student, in Chinese", false, [](Character& c, Character&) { c.power = 20; }, true, ""},
      {"a frozen one", true, [](Character& c, Character&) { c.freeze = true; }, false, ""},
      {"a zombie", true, [](Character& c, Character&) { c.type = 50; }, false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Both are placed anew for each case, because the changes made by set would otherwise pile up.
    f.putPlayer({0, 0, 0});
    freeToTalk(*f.player);
    Character& partner = place(f, 0, {0, 0, 0.6f}, 180);
    Main::English = c.english;
    c.set(partner, *f.player);
    // No frame runs between set and this call, so the timers still hold exactly the values the
    // expected seconds are worked out from.
    EXPECT_EQ(partner.Talkable2(f.player->no), c.talkable);
    EXPECT_EQ(balloon(partner), c.line);
  }
  // The language is static, so it is put back to English for the tests that follow.
  Main::English = true;
}

}  // namespace
