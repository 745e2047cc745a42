// State bad: the delinquents. The bad boy goes for the scooter-sized
// motorbike (vehicle 6), the bad girl numbered 63 for the small scooter
// (vehicle 1); each rides to its spot, maybe rides about, and gets off. A
// player already riding it is told "Get Off!" and the delinquent walks. Then
// each sits at its hangout and stays there in this state.
#include <string>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/math/quaternion.h"
#include "engine/physics/character_controller.h"
#include "engine/routine/routine.h"
#include "engine/scene/object.h"
#include "game/activities/game_wait.h"
#include "game/activities/routine_steps.h"
#include "game/character/character.h"
#include "game/manager/main.h"

namespace game {

namespace {

using Kind = CharacterType;

constexpr int kPlayer = 2;
constexpr int kScooterGirl = 63;
constexpr int kRides = 5;
constexpr float kRideRadius = 20;
constexpr float kMountReach = 1;
const eng::Vector3 kBesideSpot{-2, 0, -2};

struct Vehicle {
  int number;
  const char* frontWheel;
  const char* backWheel;
  bool placeOnRider;  // the scooter sits at a set spot under the rider
  std::size_t rideTo;  // the way point ridden to
};

constexpr Vehicle kMotorbike{6, "FrontWheel", "BackWheel", false, 7};
constexpr Vehicle kScooter{1, "TireFront", "TireBack", true, 17};
const eng::Vector3 kScooterSeat{0, 0.246f, -0.058f};

eng::SceneObject* vehicleObject(const Vehicle& v) {
  const Character* player = Main::rosterCharacter(kPlayer);
  const std::size_t i = static_cast<std::size_t>(v.number);
  eng::SceneObject* o = player && i < player->mobiles.size() ? player->mobiles[i].get() : nullptr;
  if (!o) logNotFound("mobiles[" + std::to_string(v.number) + "]");
  return o;
}

bool playerRides(const Vehicle& v) {
  const Character* player = Main::rosterCharacter(kPlayer);
  return player && player->isMobile && player->mobileNo == v.number;
}

}  // namespace

// Five rides to random reachable points within 20 m, each with a pause.
static eng::Routine rideAbout(Character* c) {
  for (int i = 0; i < kRides; ++i) {
    co_await c->gotoPos(c->getEscapePos(kRideRadius));
    co_await gameWait(eng::gameRandom().range(0.0f, 3.0f));
  }
}

// One delinquent's go at vehicle `v`; it ends on foot.
static eng::Routine takeVehicle(Character* c, Vehicle v) {
  eng::ObjectRef vehicle = vehicleObject(v);
  if (!vehicle) co_return;
  c->speed = 3;
  if (c->isMobile) {
    c->speed = 4;
    setAnimBool(*c, "SitDown", true);
    vehicle->transform().setLocalRotation(eng::Quaternion::identity());
    co_await rideAbout(c);
  }
  for (;;) {
    if (!vehicle) co_return;
    c->goal = vehicle;
    c->goalNo = -1;
    co_await walkToTarget(c);
    if (!vehicle) co_return;
    if ((vehicle->transform().position() - c->transform().position()).magnitude() <= kMountReach) break;
    co_await eng::seconds(1);
  }
  if (playerRides(v)) {
    c->isMobile = false;
    c->mobileNo = -1;
    c->personalSpace();
    c->LookAtNow(kPlayer);
    sayLine(*c, "Get Off!", "下来!");
    co_await gameWait(4);
    c->LookAtNow(kPlayer);
    co_return;
  }
  c->speed = 4;
  if (auto* controller = vehicle->getComponent<eng::CharacterController>()) controller->setEnabled(false);
  vehicle->transform().setParent(&c->transform());
  setAnimBool(*c, "SitDown", true);
  if (v.placeOnRider) vehicle->transform().setLocalPosition(kScooterSeat);
  vehicle->transform().setLocalRotation(eng::Quaternion::identity());
  c->isMobile = true;
  c->mobileNo = v.number;
  if (c->main) c->main->mobiles[static_cast<std::size_t>(v.number)] = c->no;
  c->BikeZenrin = Character::FindDeep(vehicle.get(), v.frontWheel);
  c->BikeKourin = Character::FindDeep(vehicle.get(), v.backWheel);
  eng::SceneObject* spot = wayPoint(c, v.rideTo);
  const eng::Vector3 beside = (spot ? spot->transform().position() : c->transform().position()) + kBesideSpot;
  co_await c->gotoPos(beside);
  if (eng::gameRandom().range(0, 9999) < 5000) {
    co_await rideAbout(c);
    co_await c->gotoPos(beside);
  }
  if (vehicle) vehicle->transform().setParent(nullptr);
  c->isMobile = false;
  if (c->main && c->mobileNo >= 0 && c->mobileNo < static_cast<int>(c->main->mobiles.size()))
    c->main->mobiles[static_cast<std::size_t>(c->mobileNo)] = -1;
  c->mobileNo = -1;
}

eng::Routine Character::stateBad() {
  std::string line = "#";
  line += std::to_string(no);
  line += " bad State Start";
  eng::logMessage(line);
  co_await eng::seconds(2);
  showTalkText("");
  speed = eng::gameRandom().range(1.0f, 2.0f);
  if (isKind(Kind::badBoy)) co_await takeVehicle(this, kMotorbike);
  if (no == kScooterGirl) co_await takeVehicle(this, kScooter);
  std::size_t hangout = 7;
  if (isKind(Kind::badGirl) && model == 0) hangout = 17;
  if (isKind(Kind::badGirl) && model == 1) hangout = 18;
  eng::ObjectRef spot = wayPoint(this, hangout);
  if (!spot) co_return;
  co_await gotoPos(spot->transform().position());
  if (!spot) co_return;
  transform().setPosition(spot->transform().position());
  transform().setRotation(spot->transform().rotation());
  setAnimBool(*this, "SitDown3", true);
  isSitdown = true;
}

}  // namespace game
