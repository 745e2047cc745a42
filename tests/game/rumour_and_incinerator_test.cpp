// The rumour seats, where the seated player pays to start a rumour, and the
// incinerator's door and fire.
#include <gtest/gtest.h>

#include <string>

#include "engine/scene/object.h"
#include "game/character/character.h"
#include "game/manager/main.h"
#include "game/manager/main2.h"
#include "game/manager/scene_util.h"
#include "game/player/action_rows.h"
#include "game/player_rows.h"
#include "game/talk_scene.h"
#include "game/world/incinerator.h"

namespace {

using game::Character;
using game::Main;
using game::RowOutcome;
using reaction_scene::Field;
using namespace player_rows;

// "#<no + 1><name>" as the rumour's message writes a character.
std::string numbered(const Character& c, int no2) {
  // `no2` is zero-based and the text counts from 1, so 0 becomes "#1" and the name. The name is
  // looked up through `c` by number, which lets one character write another: `numbered(carrier,
  // subject)` gives the subject's name.
  std::string out = "#";
  out += std::to_string(no2 + 1);
  out += c.getName(no2);
  return out;
}

// Owns the scene for one test. Each test asserts `f.ready()` first, because every helper here goes
// through the player or the roster.
struct Terminal {
  Field f{1};
  Character& player() { return *f.player; }

  // The player at way point `seat`, seated or standing, with `cents`.
  void sitAt(int seat, bool seated, int cents) {
    // These assertions return from this helper alone. The calling test runs on after a failure
    // here, with the player not moved.
    auto* main2 = game::componentAt<game::Main2>(player().main2);
    ASSERT_TRUE(main2);
    ASSERT_GT(main2->wayPoints.size(), 16u);
    player().transform().setPosition(main2->wayPoints[static_cast<std::size_t>(seat)]->transform().position());
    player().isSitdown = seated;
    player().money = cents;
    // Blanking the message and the prompts makes the later checks of `hud()` and `prompt1` show
    // what the row under test wrote, not what an earlier case left.
    player().showMessage("");
    clearPrompts(f);
  }
  // Every living student but `except` carries a bad rumour already.
  void everyoneButCarriesABadRumour(int except) {
    for (std::size_t n = 0; n < Main::chcc.size(); ++n)
      if (Character* c = Main::rosterCharacter(static_cast<int>(n))) {
        // -1 stands for no rumour. Any other value is the roster number of its subject, so 0 means
        // a rumour about character 0. Roster places without a character are skipped.
        c->badRumorNo = static_cast<int>(n) == except ? -1 : 0;
        c->goodRumorNo = -1;
      }
  }
};

TEST(RumourAndIncinerator, TheSeatsOfferARumourOnlyToASeatedPlayerWithTenDollars) {
  Terminal t;
  ASSERT_TRUE(t.f.ready());
  // Money is in cents and the price is 1000. The 999 case is one cent short and pins the limit;
  // the standing case has enough money and fails on the seat alone.
  const struct {
    int seat;
    bool seated;
    int cents;
    const char* prompt;  // nullptr: none
  } cases[] = {
      {15, true, 1000, "(A)post Bad Rumor($10)"},
      {16, true, 1000, "(A)post Good Rumor($10)"},
      {15, true, 999, nullptr},
      {15, false, 1000, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.seat) + (c.seated ? " seated " : " standing ") + std::to_string(c.cents));
    t.sitAt(c.seat, c.seated, c.cents);
    EXPECT_EQ(run(t.f, game::rumourTerminalRow, -1, 0), c.prompt ? RowOutcome::endFrame : RowOutcome::notApplicable);
    EXPECT_EQ(prompt1(t.f), c.prompt ? c.prompt : "");
  }
}

