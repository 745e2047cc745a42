/*
 * Checks how opinions between characters are changed, refused, announced and summed up. A
 * character's reputation row holds what it thinks of each number, so what others think of the
 * player is found at index 2 of their rows. Single changes go through the rater and are clamped,
 * while the change for everyone goes through Main and is not. The tests read the outcome both from
 * the rows and from the floating texts, which have to be collected after each announced change
 * because the next text is held back by a cool-down. The last tests cover the player's summary and
 * the reaction that accompanies an opinion.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/render/renderer.h"
#include "engine/render/text_mesh.h"
#include "engine/scene/object.h"
#include "game/canvas_session.h"
#include "game/game_fixture.h"
#include "game/world/point.h"

namespace {

using game::Character;
using game::Main;
using game_test::CanvasSession;
using game_test::GameRun;
using game_test::kOpenGround;

class OpinionTest : public ::testing::Test {
 protected:
  // The members below are initialised in the order they are declared and each one uses the run, so
  // it has to stay first.
  GameRun run;
  CanvasSession s = game_test::startCanvasSession(run);
  Character* a = game_test::placeBound(run, 10, "Tavinel/npc", kOpenGround + eng::Vector3(2, 0, 0));
  Character* b = game_test::placeBound(run, 11, "Tavinel/npc", kOpenGround + eng::Vector3(4, 0, 0));

  void SetUp() override { s.player->distCamera = 1; }

  // The texts of the floating texts made since the last call.
  std::vector<std::string> floatingTexts() {
    std::vector<std::string> out = game_test::takeFloatingTexts(run);
    game_test::runCounting(run, 0.35, {s.player});  // past the cool-down of the next text
    return out;
  }
};

// The row is clamped to -100 and 700, the text is not: 695 + 15 ends at 700 and still shows +15,
// and -95 - 20 ends at -100 and shows -20. A change of zero shows no text.
TEST_F(OpinionTest, ChangesAreClampedButTheTextShowsTheRequest) {
  a->reputation[2] = 695;
  // The arguments are the rater, the one rated and the change, so this alters what 10 thinks of 2.
  a->setReputation(10, 2, 15);
  EXPECT_FLOAT_EQ(a->reputation[2], 700);
  EXPECT_EQ(floatingTexts(), std::vector<std::string>{"+15eval"});
  a->reputation[2] = -95;
  a->setReputation(10, 2, -20);
  EXPECT_FLOAT_EQ(a->reputation[2], -100);
  EXPECT_EQ(floatingTexts(), std::vector<std::string>{"-20eval"});
  a->setReputation(10, 2, 0);
  EXPECT_TRUE(floatingTexts().empty());
  a->setReputation2(10, 2, 30);
  EXPECT_FLOAT_EQ(a->reputation[2], -70);
  EXPECT_TRUE(floatingTexts().empty()) << "the second form shows nothing";
  // getReputation looks the other way round: it returns what number 10 thinks of the player, not
  // the player's opinion of 10.
  EXPECT_FLOAT_EQ(s.player->getReputation(10), -70);
  EXPECT_FLOAT_EQ(s.player->getReputation(40), 0) << "nobody at 40";
}

TEST_F(OpinionTest, RefusedChangesDoNothing) {
  struct Case {
    const char* what;
    int no2, no3;
    void (*before)(Character& a, Character& b);
  };
  // Each case breaks a single condition. The row has 70 entries, so 70 is the first number past
  // its end.
  const Case cases[] = {
      {"of oneself", 10, 10, nullptr},
      {"negative rater", -1, 11, nullptr},
      {"negative rated", 10, -1, nullptr},
      {"beyond the row", 10, 70, nullptr},
      {"empty slot", 30, 11, nullptr},
      {"dead rater", 10, 11, [](Character& a, Character&) { a.isDead = true; }},
      {"dead rated", 10, 11, [](Character&, Character& b) { b.isDead = true; }},
      {"zombie rater", 10, 11, [](Character& a, Character&) { a.type = 50; }},
      {"zombie rated", 10, 11, [](Character&, Character& b) { b.type = 54; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The previous case may have killed or turned one of the two, so both are restored before the
    // next one alters them.
    a->isDead = b->isDead = false;
    a->type = b->type = 0;
    if (c.before) c.before(*a, *b);
    // Comparing the whole row also catches a change written to a wrong index.
    const std::vector<float> rowA = a->reputation;
    a->setReputation(c.no2, c.no3, 10);
    EXPECT_EQ(a->reputation, rowA);
    EXPECT_FLOAT_EQ(a->reputation[10], 0);
  }
}

// Here 690 + 30 becomes 720, above the limit of 700 that a single change respects. One text shows
// the sum over all raters: four times 30 is +120, and four times -500 is -2000.
TEST_F(OpinionTest, EveryoneAtOnceCanPassTheBounds) {
  a->reputation[2] = 690;
  b->reputation[2] = 690;
  Character* crowd = game_test::placeBound(run, 12, "Tavinel/npc", kOpenGround, 40);
  Character* dead = game_test::placeBound(run, 13, "Tavinel/npc", kOpenGround);
  dead->isDead = true;
  // Four raters: a, b and the two students the start-up created (roster 0, 1).
  s.main->setAllReputation(2, 30);
  EXPECT_FLOAT_EQ(a->reputation[2], 720);
  EXPECT_FLOAT_EQ(b->reputation[2], 720);
  for (int no : {0, 1}) EXPECT_FLOAT_EQ(run.character(no)->reputation[2], 30) << no;
  EXPECT_FLOAT_EQ(crowd->reputation[2], 0);
  EXPECT_FLOAT_EQ(dead->reputation[2], 0);
  EXPECT_FLOAT_EQ(s.player->reputation[2], 0) << "not the hitter itself";
  EXPECT_EQ(floatingTexts(), std::vector<std::string>{"+120eval"});
  s.main->setAllReputation(2, -500);
  EXPECT_FLOAT_EQ(a->reputation[2], 220);
  EXPECT_EQ(floatingTexts(), std::vector<std::string>{"-2000eval"});
  // Number 70 lies past the end of the row, so the call must leave the opinions as they were.
  s.main->setAllReputation(70, 5);
  EXPECT_FLOAT_EQ(a->reputation[2], 220);
}

// Loved values come from the others' opinions of the player, Love and Hate values from the
// player's own row. 10 and 11 both give 50, so the lower number wins. A favourite needs an opinion
// above 0, but the most hated does not need a negative one.
TEST_F(OpinionTest, TheSummaryKeepsTheLowestNumberOnTiesAndMinusOneWithoutAFavourite) {
  s.player->informationUpdate();
  EXPECT_EQ(s.player->LoveMaxNo, -1);
  EXPECT_EQ(s.player->LovedMaxNo, -1);
  EXPECT_EQ(s.player->HateMaxNo, 0) << "all at 0: the first counted, the start-up's roster 0";
  a->reputation[2] = 50;
  b->reputation[2] = 50;
  s.player->reputation[11] = 30;
  s.player->reputation[10] = -20;
  s.player->informationUpdate();
  EXPECT_EQ(s.player->LovedMaxNo, 10);
  EXPECT_FLOAT_EQ(s.player->LovedMax, 50);
  EXPECT_EQ(s.player->LoveMaxNo, 11);
  EXPECT_EQ(s.player->HateMaxNo, 10);
  EXPECT_FLOAT_EQ(s.player->HateMax, -20);
  EXPECT_FLOAT_EQ(s.player->TotalEval, 100);
  // The player itself is one of the five, so the total of 100 is divided by 5 and gives 20.
  EXPECT_FLOAT_EQ(s.player->AVGEval, 100.0f / 5) << "roster 0, 1, 2, 10 and 11 counted";
  b->type = 45;  // guards do not count
  s.player->informationUpdate();
  EXPECT_FLOAT_EQ(s.player->TotalEval, 50);
}

// While "Joy" plays, the reaction stops after the opinion: no emotion, no standing up, no smile.
// The same call from "idle" does all three.
TEST_F(OpinionTest, APositiveReactionDuringJoyOnlyChangesTheOpinion) {
  auto* animator = s.player->gameObject().getComponent<eng::Animator>();
  ASSERT_NE(animator, nullptr);
  animator->play("Joy");
  ASSERT_EQ(animator->getCurrentState(0).name, "Joy");
  s.player->emotion = 0;
  s.player->isSitdown = true;
  s.player->sendEval0(10, 20);
  EXPECT_FLOAT_EQ(s.player->emotion, 0);
  EXPECT_TRUE(s.player->isSitdown);
  EXPECT_FALSE(s.player->SmileImage->getComponent<eng::Renderer>()->enabled);
  EXPECT_FLOAT_EQ(s.player->reputation[10], 20);

  animator->play("idle");
  s.player->sendEval0(10, 20);
  EXPECT_FLOAT_EQ(s.player->emotion, 20);
  EXPECT_FALSE(s.player->isSitdown);
  EXPECT_TRUE(s.player->SmileImage->getComponent<eng::Renderer>()->enabled);
  // A negative reaction lowers the emotion from 20 to 15 and shows the other image.
  s.player->sendEval0(11, -5);
  EXPECT_FLOAT_EQ(s.player->emotion, 15);
  EXPECT_TRUE(s.player->NamidaImage->getComponent<eng::Renderer>()->enabled);
  EXPECT_FLOAT_EQ(s.player->reputation[11], -5);
}

}  // namespace
