// The shrine maiden's number lottery against the local test server, on a
// pinned wall clock: the window text, the guess, what each answer pays and
// says, the waiting times, and the failures that must charge nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/time.h"
#include "engine/render/text_mesh.h"
#include "engine/scene/object.h"
#include "game/character/character.h"
#include "game/manager/main.h"
#include "game/online_scene.h"

namespace {

using game::Character;
using game::Main;
using game_test::OnlineScene;
using nettest::Fault;

// The engine's wall clock is global, so the constructor hands it this fixture's clock and the
// destructor takes it away again. Leaving it installed would keep a pointer to a destroyed clock
// for the next test.
class LotteryTest : public ::testing::Test {
 protected:
  LotteryTest() : clock_(eng::LocalDateTime{2026, 12, 27, 10, 0, 0, 0}) { eng::setWallClock(&clock_); }
  ~LotteryTest() override { eng::setWallClock(nullptr); }

  // Reads the same pinned clock the game is given, so a waiting time can be compared for equality,
  // with no tolerance.
  std::int64_t now() const { return clock_.localEpochSeconds(); }

  // The lottery as the player's offer opens it: both held, the window shown.
  Character* open(OnlineScene& o, double wait = 2) {
    Main& m = *o.s.main;
    m.reimuNo = 0;  // roster 0 stands in for the shrine maiden
    Character* maiden = o.game.character(0);
    // The offer itself is skipped, so its two flags are set here by hand on both sides; the tests
    // check later when each side loses them.
    for (Character* c : {o.s.player, maiden}) {
      c->wait = true;
      c->isKuji = true;
    }
    m.kujiWindow(1);
    o.run(0.2, wait);
    return maiden;
  }
  std::string windowText(OnlineScene& o) { return game_test::uiText(o.game.find("/Canvas/Kuji/Text")); }
  std::string balloon(Character* c) { return c->fukidasi->getComponent<eng::TextMesh>()->text; }

