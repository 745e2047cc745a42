// Rock-paper-scissors with the talk partner: the partner's hand, and the
// result three seconds on with the streak, the lines and the money.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "game/character/character.h"
#include "game/character/walk_support.h"
#include "game/manager/main.h"
#include "game/talk_scene.h"
#include "game/walkers.h"

namespace {

using game::Character;
using game::Main;
using reaction_scene::Field;
using namespace talk_scene;

// Each hand beats the next number, and 2 beats 0: rock (0) beats scissors (1), scissors beat paper
// (2), paper beats rock. The values also index the table of lines and poses in the second test.
constexpr int kRock = 0, kScissors = 1, kPaper = 2;

// One round: the streak before it, both hands and the game speed, then the expected change of the
// player's money, the new streak and both spoken lines.
struct Game {
  const char* what;
  int streak, playerHand, partnerHand;
  float speed4;
  int bonus, streakAfter;
  const char* playerLine;
  const char* partnerLine;
};

// In these rows a win pays 300 times the new streak (300, 600, 900). A loss costs 100 times the
// old streak plus one, so 300 after two wins and 100 with none, and resets the streak. A draw
// changes neither money nor streak.
TEST(RockPaperScissors, TheResultPaysByTheStreak) {
  Field f(1);
  ASSERT_TRUE(f.ready());
  Character& player = *f.player;
  const Game games[] = {
      {"a first win", 0, kRock, kScissors, 1, 300, 1, "Win!", "Lost"},
      {"the second in a row", 1, kScissors, kPaper, 1, 600, 2, "2 Win!", "Lost"},
      {"the third, the game at double speed", 2, kPaper, kRock, 2, 900, 3, "3 Win!", "Lost"},
      {"a loss after two wins", 2, kScissors, kRock, 1, -300, 0, "Lost", "Win!"},
      {"a loss with no streak", 0, kRock, kPaper, 2, -100, 0, "Lost", "Win!"},
      {"a draw", 3, kPaper, kPaper, 1, 0, 3, "Draw", "Draw"},
  };
  for (const Game& g : games) {
    SCOPED_TRACE(g.what);
    Main::speed4 = g.speed4;
    f.putPlayer({0, 0, 0});
    player.transform().setRotation(eng::Quaternion::identity());
    Character& partner = place(f, 0, {0, 0, 0.8f}, 180);
    walkers::cameraNear(player);
    player.showTalkText("");
    player.jankenCombo = g.streak;
    player.money = 1000;
    partner.money = 50;  // a win may take the partner below zero
    f.settle();
    floatingTexts(f);

    f.m->startRoutine(f.m->jankenResult(player.no, g.playerHand, partner.no, g.partnerHand));
    // Stops just short of three seconds to show that nothing has happened yet; the further 0.1
    // crosses to 3.05. Rows with speed4 at 2 expect the same wait.
    f.run.runSeconds(2.95);
    EXPECT_EQ(balloon(player), "");
    EXPECT_EQ(player.money, 1000);
    f.run.runSeconds(0.1);
    EXPECT_EQ(balloon(player), g.playerLine);
    EXPECT_EQ(balloon(partner), g.partnerLine);
    EXPECT_EQ(player.jankenCombo, g.streakAfter);
    EXPECT_EQ(player.money, 1000 + g.bonus);
    // What one side gains the other loses: 50 - 300 leaves the partner at -250 after the first
    // win.
    EXPECT_EQ(partner.money, 50 - g.bonus);
    const std::vector<std::string> texts = floatingTexts(f);
    if (g.bonus == 0) {
      EXPECT_TRUE(texts.empty());
    } else {
      // Compared without regard to order, since either character's text may come first.
      EXPECT_EQ(std::multiset<std::string>(texts.begin(), texts.end()),
                (std::multiset<std::string>{std::to_string(g.bonus), std::to_string(-g.bonus)}));
    }
  }
  // speed4 is shared by the whole process, so a later test would otherwise inherit the last row's
  // value.
  Main::speed4 = 1;
}

TEST(RockPaperScissors, ThePartnerShowsTheHandItDrew) {
  Field f(1);
  ASSERT_TRUE(f.ready());
  Character& partner = place(f, 0, {0, 0, 0});
  const struct {
    const char* line;
    const char* pose;
  } hands[] = {{"Rock", "JankenGu"}, {"Scissors", "JankenChoki"}, {"Paper", "JankenPa"}};
  std::set<int> drawn;
  for (int i = 0; i < 30; ++i) {
    const int hand = f.m->jankenPose(partner.no);
    // ASSERT, because the number is used as an index into hands right below.
    ASSERT_GE(hand, 0);
    ASSERT_LE(hand, 2);
    drawn.insert(hand);
    EXPECT_EQ(balloon(partner), hands[hand].line);
    EXPECT_TRUE(game::animatorOf(partner)->getCurrentState(0).isName(hands[hand].pose));
  }
  // All three hands must turn up. If they are equally likely, 30 draws miss one only about once in
  // 64,000 runs.
  EXPECT_EQ(drawn.size(), 3u);
}

}  // namespace
