#pragma once
// trump: the four-player climbing card game on "/Main" (the manager's
// trumpGame). The player sits down with the three nearest people; each is
// dealt 13 cards, and in turn plays one to four cards of one rank that beat
// the last play, or passes. When everyone else has passed the pile is
// cleared; the order in which hands empty ranks the players. Threes are the
// lowest rank, twos the highest.
//
// Cards are numbers 0..51 (suit n % 4: spades, diamonds, clubs, hearts; rank
// n / 4 + 1, 1 the ace); 99 is an empty hand slot. Hand slots 13p..13p+12
// belong to player p; member[p] is that player's roster number (member[0] the
// player, 2; -1 before a game). The opponents choose by daifugouAI
// (trump_ai.cpp).
//
// States: 0 idle, 1 dealing, 2 next turn, 3 choosing, 4 cards flying, 5 over.
// Thinking counts down in frame time; dealing and flights move at frame
// time x speed. While a game runs the manager's MiniGameMode is 1.
#include <array>
#include <string>

#include "engine/data/fields.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace game {

class Character;
class Main;

class trump : public eng::Behaviour {
 public:
  static constexpr int kCards = 52;
  static constexpr int kHand = 13;
  static constexpr int kEmpty = 99;
  static constexpr int playerMax = 4;

  int state = 0;
  int playerNo = 0;
  std::string status;
  std::string status2;
  int no = 0;
  float speed = 2.5f;
  float timer = 0;
  float cardAtumi = 0.01f;
  float cardSpacing = 0.1f;
  float cardSpacing2 = 0.07f;
  std::array<eng::ObjectRef, kCards> card;
  eng::ObjectRef suteba;
  eng::ObjectRef yama;
  std::array<eng::ObjectRef, kCards> myCard;
  std::array<int, kCards> cardNo{};
  std::array<int, kCards> myCardNo{};
  std::array<int, kCards> myCardSelectedNo{};
  std::array<int, kCards> dropCardNo{};
  std::array<std::string, kCards> dropCardName;
  std::array<bool, playerMax> isPass{};
  int yamaTop = -1;
  int sutebaTop = 0;
  int dropCount = 0;
  int finCount = 0;
  std::array<int, playerMax> member{-1, -1, -1, -1};
  eng::Vector3 startPos;
  eng::Vector3 fwd;
  eng::Vector3 right;
  eng::Quaternion startRot = eng::Quaternion::identity();
  eng::Ref<Main> main;

  void fields(eng::FieldVisitor& v) override;
  void onStart() override;
  void onFrame() override;

  // A game around the player with the three nearest people within 6 m; with
  // fewer the player only says so.
  void initGame();
  // The player plays its selected cards / passes (not on an open lead).
  void dropCard();
  void passCard();
  // Stops the game at once: the players say goodbye and every card and
  // anchor is destroyed. Safe with no game running.
  void endGame();

  static std::string CardName(int n);
  static int CardPower(int n);
  // Cards left in player p's hand.
  int zanCard(int p) const;
  // The first slot of the group of k equal cards opponent playerNo plays, or
  // -1 (it passes).
  int daifugouAI(int k);
  // Sorts slots [start, end) by power, weakest first, empty slots last.
  void Sort(int start, int end);
  void Refresh();
  // Hides the played cards; the record of them stays until the next deal.
  void sutebaClear();
  void memberUpdate();
  void selectCard();
  void log(const std::string& text);
  // Nothing to beat: an empty pile, or everyone else has passed.
  bool leadIsOpen() const;

 private:
  void startGame();
  void dealStep(float dt);
  void nextTurnStep();
  void choosingStep(float dt);
  void flyingStep(float dt);
  int passes() const;
  // The character of member p, or null when it is gone.
  Character* memberCharacter(int p) const;
  // Whether a member can take its turn: present, alive and human.
  bool memberPlays(int p) const;
  std::string joinedNames(int first, int count) const;
  eng::Vector3 pilePosition(int i, float spread) const;
};

}  // namespace game
