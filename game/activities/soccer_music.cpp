// The soccer and music clubs (and the PE lessons in those subjects): the
// members gather at their spot, the field or the music room, then stroll
// about it until their state is changed from outside. A music member takes a
// trumpet or a guitar on arrival and now and then sits at the piano seat.
#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "game/activities/club_strolls.h"
#include "game/activities/game_wait.h"
#include "game/activities/routine_steps.h"
#include "game/character/character.h"
#include "game/manager/main.h"
#include "game/manager/main2.h"
#include "game/manager/scene_util.h"
#include "game/player/missing_once.h"

namespace game {

namespace {

using st = Character::st;

constexpr std::size_t kSoccerField = 10;
constexpr std::size_t kMusicRoom = 11;
constexpr std::size_t kMusicSeat = 25;  // in Main2's library seat pool
constexpr std::size_t kTrumpet = 6;     // Main::gameItems: held in the right hand
constexpr std::size_t kGuitar = 5;      // worn on the torso
constexpr float kMusicSpotMetres = 2;

std::vector<std::string>& reportedMissing() {
  static std::vector<std::string> reported;
  return reported;
}

float strollPause() { return eng::gameRandom().range(6.0f, 10.0f); }

eng::Routine soccerClub(Character* c) {
  eng::Random& random = eng::gameRandom();
  c->speed = random.range(2.0f, 2.2f);
  c->stackPoint = 0;
  if (c->taikuNo != 0)
    sayLine(*c, "I'll go to\n the soccer class", "我要去上足球课");
  else
    sayLine(*c, "I'll go to\n the soccer club", "我要去足球俱乐部");
  c->state = static_cast<int>(st::toSoccerClub);
  c->goal = {};
  c->goalPos = wayPointPosition(c, kSoccerField);
  c->goalNo = -1;
  c->calcPath();
  c->isGoal = false;
  c->isGoal2 = false;
  setSeatedPoses(*c, false);
  // A walk that ends short of the field is not handled: the wait goes on.
  while (!c->isGoal) co_await eng::nextFrame();

  const eng::Vector3 spot = c->goalPos;
  const int keptState = c->state;
  while (c->state == keptState) {
    c->goalPos = c->getEscapePos(spot, soccerStrollMetres(random.range(0, 9999)));
    setAnimBool(*c, "SitDown", false);
    co_await walkToTarget(c);
    c->personalSpace();
    co_await gameWait(strollPause());
  }
}

// A fresh instrument in place of any the member still carries.
void takeInstrument(Character& c) {
  if (c.tempItem) {
    c.gameObject().scene().destroy(c.tempItem.get());
    c.tempItem = {};
  }
  const bool trumpet = eng::gameRandom().range(0, 9999) < 5000;
  const std::size_t entry = trumpet ? kTrumpet : kGuitar;
  if (!c.main || entry >= c.main->gameItems.size()) {
    reportMissingOnce(reportedMissing(), "gameItems[" + std::to_string(entry) + "]", "finddeep:Notfound name=", "");
    return;
  }
  eng::SceneObject* instrument = instantiateNamed(c.main->gameItems[entry], eng::Vector3::zero(),
                                                  eng::Quaternion::identity());
  if (!instrument) return;
  if (trumpet)
    c.itemEquipRightHand(instrument);
  else
    c.itemEquipTorso(instrument);
  c.tempItem = instrument;
}

eng::Routine musicClub(Character* c) {
  eng::Random& random = eng::gameRandom();
  c->speed = random.range(1.4f, 1.6f);
  c->stackPoint = 0;
  if (c->taikuNo != 0)
    sayLine(*c, "I'll go to\n the music class", "我要去上音乐课");
  else
    sayLine(*c, "I'll go to\n the music club", "我要去音乐俱乐部");
  c->state = static_cast<int>(st::toMusicClub);
  c->goal = {};
  c->goalPos = wayPointPosition(c, kMusicRoom);
  c->goalNo = -1;
  setSeatedPoses(*c, false);
  c->isSitdown = false;
  c->isCrouch = false;
  c->calcPath();
  c->isGoal = false;
  c->isGoal2 = false;
  // A walk that ends short of the room is planned again, every frame.
  while (!c->isGoal) {
    if (c->isGoal2) {
      c->calcPath();
      c->isGoal = false;
      c->isGoal2 = false;
    }
    co_await eng::nextFrame();
  }

  takeInstrument(*c);
  const eng::Vector3 spot = c->goalPos;
  const int keptState = c->state;
  Main2* pools = seatPools(c);
  while (c->state == keptState) {
    c->goal = {};
    c->goalNo = -1;
    eng::ObjectRef seat;
    const bool seatFree = pools && kMusicSeat < pools->libChairs.size() && kMusicSeat < pools->libChairsOwn.size() &&
                          liveHolder(pools->libChairsOwn[kMusicSeat]) == -1;
    if (musicSeatDrawn(random.range(0, 9999)) && seatFree) seat = pools->libChairs[kMusicSeat];
    if (seat)
      c->goal = seat;
    else
      c->goalPos = c->getEscapePos(spot, kMusicSpotMetres);
    setAnimBool(*c, "SitDown", false);
    co_await walkToTarget(c);
    // A walk to the seat that ended short still takes the seat.
    if (seat && c->goal == seat) {
      pools->libChairsOwn[kMusicSeat] = c->no;
      c->transform().setPositionAndRotation(seat->transform().position(), seat->transform().rotation());
      setAnimBool(*c, "SitDown", true);
    } else {
      c->personalSpace();
    }
    co_await gameWait(strollPause());
  }
}

}  // namespace

float soccerStrollMetres(int roll) { return roll <= 5000 ? 2.0f : 4.0f; }
bool musicSeatDrawn(int roll) { return roll <= 1000; }

eng::Routine Character::stateSoccerClub() { return soccerClub(this); }
eng::Routine Character::stateMusicClub() { return musicClub(this); }

}  // namespace game
