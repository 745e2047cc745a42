/*
 * Checks the text the player's character builds about others, its own sheet, the class numbers and
 * the turn made by LookAtMe. The tests share a fixture with a game run, a canvas session on that
 * run and student 16; the player is number 2. A test writes character fields directly, then
 * compares the returned string, mostly by fragments. The language flags are static, so the tests
 * that read text set them first.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "engine/anim/animator.h"
#include "engine/scene/object.h"
#include "engine/ui/text.h"
#include "game/canvas_session.h"
#include "game/game_fixture.h"

namespace {

using game::Character;
using game::Main;
using game_test::CanvasSession;
using game_test::GameRun;
using game_test::kOpenGround;

// Matches anywhere in the text, so it says nothing about order or position.
bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Members are initialised in declaration order, and this order matters: the session is built on
// run, and place() needs run to exist before student is made.
class InfoSheetTest : public ::testing::Test {
 protected:
  GameRun run;
  CanvasSession s = game_test::startCanvasSession(run);
  Character* student = place(16);

  // The player, out of the top-menu spot, stands 5 m from the students placed.
  void SetUp() override { s.player->transform().setPosition(kOpenGround); }

  // The offset (3, 0, 4) from the player's spot gives the 5.0 the sheet prints as distance, as the
  // root of 9 + 16 is 5. The fixed name indices keep the printed name predictable.
  Character* place(int no) {
    Character* c = game_test::placeBound(run, no, "Tavinel/npc", kOpenGround + eng::Vector3(3, 0, 4));
    c->lname = 0;
    c->fname = 1;
    return c;
  }
};

TEST_F(InfoSheetTest, TheIdentityLineInEachLanguage) {
  student->clubNo = 1;
  // Indexed by club number, holding the leader's character number.
  s.main->leaders[1] = 16;
  Main::English = true;
  const std::string english = s.player->information0(16);
  // rfind from position 0 matches only at the start, so this header must open the sheet. The
  // printed number is one above the index: 16 reads #17.
  EXPECT_TRUE(english.rfind("三上 Miyoshi's information\n\n#17 Class 3 Club:Tennis(Leader)\n", 0) == 0) << english;
  Main::English = false;
  EXPECT_TRUE(has(s.player->information0(16), "学籍番号#17 等级:3组 俱乐部:网球社(部长)\n"));
  Main::English = Main::Spanish = true;
  student->clubNo = 7;
  // The leader mark remains although the entry set above is for club 1.
  EXPECT_TRUE(has(s.player->information0(16), "#17 Class 3(Leader)\n")) << "no Spanish label for club 7";
  EXPECT_TRUE(has(s.player->information0(16), "Pipí:"));
  EXPECT_EQ(s.player->information0(-1), "");
  EXPECT_EQ(s.player->information0(30), "");
}

TEST_F(InfoSheetTest, MoneyValuesAndRelations) {
  student->money = 1500;
  // 42.25 lies exactly halfway between two tenths, and the sheet must round it up to 42.3.
  student->inteli = 42.25f;
  student->hp = 80;
  student->hpMax = 100;
  Main::English = false;
  EXPECT_TRUE(has(s.player->information0(16), "1500日元 "));
  Main::English = true;
  std::string sheet = s.player->information0(16);
  // The English sheet divides money by 100, so 1500 reads $15.0, while the Chinese one prints the
  // amount whole.
  EXPECT_TRUE(has(sheet, "$15.0 Emotion:0.0\n"));
  EXPECT_TRUE(has(sheet, "Inteligence:42.3 Power:100.0 H.P:80/100\n"));
  EXPECT_TRUE(has(sheet, "The most like:none\nThe most hate:none\nThe most being liked:none\nThe most being hated:none\n"));
  EXPECT_TRUE(has(sheet, "eval for you:0.0 Distance:5.0\n"));
  EXPECT_TRUE(has(sheet, "state:"));
  // The most liking character is one the student itself does not like.
  Character* fan = place(20);
  // reputation is indexed by the character being judged: here 20 rates 16 at 80. The next line has
  // 16 rate the player at 60, which feeds both "The most like" and "eval for you".
  fan->reputation[16] = 80;
  student->reputation[2] = 60;
  student->informationUpdate();
  sheet = s.player->information0(16);
  EXPECT_TRUE(has(sheet, "The most like:小西 Itoh(#3)Eval:60.0\n")) << "the player's start-up name; " << sheet;
  EXPECT_TRUE(has(sheet, "The most being liked:none\n"));
  EXPECT_TRUE(has(sheet, "eval for you:60.0"));
}

TEST_F(InfoSheetTest, ThePlayersOwnSheetEndsWithTheCounters) {
  Main::English = true;
  s.main->env1.zombieKillerCount = 12;
  Main::humanKillerCount = 3;
  std::string sheet = s.player->information0(2);
  // Static, so it is put back before any expectation runs; the sheet already holds the 3.
  Main::humanKillerCount = 0;
  EXPECT_FALSE(has(sheet, "eval for you:"));
  EXPECT_FALSE(has(sheet, "state:"));
  EXPECT_TRUE(has(sheet, "50GP "));
  const std::string counters = "\nzombie killer count:12\nassassinations:3";
  EXPECT_EQ(sheet.substr(sheet.size() - counters.size()), counters);
  // With Auto on, the player's own sheet gains the state line it lacked above.
  Main::Auto = true;
  EXPECT_TRUE(has(s.player->information0(2), "state:"));
  s.player->information(16);
  EXPECT_EQ(s.player->Text->getComponent<eng::Text>()->text, s.player->information0(16));
}

TEST_F(InfoSheetTest, TheReadinessText) {
  Main::English = true;
  EXPECT_EQ(s.player->KissAskOutInterval(16), "");
  student->lover = 2;
  student->kissTimer = 12.6f;
  // Seconds are shown whole and not cut off: 12.6 reads 13.
  EXPECT_EQ(s.player->KissAskOutInterval(16), " kiss interval 13sec");
  student->kissTimer = 0;
  EXPECT_EQ(s.player->KissAskOutInterval(16), " kiss possible");
  student->lover = -1;
  s.player->reputation[16] = 50;
  student->reputation[2] = 90;
  EXPECT_EQ(s.player->KissAskOutInterval(16), " AskOut possible (success22%)");
  Main::English = false;
  EXPECT_EQ(s.player->KissAskOutInterval(16), " 告白几率22%)");
  student->kissTimer = 3;
  // The same timer serves both cases: with the player as lover it delays the kiss, without one it
  // replaces the ask-out chance.
  EXPECT_EQ(s.player->KissAskOutInterval(16), " 告别间隔3秒");
  student->freeze = true;
  EXPECT_EQ(s.player->KissAskOutInterval(16), "");
  // Cleared again so that only the type can empty the next result.
  student->freeze = false;
  student->type = 1;
  EXPECT_EQ(s.player->KissAskOutInterval(16), "") << "students only";
  EXPECT_EQ(s.player->KissAskOutInterval(33), "");
}

TEST_F(InfoSheetTest, ClassNumbersOfStudentsTeachersAndStaff) {
  // Up to 47 the classes go by eights, no / 8 + 1: 15 gives 2, 16 gives 3 and 47 gives 6. From 48
  // the count restarts at 1, reaches 6 at 53 and is still 6 at 54 and 69.
  const std::pair<int, int> cases[] = {{0, 1}, {7, 1}, {15, 2}, {16, 3}, {39, 5}, {40, 6}, {47, 6},
                                       {48, 1}, {53, 6}, {54, 6}, {69, 6}};
  for (const auto& [no, classNo] : cases) EXPECT_EQ(s.player->getMyClassNo(no), classNo) << no;
}

TEST_F(InfoSheetTest, LookAtMeTurnsTheOtherAboutTheVerticalAxis) {
  s.player->LookAtMe(16);
  const eng::Vector3 toPlayer = s.player->transform().position() - student->transform().position();
  const eng::Vector3 flat = eng::Vector3(toPlayer.x, 0, toPlayer.z).normalized();
  EXPECT_GT(eng::Vector3::dot(student->transform().forward(), flat), 0.999f);
  EXPECT_NEAR(student->transform().forward().y, 0, 1e-5f);
  // Numbers without a character here; the test asks only that the calls return.
  s.player->LookAtMe(-1);
  s.player->LookAtMe(30);
}

}  // namespace