TEST(RumourAndIncinerator, ABadRumourGoesToAStudentWhoCarriesNoneYet) {
  Terminal t;
  ASSERT_TRUE(t.f.ready());
  // With everyone else already carrying a bad rumour, this character is the one possible receiver,
  // so the random choice has a known result.
  Character& carrier = t.f.at(0);
  carrier.type = 0;
  carrier.isDead = false;
  t.everyoneButCarriesABadRumour(carrier.no);
  t.sitAt(15, true, 2500);
  click(t.f, {kA});
  ASSERT_EQ(run(t.f, game::rumourTerminalRow, -1, 0), RowOutcome::endFrame);
  EXPECT_EQ(t.player().money, 1500);
  ASSERT_GE(carrier.badRumorNo, 0);
  // The subject is drawn at random, so the test can only require that nobody receives a rumour
  // about themselves and that the power lies in 30..69.
  EXPECT_NE(carrier.badRumorNo, carrier.no);
  EXPECT_GE(carrier.badRumorPower, 30);
  EXPECT_LE(carrier.badRumorPower, 69);
  const int subject = carrier.badRumorNo;
  EXPECT_EQ(t.f.hud(), numbered(carrier, carrier.no) + " received " + numbered(carrier, subject) + "'s bad rumor");

  // Now nobody is left to carry another bad rumour: nothing happens, nothing is paid.
  t.sitAt(15, true, 1500);
  // `sitAt` has just blanked the message, so the empty `hud()` below proves that this click wrote
  // none.
  click(t.f, {kA});
  run(t.f, game::rumourTerminalRow, -1, 0);
  EXPECT_EQ(t.player().money, 1500);
  EXPECT_EQ(carrier.badRumorNo, subject);
  EXPECT_EQ(t.f.hud(), "");

  // A good rumour may still go to a carrier of a bad one.
  for (std::size_t n = 0; n < Main::chcc.size(); ++n)
    if (Character* c = Main::rosterCharacter(static_cast<int>(n))) c->goodRumorNo = static_cast<int>(n) == carrier.no ? -1 : 0;
  t.sitAt(16, true, 1000);
  click(t.f, {kA});
  run(t.f, game::rumourTerminalRow, -1, 0);
  EXPECT_EQ(t.player().money, 0);
  EXPECT_GE(carrier.goodRumorNo, 0);
}

TEST(RumourAndIncinerator, TheChineseGoodRumourNamesTheSubjectFirst) {
  Terminal t;
  ASSERT_TRUE(t.f.ready());
  Character& carrier = t.f.at(0);
  carrier.type = 0;
  for (std::size_t n = 0; n < Main::chcc.size(); ++n)
    if (Character* c = Main::rosterCharacter(static_cast<int>(n))) c->goodRumorNo = static_cast<int>(n) == carrier.no ? -1 : 0;
  Main::English = false;
  t.sitAt(16, true, 1000);
  click(t.f, {kA});
  run(t.f, game::rumourTerminalRow, -1, 0);
  // `English` is shared by all tests in the process. It goes back to true before the first
  // assertion on the result, so a failure cannot leave the other tests in Chinese.
  Main::English = true;
  const int subject = carrier.goodRumorNo;
  ASSERT_GE(subject, 0);
  EXPECT_EQ(t.f.hud(), numbered(carrier, subject) + "好的谣言" + numbered(carrier, carrier.no) + "接收");
}

TEST(RumourAndIncinerator, TheIncineratorPromptFollowsItsState) {
  Terminal t;
  ASSERT_TRUE(t.f.ready());
  Main& m = *t.f.m;
  ASSERT_GT(m.points.size(), 22u);
  ASSERT_TRUE(m.points[22]);
  auto* furnace = game::componentAt<game::incinerator>(m.incinerator);
  ASSERT_TRUE(furnace);
  t.player().transform().setPosition(m.points[22]->transform().position());
  const struct {
    int state;
    const char* prompt;
    int a;
  } cases[] = {{0, "(A)Open Incinerator\n(X)Burn", 2}, {1, "(A)Close Incinerator\n(X)Burn", 1}, {2, nullptr, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.state);
    // Both values are set again before each run, since the row writes to the furnace and a
    // leftover would decide the next check.
    furnace->state = c.state;
    furnace->sw = 0;
    clearPrompts(t.f);
    EXPECT_EQ(run(t.f, game::incineratorRow, -1, 0), c.prompt ? RowOutcome::endFrame : RowOutcome::notApplicable);
    EXPECT_EQ(prompt1(t.f), c.prompt ? c.prompt : "");
    if (!c.prompt) continue;
    click(t.f, {kA});
    furnace->state = c.state;
    furnace->sw = 0;
    run(t.f, game::incineratorRow, -1, 0);
    EXPECT_EQ(furnace->sw, c.a);
    // With both buttons down, X wins: `sw` becomes 3 in state 0 and in state 1, not the 2 or 1
    // that A alone gives.
    click(t.f, {kA, kX});
    furnace->state = c.state;
    furnace->sw = 0;
    run(t.f, game::incineratorRow, -1, 0);
    EXPECT_EQ(furnace->sw, 3);
  }
}

}  // namespace
