// The manager's services that move characters about the world: the teleport
// of the warp menu and the player's handler, the player's followers boarding
// and leaving the bus, and a group of zombies spawned at a spot. A missing
// bus, card table, player or vehicle skips its step, said once.
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/scene/object.h"
#include "game/character/character.h"
#include "game/character/walk_support.h"
#include "game/manager/main.h"
#include "game/manager/scene_util.h"
#include "game/player/missing_once.h"
#include "game/world/bus.h"
#include "game/world/trump.h"

namespace game {

namespace {

using st = Character::st;

constexpr int kYacht = 2;
constexpr float kVehicleLift = 0.8f;
constexpr float kOffBusMetres = 2;
constexpr float kZombieSpread = 2;

void missingOnce(std::string_view what) {
  // Static, so what has been reported is remembered from one call to the next, whichever method
  // reports it.
  static std::vector<std::string> reported;
  reportMissingOnce(reported, what, "", "");
}

// The object under "/Mobiles" that carries `rider`, or nullptr.
eng::SceneObject* vehicleCarrying(const Character& rider) {
  // Climbs until the parent is a root object called "Mobiles". For /Mobiles/car/seat/rider it
  // passes the seat and returns the car, not the seat.
  for (eng::Transform* t = rider.transform().parent(); t; t = t->parent()) {
    const eng::Transform* above = t->parent();
    if (above && !above->parent() && above->gameObject().name() == "Mobiles") return &t->gameObject();
  }
  return nullptr;
}

// Who may ride along with the player: a living, awake, movable person.
bool canRideAlong(const Character* c, int playerNo) {
  // The null test comes first, so empty places in the roster can be passed in directly.
  return c && c->no != playerNo && isHumanKind(c->type) && !c->isDead && !c->sleep && !c->isRocked && !c->freeze;
}

// Both parts are needed: FollowMe alone could mean following someone other than the player.
bool followsPlayer(const Character& c, int playerNo) {
  return c.state == static_cast<int>(st::FollowMe) && c.goalNo == playerNo;
}

}  // namespace

void Main::warp(Character* cc, eng::Vector3 pos) {
  // Comes before the other checks, so the card game is ended even when nobody is moved in the end.
  if (MiniGameMode > 0) {
    if (auto* table = dynamic_cast<trump*>(trumpGame.get()))
      table->endGame();
    else
      missingOnce("warp: no card table to end the card game at");
  }
  if (!cc) {
    missingOnce("warp: nobody to move");
    return;
  }
  // Whoever is on the yacht is not warped, and this returns before anything about the character is
  // changed.
  if (cc->isMobile && cc->mobileNo == kYacht) return;
  eng::Transform& body = cc->transform();
  if (cc->isBus && cc->busName == "bus") body.setParent(nullptr);
  cc->isJump = false;
  if (eng::Animator* animator = animatorOf(*cc)) animator->setInteger("FlyMove", 0);
  // Has to read inPool before the line that clears the water flags, or a student warped out of the
  // pool would keep the swimming costume.
  if (cc->inPool && cc->isKind(CharacterType::student)) costumeEyeChange(cc->no, cc->cosNo, cc->eyeColor, 0);
  cc->freeze = false;
  cc->wait = false;
  inPrecra = false;
  inBatterBox = false;
  cc->inWomensToilet = cc->inWater = cc->isSwim = cc->inPool = cc->inMensToilet = false;

  if (cc->isMobile) {
    eng::SceneObject* vehicle = vehicleCarrying(*cc);
    // Falls back on the character's own reference when the climb finds no vehicle under
    // "/Mobiles".
    if (!vehicle) vehicle = cc->Mobile.get();
    if (vehicle)
      vehicle->transform().setPosition(pos + eng::Vector3::up() * kVehicleLift);
    else
      missingOnce("warp: the rider's vehicle under /Mobiles/ is missing");
  } else if (cc->isSki) {
    // On skis the topmost object is moved, so everything in that hierarchy goes along and the body
    // keeps its parent.
    body.root().setPosition(pos);
  } else {
    body.setParent(nullptr);
    body.setPosition(pos);
  }
  // Two slots for bodies being dragged, -1 meaning none. They are put at the same spot so that
  // they are not left behind.
  for (int dragged : {cc->isDrag, cc->isDrag2})
    if (eng::SceneObject* other = dragged == -1 ? nullptr : rosterBody(dragged)) other->transform().setPosition(pos);
  cc->personalSpace();

  // With Auto on it is the player who is sent to free time, whoever was warped.
  if (Auto) {
    if (Character* player = rosterCharacter(playerNo)) {
      player->state = static_cast<int>(st::freetime);
      player->newGoal();
    } else {
      missingOnce("warp: no player to send to free time");
    }
  }
}

void Main::followerRideBus() {
  eng::SceneObject* vehicle = bus.get();
  const eng::SceneObject* player = rosterBody(playerNo);
  if (!vehicle || !player) {
    missingOnce(vehicle ? "followerRideBus: no player" : "followerRideBus: no bus");
    return;
  }
  for (std::size_t i = 0; i < chcc.size(); ++i) {
    Character* c = chcc[i].get();
    // Those already on the bus are skipped, so a second call does not board them again.
    if (!canRideAlong(c, playerNo) || !followsPlayer(*c, playerNo) || c->isBus) continue;
    // Strictly less: a follower exactly at the boarding reach stays behind.
    if (eng::Vector3::distance(c->transform().position(), player->transform().position()) >= game::bus::kBoardingReach)
      continue;
    game::bus::takeAboard(*c, vehicle->transform());
    // Set again after boarding because followerGetOffBus finds its passengers by this state; a
    // follower with another state would stay on the bus.
    c->state = static_cast<int>(st::FollowMe);
    c->nextState = -1;
    c->newGoal();
  }
}

void Main::followerGetOffBus() {
  const eng::SceneObject* vehicle = bus.get();
  if (!vehicle) {
    missingOnce("followerGetOffBus: no bus");
    return;
  }
  // Worked out once, two metres along the bus's right-hand direction, so all followers get off at
  // the same point.
  const eng::Vector3 stop = vehicle->transform().position() + vehicle->transform().right() * kOffBusMetres;
  for (std::size_t i = 0; i < chcc.size(); ++i) {
    Character* c = chcc[i].get();
    if (!canRideAlong(c, playerNo) || !followsPlayer(*c, playerNo) || !c->isBus) continue;
    c->isBus = false;
    // Taken out of the bus's hierarchy, or the follower would go on moving with it.
    c->transform().setParent(nullptr);
    c->transform().setPosition(stop);
    c->state = static_cast<int>(st::FollowMe);
    c->goalNo = playerNo;
    c->newGoal();
  }
}

void Main::spawnZombies(int num, eng::Vector3 pos) {
  std::string line = "p = ";
  line += positionText(pos);
  eng::logMessage(line);
  // The position has been logged by now, so the log shows the request even when zombies are
  // switched off.
  if (noZombie) return;
  eng::logMessage("a1");
  for (int i = 0; i < num; ++i) {
    eng::logMessage("a2");
    spawn(static_cast<int>(CharacterType::zombie));
    eng::logMessage("a3");
    // The newcomer is looked up as the last roster number, chIndex - 1, so this has to follow each
    // spawn directly.
    Character* z = rosterCharacter(chIndex - 1);
    eng::SceneObject* body = rosterBody(chIndex - 1);
    if (!z || !body) {
      missingOnce("spawnZombies: a zombie did not come");
      // One failed spawn does not stop the rest; the loop still makes its remaining tries.
      continue;
    }
    // Placed at the spot first because getStartPos is given the body; its result is then added to
    // `pos` as an offset, which scatters the group.
    body->transform().setPosition(pos);
    rollZombieNeeds(*z);
    body->transform().setPosition(pos + getStartPos(body, kZombieSpread));
    std::string where = "z = ";
    where += positionText(body->transform().position());
    eng::logMessage(where);
  }
}

// Draws each zombie's needs separately so that a group is not uniform. The drawn health is also
// the maximum, so one that rolls 60 starts at full strength with 60.
void Main::rollZombieNeeds(Character& z) {
  eng::Random& random = eng::gameRandom();
  z.hungry = random.range(0.0f, 30.0f);
  z.urine = 0;
  z.hp = random.range(50.0f, 100.0f);
  z.hpMax = z.hp;
  z.money = random.range(250, 599);
}

}  // namespace game
