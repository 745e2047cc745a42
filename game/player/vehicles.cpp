// Mounting and riding the vehicles: the companion who rides along, the fall
// of the vehicle ridden (or last left), the riding prompt with the
// helicopter's weapons, and getting off. Steering is the locomotion's.
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

#include "engine/math/quaternion.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/character_controller.h"
#include "engine/scene/object.h"
#include "game/activities/routine_steps.h"
#include "game/character/character.h"
#include "game/character/walk_support.h"
#include "game/combat/incident_support.h"
#include "game/manager/main.h"
#include "game/manager/scene_util.h"
#include "game/player/action_rows.h"
#include "game/player/player_support.h"
#include "game/player/vehicle_table.h"

namespace game {

namespace {

constexpr int kBoat = 2;
constexpr int kHelicopter = 4;
constexpr int kHeliGun = 0;
constexpr int kHeliRocket = 1;
constexpr int kHeliBomb = 2;
constexpr int kHeliWeapons = 3;
// Helicopter shots write one of these two pauses to timer4, and helicopterShot refuses the next
// shot while timer4 is above 0.
constexpr float kGunPause = 0.3f;
constexpr float kLauncherPause = 1.5f;
constexpr float kShadowLift = 0.01f;
constexpr float kOffBoatRise = 1.5f;
constexpr float kPassengerBehind = 1.5f;
constexpr float kBoatPassengerBehind = 1;
constexpr float kBoatPassengerRise = 1;

// Turns a field name from the table into a member pointer, so mobileRide can bind whichever parts
// a row lists. A name outside the list gives nullptr, and mobileRide then skips that part without
// searching the vehicle or logging.
eng::ObjectRef Character::*partField(std::string_view field) {
  static constexpr std::pair<std::string_view, eng::ObjectRef Character::*> kFields[] = {
      {"BikePedal", &Character::BikePedal},   {"BikeHandle", &Character::BikeHandle},
      {"BikeZenrin", &Character::BikeZenrin}, {"BikeKourin", &Character::BikeKourin},
      {"CarZenrinL", &Character::CarZenrinL}, {"CarZenrinR", &Character::CarZenrinR},
      {"CarKourinL", &Character::CarKourinL}, {"CarKourinR", &Character::CarKourinR}};
  for (const auto& [name, member] : kFields)
    if (name == field) return member;
  return nullptr;
}

const std::string& engineLoop(const Main& m, const std::string& clipField) {
  // Static because the function returns a reference: a clip name other than the two known ones
  // still needs a string that outlives the call.
  static const std::string none;
  if (clipField == "se25") return m.se25;
  if (clipField == "se35") return m.se35;
  return none;
}

// A part or marker of the vehicle, by name containment; none (logged once) when missing.
eng::SceneObject* vehiclePart(Character& rider, eng::SceneObject& vehicle, const std::string& name) {
  eng::SceneObject* part = Character::FindDeep(&vehicle, name);
  if (!part) reportPlayerMissing(rider, vehicle.name() + "/" + name);
  return part;
}

void placeMarkers(Character& rider, eng::SceneObject& vehicle, const VehicleMarkers& markers) {
  struct Marker {
    eng::ObjectRef* field;
    const char* name;
    eng::Vector3 position;
    // Null for the four markers whose table entry is a bare position; they keep the rotation they
    // already have in the vehicle.
    const eng::Vector3* rotation;
  };
  for (const Marker& m :
       {Marker{&rider.BikeRightGrip, "RightGrip", markers.rightGrip.position, &markers.rightGrip.rotation},
        Marker{&rider.BikeLeftGrip, "LeftGrip", markers.leftGrip.position, &markers.leftGrip.rotation},
        Marker{&rider.gravity, "gravity", markers.gravity, nullptr},
        Marker{&rider.BikeLookAt, "BikeLookAt", markers.lookAt, nullptr},
        Marker{&rider.BikeRightFoot, "RightFoot", markers.rightFoot, nullptr},
        Marker{&rider.BikeLeftFoot, "LeftFoot", markers.leftFoot, nullptr}}) {
    // The rider's field is written even when the marker is not found, so it never keeps pointing
    // into the vehicle ridden before.
    eng::SceneObject* o = vehiclePart(rider, vehicle, m.name);
    *m.field = o;
    if (!o) continue;
    o->transform().setLocalPosition(m.position);
    if (m.rotation) o->transform().setLocalRotation(eng::Quaternion::euler(*m.rotation));
  }
}

void seatPassenger(Character& rider, Character& passenger, eng::SceneObject& vehicle, const PassengerSeat& seat) {
  // releasePassenger depends on these two: the number finds the companion again, and wait tells
  // that it is still seated.
  rider.ridingLover = passenger.no;
  passenger.wait = true;
  passenger.freeze = true;
  if (seat.sitDown) setAnimBool(passenger, "SitDown", true);
  if (seat.isSitdown) passenger.isSitdown = true;
  if (seat.agentOff)
    if (auto* agent = componentAt<eng::NavMeshAgent>(passenger.agent)) agent->setEnabled(false);
  eng::Transform& body = passenger.transform();
  // Parented first, because the seat's position and rotation are local to the vehicle.
  body.setParent(&vehicle.transform(), false);
  body.setLocalPosition(seat.position);
  body.setLocalRotation(eng::Quaternion::euler(seat.rotation));
  if (seat.routinesStopped) passenger.stopAllRoutines();
}

// The companion gets out behind the vehicle, glad of the ride.
void releasePassenger(Character& rider, const eng::SceneObject* vehicle, int kindLeft) {
  Character* passenger = livingEntry(rider.ridingLover, "ridingLover");
  if (passenger && !passenger->wait) return;
  // Reached with a null passenger too, so a number that yields no living companion is still reset
  // to -1. A companion that is no longer waiting has returned above, and the number stays.
  rider.ridingLover = -1;
  if (!passenger) return;
  passenger->wait = false;
  passenger->freeze = false;
  passenger->isSitdown = false;
  setAnimBool(*passenger, "SitDown", false);
  eng::Transform& body = passenger->transform();
  body.setParent(nullptr);
  if (vehicle) {
    const eng::Transform& v = vehicle->transform();
    // For a level vehicle at (10, 0, 5) facing +z, the companion lands at (10, 0, 3.5); a boat
    // there puts it at (10, 1, 4), closer and raised.
    body.setPosition(kindLeft == kBoat ? v.position() - v.forward() * kBoatPassengerBehind + v.up() * kBoatPassengerRise
                                       : v.position() - v.forward() * kPassengerBehind);
  }
  // With the parent gone, local rotation is world rotation, so the companion stands upright
  // however the vehicle was tilted.
  body.setLocalRotation(eng::Quaternion::identity());
  static const std::string kJoyEnglish = "I really feel joy";
  static const std::string kJoyChinese = "很开心";
  passenger->showTalkText(inLanguage(kJoyEnglish, kJoyChinese));
  passenger->LookAtNow(rider.no);
}

void getOff(Character& p, Main& m) {
  p.playSound(m.se22);
  // Mobile is read here but not cleared: vehicleGravityRow goes on settling the vehicle through it
  // after the rider has left.
  eng::SceneObject* vehicle = p.Mobile.get();
  p.transform().setParent(nullptr);
  if (eng::CharacterController* own = playerController(p); own && !own->enabled()) own->setEnabled(true);
  // Saved before mobileNo becomes -1 below; the rise off a boat, the helicopter's weapon and the
  // companion's exit spot all depend on it.
  const int kindLeft = p.mobileNo;
  if (vehicle)
    p.transform().setPosition(vehicle->transform().position() +
                              eng::Vector3::up() * (kindLeft == kBoat ? kOffBoatRise : 0.0f));
  if (kindLeft == kHelicopter) p.AimWeaponOff();
  p.isMobile = false;
  p.mobileNo = -1;
  // The rider stood up: the seated flag goes with the seated pose.
  p.isSitdown = false;
  setAnimBool(p, "SitDown", false);
  // A tray held through the ride takes the hands back from the handlebars.
  if (eng::SceneObject* held = p.holdItem.get(); held && held->name() == "tray") p.itemEquipRightHand(held);
  releasePassenger(p, vehicle, kindLeft);
  p.stopSound();
}

// The helicopter's shot of the selected weapon, when its pause is over, it
// has rounds and X is held (the gun) or pressed (rocket, bomb).
bool helicopterShot(Character& p, Main& m) {
  // False hands the frame back to ridingRow, which then shows the prompt and reads B and A.
  if (p.timer4 > 0) return false;
  const bool gun = p.weaponNo == kHeliGun;
  const bool launcher = p.weaponNo == kHeliRocket || p.weaponNo == kHeliBomb;
  // The gun counts its rounds in reload, the rocket and bomb in magazine. With the rocket selected
  // and magazine 0 there is no shot, whatever reload holds; a weaponNo outside 0 to 2 never fires.
  if (!(gun && p.reload >= 1 && m.buttonXdown()) && !(launcher && p.magazine >= 1 && m.buttonX())) return false;
  p.timer4 = gun ? kGunPause : kLauncherPause;
  if (p.weaponNo != kHeliBomb) p.setNowSwing();
  p.playSound(m.se1);
  p.heliFire();
  return true;
}

const std::string& helicopterPrompt(int weaponNo) {
  static const std::string kEnglish[kHeliWeapons] = {
      "(A)Get Off (L)Down (R)Up (B)Gun", "(A)Get Off (L)Down (R)Up (B)Rocket", "(A)Get Off (L)Down (R)Up (B)Bomb"};
  static const std::string kChinese[kHeliWeapons] = {"(A)下来 (L)下降 (R)上升 (B)枪", "(A)下来 (L)下降 (R)上升 (B)火箭",
                                                     "(A)下来 (L)下降 (R)上升 (B)炸弹"};
  // Anything but gun or rocket falls to the bomb's text, which keeps the index within the three
  // prompts: a weaponNo of 7 gives 2.
  const std::size_t i =
      weaponNo == kHeliGun || weaponNo == kHeliRocket ? static_cast<std::size_t>(weaponNo) : kHeliBomb;
  return inLanguage(kEnglish[i], kChinese[i]);
}

}  // namespace

// The table row and the scene object are both checked before any state changes, so a failed mount
// leaves the rider as it was. A negative number wraps to a huge slot, but kind is null then and
// the slot is not used.
void Character::mobileRide(int no2) {
  const VehicleKind* kind = vehicleTable().kind(no2);
  const auto slot = static_cast<std::size_t>(no2);
  eng::SceneObject* vehicle = kind && slot < mobiles.size() ? mobiles[slot].get() : nullptr;
  if (!vehicle) {
    reportPlayerMissing(*this, "vehicle " + std::to_string(no2));
    return;
  }
  // All three refer to the same object; the later rows look up its controller through MobileCC.
  Mobile = vehicle;
  MobileCC = vehicle;
  MobileRb = vehicle;
  if (auto* controller = vehicle->getComponent<eng::CharacterController>(); controller && !controller->enabled())
    controller->setEnabled(true);
  isMobile = true;
  mobileNo = no2;
  const int companion = main ? main->getLover(no) : -1;

  if (main && !kind->loop.empty()) playSoundLoop(engineLoop(*main, kind->loop));
  // Only the fields named in this row are written. A part missing from the vehicle sets its field
  // to null.
  for (const VehiclePart& part : kind->parts)
    if (eng::ObjectRef Character::*field = partField(part.field))
      this->*field = vehiclePart(*this, *vehicle, part.name);
  placeMarkers(*this, *vehicle, kind->markers);
  if (kind->riderSits) {
    setAnimBool(*this, "SitDown", true);
    isSitdown = true;
  }
  // Each helicopter ride starts on the gun, whatever weapon number was held before; getOff calls
  // the matching AimWeaponOff.
  if (no2 == kHelicopter) {
    AimWeaponOn();
    weaponNo = kHeliGun;
  }
  if (Character* passenger = Main::rosterCharacter(companion))
    seatPassenger(*this, *passenger, *vehicle, kind->passenger);
  // A zero local pose puts the rider on the vehicle's origin, and as its child the rider is
  // carried along by every move.
  transform().setParent(&vehicle->transform(), false);
  transform().setLocalPosition(eng::Vector3::zero());
  transform().setLocalRotation(eng::Quaternion::identity());
}

// Row 1: the vehicle ridden falls to the ground (the kinds that drive on it),
// the player's blob shadow under it. A vehicle left behind settles too, the
// boat excepted (it floats where it was left); the player's own ground and
// shadow are its own business then.
RowOutcome vehicleGravityRow(ActionFrame& f) {
  Character& p = f.player;
  eng::SceneObject* vehicle = p.Mobile.get();
  auto* controller = componentAt<eng::CharacterController>(p.MobileCC);
  if (!vehicle || !controller) return RowOutcome::notApplicable;
  const VehicleKind* kind = vehicleTable().kind(p.mobileNo);
  // Compared by object, since getOff has set mobileNo to -1 by the time a left boat must be
  // recognised.
  const bool leftBoat = p.mobiles.size() > kBoat && p.mobiles[kBoat].get() == vehicle;
  // The table's flag counts only during the ride; a vehicle that stays up while ridden still comes
  // down once it is left.
  const bool falls = p.isMobile ? kind && kind->fallsWhileRidden : !leftBoat;
  if (!falls) return RowOutcome::goOn;
  const float dt = frameTime();
  // The fall has a constant speed, with no build-up: 1 metre per second here and 2 more at the end
  // if still not grounded. With a dt of 0.02 that is 0.02 m, then 0.04 m.
  controller->move(eng::Vector3::down() * dt);
  bool grounded = controller->isGrounded();
  if (p.isMobile) {
    const eng::Vector3 at = vehicle->transform().position();
    if (auto below = firstHitOutside(vehicle, at, eng::Vector3::down(), kGroundRayLength, kGroundLayers)) {
      if (eng::SceneObject* blob = f.main.shadow.get())
        blob->transform().setPosition(below->point + eng::Vector3::up() * kShadowLift);
      else
        reportPlayerMissing(p, "shadow");
      // A near enough hit counts as grounded even when the controller reports no contact, which
      // spares the second, faster step below.
      if (below->distance < kGroundedBelow) grounded = true;
    }
    // This row only sets isGround and never clears it; a ride in the air leaves the flag as it
    // found it.
    if (grounded) p.isGround = true;
  }
  if (!grounded) controller->move(eng::Vector3::down() * (dt * 2));
  return RowOutcome::goOn;
}

// Row 2: riding. The helicopter's weapons and prompt, or "(A)Get Off"; A
// gets off. Nothing later in the list runs while riding.
RowOutcome ridingRow(ActionFrame& f) {
  Character& p = f.player;
  Main& m = f.main;
  if (!p.isMobile || !p.Mobile || !componentAt<eng::CharacterController>(p.MobileCC)) return RowOutcome::notApplicable;
  if (p.mobileNo == kHelicopter && m.caniOS()) {
    // A shot takes the whole frame: no prompt is requested, and neither B nor A is read until the
    // next one.
    if (helicopterShot(p, m)) return RowOutcome::endFrame;
    p.showActionText2(helicopterPrompt(p.weaponNo));
    // Steps gun, rocket, bomb and back: from 2, (2 + 1) % 3 is 0. The prompt was chosen above, so
    // it names the new weapon from the next frame without a shot.
    if (m.buttonB()) p.weaponNo = (p.weaponNo + 1) % kHeliWeapons;
  } else {
    static const std::string kGetOffEnglish = "(A)Get Off";
    static const std::string kGetOffChinese = "(A)下来";
    p.showActionText2(inLanguage(kGetOffEnglish, kGetOffChinese));
  }
  if (m.buttonA()) getOff(p, m);
  return RowOutcome::endFrame;
}

}  // namespace game