  eng::FixedWallClock clock_;
};

TEST_F(LotteryTest, ThePrizeShowsInEachLanguageAndTheGuessIsSentWithoutZeros) {
  OnlineScene o;
  o.server.setKuji(1234, 7, 3);
  Main::English = true;
  open(o);
  EXPECT_EQ(windowText(o), "3th lottery $5\nCorrect prize $27\nchallenge 7");
  Main::English = false;
  // The text is built for the language in force when the window opens, so it is opened again after
  // the switch. Yen amounts are a hundred times the dollar ones: $27 against 2700.
  o.s.main->kujiWindow(1);
  o.run(0.2);
  EXPECT_EQ(windowText(o), "第31次彩票500日元\n正确号码2700日元\n挑战7回");

  // Each press adds one to the digit of that button: four presses of 3 make the third digit 4, two
  // of 4 make the last one 2.
  for (int b : {3, 3, 3, 3, 4, 4}) o.s.main->onButtonClick(13, b);
  EXPECT_EQ(game_test::uiText(o.game.find("/Canvas/Kuji/Text (1)")), "0042");
  o.s.main->onButtonClick(13, 9);
  EXPECT_FALSE(o.game.find("/Canvas/Kuji")->activeSelf());
  o.run(0.2);
  EXPECT_TRUE(o.server.received("kuji.cgi?act=kuji&val=42"));
}

TEST_F(LotteryTest, EachAnswerPaysSaysAndWaitsAnHour) {
  OnlineScene o;
  Main& m = *o.s.main;
  Main::English = true;
  o.server.setKuji(1234, 7, 3);
  struct Case {
    const char* reply;
    int moneyChange;
    std::string said;
  };
  // The guess is 42 throughout.
  const std::vector<Case> cases = {
      {"upper", -500, "The answer \nis upper than \n42"},
      {"lower", -500, "The answer \n is lower than \n42"},
      {"maybe", 0, "failed"},
      {"good", 2700, "Correct!\nprize is $27"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reply);
    Character* maiden = open(o);
    auto* animator = maiden->anim->getComponent<eng::Animator>();
    // Fixes the answer to the guess itself; the window text comes from another request, kuji3, and
    // is not touched by this.
    o.server.setReply("kuji", c.reply);
    m.kujiNumber1 = m.kujiNumber2 = 0;
    m.kujiNumber3 = 4;
    m.kujiNumber4 = 2;
    // Set afresh for each case so that gains do not add up: "upper" leaves 500, "good" leaves
    // 3700, the full prize with no 500 taken off.
    o.s.player->money = 1000;
    m.onButtonClick(13, 9);
    o.run(0.2);
    EXPECT_EQ(o.s.player->money, 1000 + c.moneyChange);
    EXPECT_EQ(balloon(maiden), c.said);
    // The hour also runs after a reply that is none of the known answers and costs nothing.
    EXPECT_EQ(m.env1.kujiTimer2, now() + 3600);
    // The animator may still be blending into the pose, so the state it is heading for counts as
    // well.
    const bool joyful = animator->getCurrentState(0).name == "Joy" || animator->getNextState(0).name == "Joy";
    EXPECT_EQ(joyful, c.moneyChange > 0);
    EXPECT_TRUE(o.s.player->isKuji) << "held 3 s after the answer";
    o.run(3.1);
    EXPECT_FALSE(o.s.player->isKuji);
    EXPECT_FALSE(o.s.player->wait);
    EXPECT_TRUE(maiden->isKuji) << "the maiden 5 s more";
    o.run(5.1);
    EXPECT_FALSE(maiden->isKuji);
  }

  // The Chinese "upper" sentence says the answer is higher.
  Main::English = false;
  // The digits are not set again: the 42 in this sentence is what the last case left.
  Character* maiden = open(o);
  o.server.setReply("kuji", "upper");
  m.onButtonClick(13, 9);
  o.run(0.2);
  EXPECT_EQ(balloon(maiden), "正确答案是\n42比\n更高");
}

TEST_F(LotteryTest, AFailedGuessChargesNothingAndCancelWaitsTenSeconds) {
  OnlineScene o;
  Main& m = *o.s.main;
  Character* maiden = open(o);
  // Taken after the window has opened, so a later difference could come only from the guess.
  const std::int64_t before = m.env1.kujiTimer2;
  o.s.player->money = 800;
  o.server.setFault("kuji", Fault::Http500);
  m.onButtonClick(13, 9);
  o.run(0.3);
  // Both are let go within 0.3 s here, not after the 3 and 8 s that follow an answer.
  EXPECT_EQ(o.s.player->money, 800);
  EXPECT_FALSE(o.s.player->isKuji);
  EXPECT_FALSE(maiden->isKuji);
  EXPECT_FALSE(o.s.player->wait);
  EXPECT_EQ(m.env1.kujiTimer2, before);
  EXPECT_TRUE(o.game.log.contains("webApi error:HTTP 500"));

  open(o);
  m.onButtonClick(13, 10);
  // No frame runs between the button and these checks: cancelling takes effect inside the click.
  EXPECT_EQ(m.env1.kujiTimer2, now() + 10);
  EXPECT_FALSE(o.s.player->wait);
  EXPECT_FALSE(maiden->wait);
  EXPECT_FALSE(o.game.find("/Canvas/Kuji")->activeSelf());
}

TEST_F(LotteryTest, TheLastFiveHundredGoOnAnUpper) {
  OnlineScene o;
  open(o);
  // Exactly the price of one guess, so the payment has to bring it to 0.
  o.s.player->money = 500;
  o.server.setReply("kuji", "upper");
  o.s.main->onButtonClick(13, 9);
  o.run(0.3);
  EXPECT_EQ(o.s.player->money, 0);
  EXPECT_GT(o.s.main->env1.kujiTimer2, now());
}

TEST_F(LotteryTest, AClosedWindowAndBadNumbersKeepTheText) {
  OnlineScene o;
  Main& m = *o.s.main;
  o.server.setFault("kuji3", Fault::Hold);
  open(o, 0);
  // Runs in short steps until the server holds the text request. Closing the window earlier would
  // not test a reply that arrives late.
  for (int i = 0; i < 100 && o.server.heldNow() == 0; ++i) o.run(0.02, 0.05);
  ASSERT_EQ(o.server.heldNow(), 1);
  auto* text = o.game.find("/Canvas/Kuji/Text");
  // A marker no reply would produce, so a late or bad reply that writes anything shows up.
  text->getComponent<eng::Text>()->text = "before";
  m.kujiWindow(0);
  o.server.release();
  o.run(0.5);
  EXPECT_EQ(game_test::uiText(text), "before");

  o.server.setFault("kuji3", Fault::None);
  // In turn: a number above the range, one below it, a word, and a reply with its second part
  // absent.
  for (const char* reply : {"99999999999/1", "7/-1", "seven/1", "7"}) {
    SCOPED_TRACE(reply);
    o.server.setReply("kuji3", reply);
    m.kujiWindow(1);
    o.run(0.3);
    EXPECT_EQ(game_test::uiText(text), "before");
  }
  EXPECT_TRUE(o.game.log.contains("webApi kuji3: the prize and level are not whole numbers in 0..100000"));
}

}  // namespace
