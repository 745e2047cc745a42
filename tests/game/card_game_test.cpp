// The four-player card game: card names and powers, the opponents' choices on
// fixed hands, and whole games at a table on the soccer field.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/input/input.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "game/character/character.h"
#include "game/manager/main.h"
#include "game/reaction_scene.h"
#include "game/walkers.h"
#include "game/world/trump.h"

namespace {

using game::Character;
using game::Main;
using game::trump;
using reaction_scene::Field;

// Card numbers by rank (1 ace .. 13 king) and suit (0 spades .. 3 hearts).
constexpr int card(int rank, int suit = 0) { return (rank - 1) * 4 + suit; }

// Card 49 is (13 - 1) * 4 + 1, the king of suit 1, hence "Dia13". Power follows the game's order
// and not the rank: three is lowest with 2, king has 12, ace 13 and two 14. The empty marker gets
// 24, above the real cards, so sorting by power moves empty slots to the end of a hand.
TEST(CardGame, NamesAndPowers) {
  struct Row {
    int n;
    const char* name;
    int power;
  } rows[] = {{0, "Spa1", 13}, {4, "Spa2", 14}, {8, "Spa3", 2}, {51, "Hea13", 12}, {99, "Empty", 24},
              {5, "Dia2", 14}, {3, "Hea1", 13}, {10, "Clo3", 2}, {49, "Dia13", 12}};
  for (const Row& r : rows) {
    EXPECT_EQ(trump::CardName(r.n), r.name) << r.n;
    EXPECT_EQ(trump::CardPower(r.n), r.power) << r.n;
  }
}

// A table with no scene: opponent 1 to move, the other hands as given.
struct Hands {
  trump t;
  Hands() {
    t.myCardNo.fill(trump::kEmpty);
    // The AI calls take no seat argument; they play for playerNo, whose hand lies in slots 13 to
    // 25.
    t.playerNo = 1;
    t.member = {2, -1, -1, -1};
  }
  // Writes the cards from the first slot of hand p and sorts that hand. Slots beyond the given
  // cards are not cleared, so dealing a shorter hand over a longer one leaves old cards behind.
  void deal(int p, std::initializer_list<int> cards) {
    int s = trump::kHand * p;
    for (int c : cards) t.myCardNo[s++] = c;
    t.Sort(trump::kHand * p, trump::kHand * (p + 1));
  }
  // Seven cards each for the others: nobody is down to one.
  void fillOthers() {
    deal(0, {card(3, 1), card(4, 1), card(5, 1), card(6, 1), card(7, 1), card(8, 1), card(9, 1)});
    deal(2, {card(3, 2), card(4, 2), card(5, 2), card(6, 2), card(7, 2), card(8, 2), card(9, 2)});
    deal(3, {card(3, 3), card(4, 3), card(5, 3), card(6, 3), card(7, 3), card(8, 3), card(9, 3)});
  }
  // Puts the same card number down count times, since the tests need only its power and the size
  // of the set. onPile(card(5, 3), 2) stacks card 19 twice and stands for a pair of fives.
  void onPile(int n, int count) {
    for (int i = 0; i < count; ++i) t.dropCardNo[t.sutebaTop++] = n;
    t.dropCount = count;
  }
  int playedCard() const { return t.myCardNo[t.no]; }
};

TEST(CardGame, NoHighPairsOnAnOpenLeadUntilSomeoneHoldsOneCard) {
  Hands h;
  h.fillOthers();
  h.deal(1, {card(1), card(1, 1), card(2), card(2, 1), card(12)});
  EXPECT_EQ(h.t.daifugouAI(2), -1) << "a pair of aces or twos is held back";
  const int single = h.t.daifugouAI(1);
  // A play is returned as a slot number and a pass as -1, so this stops the test before a pass is
  // used as an index.
  ASSERT_GE(single, 13);
  EXPECT_EQ(h.t.myCardNo[single], card(12)) << "the weakest single is the queen";

  h.deal(2, {card(3, 2)});  // someone is about to win
  // deal() has replaced only slot 26 of the seven cards held there. The three is the weakest, so
  // sorting keeps it in slot 26, and emptying 27 to 38 leaves this opponent with exactly one card.
  for (int s = 27; s < 39; ++s) h.t.myCardNo[s] = trump::kEmpty;
  // An empty pile makes the next call an open lead again.
  h.t.sutebaTop = 0;
  const int pair = h.t.daifugouAI(2);
  ASSERT_GE(pair, 13);
  EXPECT_EQ(trump::CardPower(h.t.myCardNo[pair]), 13) << "with danger the aces go";
}

// The sevens in slots 13 and 14 are weaker than the nine in slot 15, so simply taking the weakest
// card would split the pair.
TEST(CardGame, AMiddlePairIsNotBrokenForASingle) {
  Hands h;
  h.fillOthers();
  h.deal(1, {card(7), card(7, 1), card(9), card(11), card(12)});
  const int j = h.t.daifugouAI(1);
  ASSERT_GE(j, 13);
  EXPECT_EQ(h.t.myCardNo[j], card(9)) << "the sevens stay together";
}

// Against a pair of fives the four is too weak and stands alone, and the sixes are the weakest
// pair that wins, so the three eights stay untouched. In the second hand the six, nine and ten
// each beat a five, but none of them has a partner, so the answer is a pass.
TEST(CardGame, AClosedLeadIsMatchedInSizeAndBeaten) {
  Hands h;
  h.fillOthers();
  h.deal(1, {card(4), card(6), card(6, 1), card(8), card(8, 1), card(8, 2)});
  h.onPile(card(5, 3), 2);
  const int j = h.t.daifugouAI(h.t.dropCount);
  ASSERT_GE(j, 13);
  EXPECT_EQ(trump::CardPower(h.t.myCardNo[j]), trump::CardPower(card(6)));
  EXPECT_EQ(h.t.dropCount, 2);

  Hands none;
  none.fillOthers();
  none.deal(1, {card(4), card(6), card(9), card(10)});
  none.onPile(card(5), 2);
  EXPECT_EQ(none.t.daifugouAI(2), -1) << "no pair above the fives";
}

TEST(CardGame, ATwoInAHandOfTenOrMoreIsSkipped) {
  Hands h;
  h.fillOthers();
  // Eleven cards with a single two, which is over the limit of ten. The call is repeated below so
  // that a play made only now and then would show as well.
  h.deal(1, {card(2), card(3), card(3, 1), card(4), card(4, 1), card(5), card(5, 1), card(6), card(6, 1), card(7),
             card(7, 1)});
  h.onPile(card(1), 1);  // only a two beats an ace
  for (int i = 0; i < 20; ++i) EXPECT_EQ(h.t.daifugouAI(1), -1);
}

TEST(CardGame, EmptyingTheHandWins) {
  Main::English = true;
  Hands h;
  h.fillOthers();
  h.deal(1, {card(13)});
  h.onPile(card(12), 1);
  // The king is the only card and beats the queen, so the hand's first slot, 13, comes back. The
  // finish is already counted inside this call.
  const int j = h.t.daifugouAI(1);
  EXPECT_EQ(j, 13);
  EXPECT_EQ(h.t.finCount, 1);
  Main::English = false;
}

// The player and three students at a table on the soccer field.
struct Table {
  Field f{3};
  trump* game = nullptr;
  // Near students stand about 2.2 to 3.6 m from the player at the origin, close enough to join;
  // the others start beyond 10 m and are not counted as members.
  explicit Table(bool near = true) {
    Main::English = true;
    f.putPlayer({0, 0, 0});
    f.player->transform().setRotation(eng::Quaternion::identity());
    for (int i = 0; i < 3; ++i) f.put(i, {near ? 1.0f + i : 10.0f + i, 0, 2});
    game = f.m ? f.m->gameObject().getComponent<trump>() : nullptr;
  }
  bool ready() const { return f.ready() && game; }
  // State 1 is the dealing, which runs over many frames; from state 2 on the hands are complete.
  bool dealt() {
    return f.run.runUntil([&] { return game->state >= 2; }, 60);
  }
  // A reference to a destroyed card converts to false, so this counts the card objects that still
  // exist.
  int liveCards() const {
    return static_cast<int>(std::count_if(game->card.begin(), game->card.end(), [](const auto& c) { return bool(c); }));
  }
};

TEST(CardGame, DealingEndsWithThirteenSortedCardsInEachHand) {
  Table t;
  ASSERT_TRUE(t.ready());
  t.game->initGame();
  EXPECT_EQ(t.game->member[0], 2);
  EXPECT_EQ(t.game->member[1], 10);
  EXPECT_EQ(t.game->member[3], 12);
  EXPECT_EQ(t.game->state, 1);
  ASSERT_TRUE(t.dealt());
  EXPECT_EQ(t.f.m->MiniGameMode, 1);
  for (int p = 0; p < 4; ++p) {
    EXPECT_EQ(t.game->zanCard(p), 13) << p;
    // Stops one slot before the end of the hand, so a card is never compared with the first one of
    // the next hand.
    for (int s = 13 * p; s < 13 * p + 12; ++s)
      EXPECT_LE(trump::CardPower(t.game->myCardNo[s]), trump::CardPower(t.game->myCardNo[s + 1])) << s;
  }
  // Sorting a copy leaves the game's hands alone. If slot i then holds i for all 52, no card was
  // dealt twice or lost.
  std::array<int, 52> all = t.game->myCardNo;
  std::sort(all.begin(), all.end());
  for (int i = 0; i < 52; ++i) EXPECT_EQ(all[i], i);
  // The opponents kneel at the table and take no activity.
  for (int p = 1; p < 4; ++p) {
    const Character* c = Main::rosterCharacter(t.game->member[p]);
    EXPECT_EQ(c->state, 99);
    EXPECT_TRUE(c->isCrouch);
  }
  EXPECT_EQ(t.liveCards(), 52);
  EXPECT_EQ(t.game->card[7]->name(), "card 7");
}

TEST(CardGame, WithFewerThanThreeNearOnlyTheBalloonAppears) {
  Table t(false);
  ASSERT_TRUE(t.ready());
  t.game->initGame();
  EXPECT_EQ(t.game->state, 0);
  EXPECT_EQ(Field::balloon(*t.f.player), "メンバーが\n足りない");
  EXPECT_EQ(t.liveCards(), 0);
  EXPECT_EQ(t.f.m->MiniGameMode, 0);
}

TEST(CardGame, ThinkingTimeAndTheOpenLeadPass) {
  Table t;
  ASSERT_TRUE(t.ready());
  t.game->initGame();
  ASSERT_TRUE(t.dealt());
  // Each round puts the turn back to state 2 for seat 1, 2 or 3 and runs a single frame. The
  // thinking time never runs out, so nobody plays and the lead is still open after the loop.
  for (int round = 0; round < 30; ++round) {
    t.game->state = 2;
    t.game->playerNo = 1 + round % 3;
    t.f.run.runFrames(1);
    ASSERT_EQ(t.game->state, 3);
    // The allowance covers the one frame that may already have been counted off the timer.
    EXPECT_GE(t.game->timer, 2.4f - 0.02f);
    EXPECT_LE(t.game->timer, 8.0f);
  }
  t.game->state = 3;
  t.game->playerNo = 0;
  ASSERT_TRUE(t.game->leadIsOpen());
  // Whoever has the open lead must play, so the pass changes neither the turn nor the pass mark.
  t.game->passCard();
  EXPECT_EQ(t.game->state, 3);
  EXPECT_EQ(t.game->playerNo, 0);
  EXPECT_FALSE(t.game->isPass[0]);
}

TEST(CardGame, ADeadOrZombifiedMemberIsSkipped) {
  Table t;
  ASSERT_TRUE(t.ready());
  t.game->initGame();
  ASSERT_TRUE(t.dealt());
  Main::rosterCharacter(t.game->member[1])->isDead = true;
  Main::rosterCharacter(t.game->member[2])->type = 51;
  t.game->state = 2;
  t.game->playerNo = 1;
  // Seats 1 and 2 are stepped over within these frames, and the turn settles on seat 3.
  t.f.run.runFrames(3);
  EXPECT_EQ(t.game->state, 3);
  EXPECT_EQ(t.game->playerNo, 3);
}

TEST(CardGame, APointerTapSelectsACard) {
  Table t;
  ASSERT_TRUE(t.ready());
  t.game->initGame();
  ASSERT_TRUE(t.dealt());
  t.game->sutebaTop = 0;
  t.game->state = 3;
  t.game->playerNo = 0;
  // A long timer keeps the player's turn from running out during the test.
  t.game->timer = 1000;
  // A camera looking down at the player's hand from across the table.
  eng::Camera* camera = eng::Camera::main();
  ASSERT_NE(camera, nullptr);
  eng::Transform& anchor = t.game->myCard[5]->transform();
  camera->transform().setPosition(anchor.position() + eng::Vector3{0, 1.0f, 0.4f});
  camera->transform().lookAt(anchor.position());
  t.f.run.runFrames(1);
  // The frame may have moved the camera, so it is placed again before the screen point is computed
  // from it.
  camera->transform().setPosition(anchor.position() + eng::Vector3{0, 1.0f, 0.4f});
  camera->transform().lookAt(anchor.position());
  // Brings the colliders to where the cards now are, so the tap is tested against their current
  // places.
  t.f.run.engine().service<eng::PhysicsWorld>()->syncTransforms();
  const eng::Vector3 at = camera->worldToScreenPoint(anchor.position());
  const float before = t.game->card[t.game->myCardNo[5]]->transform().position().y;
  eng::input().setMouse({at.x, at.y}, eng::Input::kMouseLeftBit);
  t.f.run.runFrames(1);
  // Released after one frame, so the press counts as a single tap.
  eng::input().setMouse({at.x, at.y}, 0);
  EXPECT_EQ(t.game->myCardSelectedNo[5], 1);
  const float after = t.game->card[t.game->myCardNo[5]]->transform().position().y;
  EXPECT_NEAR(after - before, 0.1f, 0.01f);
}

TEST(CardGame, EndGameDestroysTheCardsAndFreesThePlayers) {
  Table t;
  ASSERT_TRUE(t.ready());
  t.game->initGame();
  t.f.run.runFrames(10);
  // Copies of the references, so the objects can still be checked whatever endGame does with its
  // own arrays.
  const auto cards = t.game->card;
  const auto anchors = t.game->myCard;
  t.game->endGame();
  t.f.run.runFrames(1);
  int left = 0;
  for (int i = 0; i < trump::kCards; ++i) left += bool(cards[i]) + bool(anchors[i]);
  EXPECT_EQ(left, 0) << "of the 104 cards and anchors";
  for (int p = 0; p < 4; ++p) {
    const Character* c = Main::rosterCharacter(t.game->member[p]);
    EXPECT_EQ(Field::balloon(*c), "Let's play\n again soon") << p;
    if (p > 0) {
      EXPECT_FALSE(c->isCrouch);
      EXPECT_FALSE(c->wait);
      EXPECT_EQ(c->state, 99);
    }
  }
  EXPECT_EQ(t.f.m->MiniGameMode, 0);
}

TEST(CardGame, AWholeSeededGameEnds) {
  Table t;
  ASSERT_TRUE(t.ready());
  t.game->speed = 25;
  t.game->initGame();
  const bool over = t.f.run.runUntil(
      [&] {
        trump& g = *t.game;
        if (g.state == 3 && g.playerNo == 0) {
          if (g.leadIsOpen()) {
            // An open lead cannot be passed, so a player who only passed would hold up the game
            // for good. Here the first card of the hand is played instead.
            g.myCardSelectedNo[0] = 1;
            g.dropCard();
          } else {
            g.passCard();
          }
        }
        return g.state == 0;
      },
      600);
  EXPECT_TRUE(over);
  EXPECT_EQ(t.f.m->MiniGameMode, 0);
  // With four at the table, the third to finish settles the last place.
  EXPECT_GE(t.game->finCount, 3);
}

}  // namespace
