// Tennis, swimming and basketball: club time and the PE lessons in those
// sports share one game. Every player walks to the court; whoever is nearest
// to the court's ball chases it and, on reaching it, passes it on to another
// player (now and then to the player character) with a kick or a punch; the
// others stroll about the court. The game goes on until the character's state
// is changed from outside.
#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "game/activities/ball_game.h"
#include "game/activities/game_wait.h"
#include "game/activities/routine_steps.h"
#include "game/character/character.h"
#include "game/manager/main.h"
#include "game/player/missing_once.h"

namespace game {

namespace {

using st = Character::st;

// A player within this distance chases the ball without asking who is nearest, so several may
// chase at once. Beyond it, only the one nearestToBall names goes.
constexpr float kChaseFromMetres = 3;
constexpr float kPassReachMetres = 0.8f;
constexpr float kStrollMetres = 4;
constexpr float kStrollSpeed = 1.5f;
constexpr float kPassWaitSeconds = 1.5f;  // fixed: not shortened by the game speed

// One row per sport, holding all that differs between the courts. ballGame keeps a pointer to its
// row across waits, so a row has to outlive every routine started with it; the three constants
// below do.
struct BallCourt {
  st state;
  int sport;  // clubNo / taikuNo
  float speedLo, speedHi;
  const char* court;
  // Pointer to the Character field that holds this sport's ball. ballGame reads the field through
  // it again each round, so a ball that is replaced or gone is noticed.
  eng::ObjectRef Character::*ball;
  const char* ballPath;
  float chaseSpeed;
  const char* lessonLineE;
  const char* lessonLineC;
  const char* clubLineE;
  const char* clubLineC;
  const char* chaseLineC;
  const char* trigger;
  const char* action;
  float actionDelay;
};

const BallCourt kTennis{st::toTennisClub, 1, 2.0f, 2.2f, "/WayPoint/tennis", &Character::ball, "/ball", 3,
                        "I'll go to\n the tennis class", "我要去上网球课", "I'll go to\n the tennis club",
                        "我要去网球俱乐部", "我会跟着球走", "Kick", "kick", 0.4f};
const BallCourt kSwimming{st::toSwimmingClub, 2, 1.8f, 2.3f, "/WayPoint/pool", &Character::ball2, "/ball2", 2,
                          "I'll go to\n the swimming class", "我要去上游泳课", "I'll go to\n the swimming club",
                          "我要去游泳俱乐部", "我会跟着球走。", "Punch", "punch", 0.6f};
const BallCourt kBasketball{st::toBaskeClub, 5, 2.4f, 2.6f, "/WayPoint/baske", &Character::ball3, "/ball3", 3,
                            "I'll go to\n the basketball class", "我要去上篮球课", "I'll go to\n the basketball club",
                            "我要去篮球俱乐部", "我会跟着球", "Kick", "kick2", 0.4f};

std::vector<std::string>& reportedMissing() {
  static std::vector<std::string> reported;
  return reported;
}

// The null test comes first, so roster loops may pass empty entries straight in.
bool inPlay(const Character* c) { return c && !c->isDead && !c->isExit && !c->freeze; }
bool playsSport(const Character& c, int sport) { return c.clubNo == sport || c.taikuNo == sport; }

// The others taking part on arrival: by the lesson's sport in lesson mode,
// by the club otherwise.
int countPlayers(const Character& self, int sport, bool lesson) {
  int count = 0;
  for (std::size_t i = 0; i < Main::chcc.size(); ++i) {
    const Character* c = Main::chcc[i].get();
    if (!inPlay(c) || c->no == self.no) continue;
    if ((lesson ? c->taikuNo : c->clubNo) == sport) ++count;
  }
  return count;
}

// One routine for the three courts.
eng::Routine ballGame(Character* c, const BallCourt* row) {
  // A non-zero taikuNo takes precedence over the club: it picks the spoken line and decides which
  // field countPlayers compares.
  const bool lesson = c->taikuNo != 0;
  c->speed = eng::gameRandom().range(row->speedLo, row->speedHi);
  c->stackPoint = 0;
  if (lesson)
    sayLine(*c, row->lessonLineE, row->lessonLineC);
  else
    sayLine(*c, row->clubLineE, row->clubLineC);
  c->state = static_cast<int>(row->state);
  c->goal = {};
  c->goalNo = -1;
  // Own position as the fallback goal: if the court is not found, the game is played around the
  // spot where the character stands.
  c->goalPos = c->transform().position();
  if (eng::SceneObject* court = c->gameObject().scene().find(row->court))
    c->goalPos = court->transform().position();
  else
    reportMissingOnce(reportedMissing(), row->court, "finddeep:Notfound name=", "");
  c->calcPath();
  c->isGoal = false;
  c->isGoal2 = false;
  setSeatedPoses(*c, false);
  // A walk that ends short of the court is not handled: the wait goes on.
  while (!c->isGoal) co_await eng::nextFrame();

  // Counted once, after the walk, and not updated later. Players may leave during the game, which
  // is why the receiver drawn from this count can come back as -1.
  const int players = countPlayers(*c, row->sport, lesson);
  c->goalBias = eng::Vector3::zero();
  bool passedToPlayer = false;
  // Copied because goalPos is overwritten every round, while strolls keep referring to the court.
  const eng::Vector3 courtPoint = c->goalPos;
  const int keptState = c->state;

  while (c->state == keptState) {
    const eng::ObjectRef ballObject = c->*(row->ball);
    if (!ballObject) reportMissingOnce(reportedMissing(), row->ballPath, "finddeep:Notfound name=", "");
    // With no ball the chaser stays -1, which matches no roster number, so the stroll branch is
    // taken and the null ball is never dereferenced below.
    int chaser = -1;
    if (ballObject) {
      const eng::Vector3 ballAt = ballObject->transform().position();
      // For example, at 2.5 m from the ball the character names itself; at 5 m it chases only if
      // nearestToBall returns its own number.
      chaser = eng::Vector3::distance(ballAt, c->transform().position()) > kChaseFromMetres
                   ? nearestToBall(ballAt, row->sport)
                   : c->no;
    }
    // After a pass to the player character the passer strolls for one round, even when it is still
    // the closest to the ball.
    if (chaser != c->no || passedToPlayer) {
      passedToPlayer = false;
      c->goal = {};
      c->goalPos = c->getEscapePos(courtPoint, kStrollMetres);
      c->speed = kStrollSpeed;
    } else {
      c->goal = ballObject;
      c->goalPos = ballObject->transform().position();
      sayLine(*c, "I'll follow\n the ball.", row->chaseLineC);
      c->speed = row->chaseSpeed;
    }
    c->calcPath();
    c->isGoal = false;
    c->isGoal2 = false;
    while (!c->isGoal) co_await eng::nextFrame();

    // Read again because the walk spans many frames and the ball may have vanished meanwhile.
    const eng::ObjectRef ballNow = c->*(row->ball);
    if (!ballNow) continue;
    eng::Vector3 feet = c->transform().position();
    // Taking the ball's height leaves only the horizontal distance: a ball 1 m up and 0.5 m to the
    // side counts as 0.5 m, within reach. Strollers pass this test too, so one who ends up beside
    // the ball also plays it.
    feet.y = ballNow->transform().position().y;
    if (eng::Vector3::distance(ballNow->transform().position(), feet) >= kPassReachMetres) {
      const float pause = eng::gameRandom().range(1.5f, 3.0f);
      co_await gameWait(pause);
      continue;
    }

    int receiver = c->playerNo;
    // 300 of the 1000 values, about three passes in ten, go to the player character, unless the
    // passer is that character.
    const bool toPlayer = c->no != c->playerNo && eng::gameRandom().range(0, 999) <= 299;
    if (!toPlayer) {
      // With 4 others counted, k is 0 to 3. With none counted the draw is skipped, as its upper
      // bound would be -1, and k = 0 still lets drawnReceiver look for somebody.
      const int k = players > 0 ? eng::gameRandom().range(0, players - 1) : 0;
      receiver = drawnReceiver(*c, row->sport, k);
      if (receiver == -1) continue;
    }
    c->LookAtNow(receiver);
    c->isCrouch = false;
    fireAnimTrigger(*c, row->trigger);
    c->invoke(row->action, row->actionDelay);
    const std::string name = toPlayer ? c->getName(receiver) : c->getLname(receiver);
    c->showTalkText(Main::English ? "Pass the ball\n to " + name : name + "把球传给他");
    if (toPlayer) passedToPlayer = true;
    // Longer than the largest actionDelay in the table, 0.6, so the delayed kick or punch is due
    // before the next round picks a chaser.
    co_await eng::seconds(kPassWaitSeconds);
  }
}

}  // namespace

int nearestToBall(const eng::Vector3& ballAt, int sport) {
  int best = -1;
  float bestDistance = 0;
  for (std::size_t i = 0; i < Main::chcc.size(); ++i) {
    const Character* c = Main::chcc[i].get();
    if (!inPlay(c) || !playsSport(*c, sport)) continue;
    const float d = eng::Vector3::distance(ballAt, c->transform().position());
    // The -1 test accepts the first player whatever its distance. The strict comparison then keeps
    // the earlier one on a tie: distances 5, 3, 3 give the second player.
    if (best == -1 || d < bestDistance) {
      best = c->no;
      bestDistance = d;
    }
  }
  return best;
}

int drawnReceiver(const Character& self, int sport, int k) {
  for (std::size_t i = 0; i < Main::chcc.size(); ++i) {
    const Character* c = Main::chcc[i].get();
    if (!inPlay(c) || c->no == self.no || !playsSport(*c, sport)) continue;
    // k counts down over eligible players only. With k = 2 and eligible numbers 4, 7 and 9, 4
    // lowers it to 1, 7 to 0, and 9 is returned.
    if (k <= 0) return c->no;
    --k;
  }
  return -1;
}

eng::Routine Character::stateTennisClub() { return ballGame(this, &kTennis); }
eng::Routine Character::stateSwimmingClub() { return ballGame(this, &kSwimming); }
eng::Routine Character::stateBaskeClub() { return ballGame(this, &kBasketball); }

}  // namespace game
