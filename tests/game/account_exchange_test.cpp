// Asking a talk partner for its social-network account, and the phone
// timeline that keeps the lines of calls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/character/character.h"
#include "game/manager/main.h"
#include "game/phone_list.h"
#include "game/talk_scene.h"
#include "game/ui/button_click_binding.h"
#include "game/walkers.h"

namespace {

using game::Character;
using game::Main;
using reaction_scene::Field;
using namespace talk_scene;
using phone_list::bindings;
using phone_list::rowText;

// The player and character 0 talking 0.6 m apart with the given opinions.
Character& partnerFor(Field& f, int type, float playerOpinion, float partnerOpinion) {
  f.putPlayer({0, 0, 0});
  Character& player = *f.player;
  freeToTalk(player);
  Character& partner = place(f, 0, {0, 0, 0.6f}, 180, type);
  // Each character keeps its own opinions, indexed by the other's number: playerOpinion is what
  // the player thinks of the partner, and partnerOpinion is the reverse.
  player.reputation[static_cast<std::size_t>(partner.no)] = playerOpinion;
  partner.reputation[static_cast<std::size_t>(player.no)] = partnerOpinion;
  walkers::cameraNear(player);
  f.settle();
  // The talk is opened from both sides, each given the other's number, so a test can start
  // GetEmail at once.
  player.startTalk2(partner.no, "");
  partner.startTalk2(player.no, "");
  return partner;
}

TEST(AccountExchange, WhoGivesTheirAccount) {
  Field f(1);
  ASSERT_TRUE(f.ready());
  // The rows sit on both sides of the conditions. With the player's opinion at 20 a student agrees
  // at 50, but at 19 refuses even at 100; types 40 and 47 refuse at 100 too, where the delinquent
  // agrees at 80.
  const struct {
    const char* what;
    int type;
    float playerOpinion, partnerOpinion;
    bool agrees;
  } cases[] = {
      {"a fond student", 0, 20, 50, true},
      {"a fond teacher", 1, 20, 50, true},
      {"a fond delinquent", 48, 20, 80, true},
      {"a fond crowd character", 40, 20, 100, false},
      {"a fond maid", 47, 20, 100, false},
      {"a fond student the player hardly likes", 0, 19, 100, false},
      {"a student who dislikes the player", 0, 50, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Character& partner = partnerFor(f, c.type, c.playerOpinion, c.partnerOpinion);
    Character& player = *f.player;
    // All rows share one Field and the same partner slot. A row that agrees leaves 1 here, and
    // without the reset the next row would get the answer for a known contact.
    f.m->env1.email[static_cast<std::size_t>(partner.no)] = 0;
    // An old balloon or an emotion left by a refusing row would blur the checks below; starting
    // from 0 lets the refusal be read as exactly -30.
    player.showMessage("");
    player.emotion = 0;
    player.startRoutine(player.GetEmail(partner.no));
    // No frame has run since startRoutine, so the question and both freezes must come before the
    // routine's first wait.
    EXPECT_EQ(balloon(player), "Can I have\nyour sns acount?");
    EXPECT_TRUE(player.freeze && partner.freeze);
    EXPECT_FALSE(player.isCommunicate);
    f.run.runSeconds(4.2);
    EXPECT_EQ(f.m->env1.email[static_cast<std::size_t>(partner.no)], c.agrees ? 1 : 0);
    if (c.agrees) {
      EXPECT_EQ(f.hud(), f.m->getName(player.no) + " and " + f.m->getName(partner.no) + " exchanged their SNS acounts.");
      EXPECT_FALSE(player.freeze || partner.freeze);
    } else {
      // A refusal takes longer to finish than a consent: the apology is still on show at 4.2 s,
      // and the release of both characters is checked only after 5 s more.
      EXPECT_EQ(balloon(partner), "I’m sorry");
      EXPECT_FLOAT_EQ(player.emotion, -30);
      f.run.runSeconds(5);
      EXPECT_FALSE(player.freeze || partner.freeze);
    }
  }
}

TEST(AccountExchange, AKnownContactIsNotAskedTwice) {
  Field f(1);
  ASSERT_TRUE(f.ready());
  // By the table above these opinions would win a consent, so the different answer can come only
  // from the entry set to 1 below.
  Character& partner = partnerFor(f, 0, 50, 100);
  Character& player = *f.player;
  f.m->env1.email[static_cast<std::size_t>(partner.no)] = 1;
  player.startRoutine(player.GetEmail(partner.no));
  f.run.runSeconds(2.1);
  EXPECT_EQ(balloon(partner), "I already told you\nDid you forget?");
  EXPECT_FALSE(player.freeze || partner.freeze);
  EXPECT_EQ(f.m->env1.email[static_cast<std::size_t>(partner.no)], 1);
}

std::vector<eng::SceneObject*> rows(Field& f) { return phone_list::rows(*f.m); }

TEST(PhoneTimeline, KeepsTheNewestNineteenLinesStampedByTheClock) {
  Field f(1);
  ASSERT_TRUE(f.ready());
  Main& m = *f.m;
  const int contact = f.at(0).no;
  for (int call = 1; call <= 25; ++call) {
    // The 59 seconds show that the stamp drops seconds and does not round: call 7 falls at
    // 07:12:59 and must read 07:12, call 25 at 07:30:59 must read 07:30.
    m.datetime = static_cast<float>(7 * 3600 + 5 * 60 + 59 + call * 60);
    // A line is filed under its sender, the first argument, and names the receiver in its text.
    // Each call therefore adds one line to the player's list and one to the contact's.
    m.addTimeline(2, contact, "Come here " + std::to_string(call));
    m.addTimeline(contact, 2, "I'm comming");
  }
  EXPECT_EQ(m.timeLineIndex[2], 19);
  EXPECT_EQ(m.timeLineIndex[static_cast<std::size_t>(contact)], 19);
  EXPECT_EQ(m.timeLine[2][0], "Come here 7 to:" + m.getName(contact) + " 07:12");
  EXPECT_EQ(m.timeLine[2][18], "Come here 25 to:" + m.getName(contact) + " 07:30");

  m.datetime = 7 * 3600 + 5 * 60 + 59;
  const int other = 40;
  // These four openers are not kept. Together with the two out-of-range calls below they must
  // leave the count at 1, from the single valid "Hello".
  for (const char* opener : {"Can we talk?", "buzz-buzz", "お話しよう", "ひそひそ"}) m.addTimeline(other, 2, opener);
  m.addTimeline(other, 2, "Hello");
  m.addTimeline(70, 2, "Hello");  // past the roster: nothing, no fault
  m.addTimeline(other, -1, "Hello");
  EXPECT_EQ(m.timeLineIndex[static_cast<std::size_t>(other)], 1);
  EXPECT_EQ(m.timeLine[static_cast<std::size_t>(other)][0], "Hello to:" + m.getName(2) + " 07:05");

  m.showTimeline(2);
  m.showTimeline(2);  // the list is rebuilt, not added to
  const std::vector<eng::SceneObject*> own = rows(f);
  // One header and 19 lines make 20 rows; a second showTimeline that added to the first would give
  // 40.
  ASSERT_EQ(own.size(), 20u);
  EXPECT_EQ(own[0]->name(), "Node(Clone)");
  EXPECT_FALSE(own[0]->getComponentInChildren<game::buttonClickBinding>(true));
  EXPECT_EQ(rowText(*own[0]), m.getName(2) + " timeline");
  // Rows run newest first while storage runs oldest first, so row 1 shows entry 18 and row 19
  // shows entry 0.
  EXPECT_EQ(rowText(*own[1]), m.timeLine[2][18]);
  EXPECT_EQ(rowText(*own[19]), m.timeLine[2][0]);
}

TEST(PhoneTimeline, AContactsHeaderCallsShowsAndDeletes) {
  Field f(1);
  ASSERT_TRUE(f.ready());
  Main& m = *f.m;
  const int contact = f.at(0).no;
  m.addTimeline(contact, 2, "I'm comming");
  m.showTimeline(contact);
  const std::vector<eng::SceneObject*> list = rows(f);
  ASSERT_EQ(list.size(), 2u);
  // Unlike the player's own header, a contact's carries three click bindings, each with the
  // contact's number as its second value.
  EXPECT_EQ(bindings(*list[0]), (std::vector<std::pair<int, int>>{{6, contact}, {7, contact}, {9, contact}}));
  EXPECT_EQ(rowText(*list[1]), m.timeLine[static_cast<std::size_t>(contact)][0]);
  m.showTimeline(70);  // outside the roster: the list stays
  EXPECT_EQ(rows(f).size(), 2u);
}

}  // namespace
