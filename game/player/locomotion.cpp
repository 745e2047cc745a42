// The player's locomotion: the sticks read into the record, then driving,
// riding a straddled character, walking, crouching and flying on foot, or
// the zombie player's walk with its command window.
#include <cmath>
#include <cstddef>
#include <string>
#include <string_view>

#include "engine/anim/animator.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/character_controller.h"
#include "engine/scene/object.h"
#include "game/character/character.h"
#include "game/manager/main.h"
#include "game/player/joystick.h"
#include "game/player/player_support.h"
#include "game/world/chair.h"

namespace game {

namespace {

// PlayerControl runs one frame of the player's movement: it poses a carried body, leaves early
// while control is off, stores the sticks in ax, ay and ax2, and picks one mode. Each mode turns
// the sticks into a heading and a speed and pushes a CharacterController or a transform. Vehicles
// build their speed up over time, while walking and straddling set it from the stick. On foot,
// moving first ends the pose or seat the character held. The zombie mode can give the frame to its
// command window instead.
enum Vehicle {
  kBicycle = 0,
  kScooter = 1,
  kBoat = 2,
  kJeep = 3,
  kHelicopter = 4,
  kCar = 5,
  kMotorcycle = 6,
  kConvertible = 7
};

constexpr float kSeaLineZ = -210;
// Lies 0.3 beyond the sea line, so a boat set back here counts as over the sea again.
constexpr float kBoatZ = -210.3f;
constexpr float kBoatY = -0.514f;
constexpr float kWalkFactor = 1.5f;
constexpr float kZombieReach = 6;

float speedCap(int kind) {
  switch (kind) {
    case kBicycle:
      return 3.5f;
    case kScooter:
    case kBoat:
      return 5;
    case kHelicopter:
      return 4;
    default:
      return 6;
  }
}

// Degrees of bank for full deflection. Two-wheelers lean; 0 keeps the others upright.
float leanFactor(int kind) {
  if (kind == kBicycle || kind == kScooter) return -20;
  if (kind == kMotorcycle) return -30;
  return 0;
}

float sign(float v) { return v > 0 ? 1.0f : v < 0 ? -1.0f : 0.0f; }

eng::CharacterController* controllerOn(const eng::ObjectRef& o) {
  return o ? o->getComponent<eng::CharacterController>() : nullptr;
}

void spin(const eng::ObjectRef& part, const eng::Vector3& axis, float degrees) {
  if (eng::SceneObject* o = part.get()) o->transform().rotate(axis, degrees);
}

bool navigationOn(const Character& c) {
  auto* agent = c.agent ? c.agent->getComponent<eng::NavMeshAgent>() : nullptr;
  return agent && agent->enabled();
}

void setBools(eng::Animator* animator, std::initializer_list<std::string_view> names, bool value) {
  if (!animator) return;
  for (std::string_view n : names) animator->setBool(n, value);
}

// Turns `t` about the world's up axis by `degrees`.
void turn(eng::Transform& t, float degrees) { t.rotate(eng::Vector3::up(), degrees, eng::Space::World); }

void readSticks(Character& c, Main& m) {
  c.ax = m.joystickLx();
  c.ay = m.joystickLy();
  c.ax2 = Main::axis == 0 ? m.joystickRx() : m.joystickAxis3();
  // The on-screen stick is asked only when the axis reads exactly 0, so a hardware stick wins over
  // touch.
  if (c.ax2 != 0) return;
  eng::SceneObject* o = m._joystickR.get();
  if (auto* touch = o ? o->getComponent<JoystickR>() : nullptr)
    c.ax2 = touch->Position().x;
  else
    reportPlayerMissing(c, "_joystickR");
}

void drive(Character& c, Main& m) {
  const float dt = frameTime();
  const int kind = c.mobileNo;
  const bool moved = c.ax != 0 || c.ay != 0;
  // Squared deflection: half a stick gives 0.25, so small movements count for little.
  const float stick = c.ax * c.ax + c.ay * c.ay;
  eng::Animator* animator = playerAnimator(c);
  if (animator) {
    animator->setFloat("speed", 0);
    if (kind <= kBoat) setBools(animator, {"SitDown", "SitDown2", "SitDown3"}, false);
    animator->setBool("Crouch", false);
  }
  eng::SceneObject* vehicle = c.Mobile.get();
  if (!vehicle) reportPlayerMissing(c, "Mobile");
  const float turnStep = c.cameraRotateSpeed * dt;
  if (Main::vr == 1 && vehicle) turn(vehicle->transform(), turnStep * sign(c.ax2));
  if (moved) {
    if (Main::vr == 1) {
      // In VR speed follows the forward stick directly, and a mostly sideways stick turns the
      // vehicle instead.
      c.speed = c.ay * c.ay * 3;
      if (c.ay * c.ay < c.ax * c.ax && vehicle) turn(vehicle->transform(), turnStep * sign(c.ax));
    } else if (!m.env1.Fps) {
      c.input = cameraHeading(c, c.ax, c.ay);
      // A bicycle with ay = 1, ax = 0.5 and the right stick at rest leans 1 * 0.5 * -20 = -10
      // degrees. Without forward or backward stick there is no lean.
      const float lean = c.ay * (m.joystickRx() + c.ax) * leanFactor(kind);
      if (vehicle) {
        const eng::Quaternion target = eng::Quaternion::euler(0, yawOf(c.input), lean);
        // Covers a share of the remaining turn each frame, about a sixth at 60 frames a second, so
        // the vehicle swings round smoothly.
        vehicle->transform().setRotation(eng::Quaternion::slerp(vehicle->transform().rotation(), target, dt * 10));
      }
    }
  }
  // Outside VR, full stick along one axis adds 4 a second and the drag below takes 2, so a bicycle
  // needs about 1.75 s from rest to its cap of 3.5. Below a squared deflection of 0.5 the drag
  // wins and the vehicle slows even with the stick held.
  c.speed += dt * stick * 4;
  if (c.speed > 0) c.speed -= 2 * dt;
  if (c.speed < 0) c.speed += 2 * dt;
  if (c.speed > speedCap(kind)) c.speed = speedCap(kind);
  if (m.env1.Fps && c.ay < 0) c.speed *= 0.9f;

  eng::CharacterController* controller = controllerOn(c.MobileCC);
  if (!controller) reportPlayerMissing(c, "MobileCC");
  // Read once, before the boat is moved. On a frame where the boat is set back from the sea line,
  // overSea is therefore still false and it gets no push.
  const eng::Vector3 at = c.transform().position();
  if (kind == kBoat && controller) {
    eng::Transform& t = controller->gameObject().transform();
    if (at.z >= kSeaLineZ) t.setPosition({t.position().x, t.position().y, kBoatZ});
    if (at.y != kBoatY) t.setPosition({t.position().x, kBoatY, t.position().z});
  }
  const bool overSea = at.z < kSeaLineZ;
  const eng::Vector3 push = c.transform().forward() * (2 * c.speed * dt);
  // On land only the entry matching the vehicle is true, which gives one push. Over the sea all
  // five entries push, and this is the boat's only drive: at speed 5 it covers 5 * 2 * 5 = 50
  // units a second.
  for (bool pushed :
       {kind == kBicycle || kind == kScooter, kind == kJeep, kind == kCar, kind == kMotorcycle, kind == kConvertible})
    if ((pushed || overSea) && controller) controller->move(push);
  if (kind == kBoat) return;

  if (kind == kHelicopter) {
    if (controller) {
      if (m.buttonLdown()) controller->move(eng::Vector3::down() * (3.5f * dt));
      // L sinks at 3.5 and R climbs at 5 units a second; with both held the climb wins by 1.5.
      controller->move(m.buttonRdown() ? push + eng::Vector3::up() * (5 * dt) : push);
    }
    c.bikeAngle += 3 * dt;
    if (c.bikeAngle >= 360) c.bikeAngle -= 360;
    // spin turns a part by the angle, not to it, so the rotors turn faster as bikeAngle grows
    // towards 360.
    spin(c.BikeZenrin, {0, 0, 1}, c.bikeAngle);
    spin(c.BikeKourin, {1, 0, 0}, c.bikeAngle);
    if (vehicle) {
      eng::Vector3 e = vehicle->transform().eulerAngles();
      // Pitch is rewritten each frame: level at rest, 8 degrees nose tilt when moving and 10 when
      // the squared deflection passes 0.5. Yaw and roll stay as steered above.
      e.x = 0;
      if (moved) e.x = stick > 0.5f ? 10.0f : 8.0f;
      vehicle->transform().setEulerAngles(e);
    }
    if (moved && controller) controller->move(eng::Vector3::up() * (1.1f * dt));
    return;
  }
  // Boat and helicopter have returned by now; this steady pull of 1 unit a second is for the land
  // vehicles.
  if (controller) controller->move(eng::Vector3::down() * dt);
  // Degrees for this frame: speed 3.5 at 60 frames a second gives 35.
  const float wheel = c.speed * 600 * dt;
  if (kind == kBicycle || kind == kScooter) {
    c.bikeAngle += dt * c.speed;
    if (c.bikeAngle >= 360) c.bikeAngle -= 360;
    spin(c.BikeZenrin, {0, 0, 1}, wheel);
    spin(c.BikeKourin, {0, 0, 1}, wheel);
    if (kind == kBicycle && moved) spin(c.BikePedal, {0, 0, 1}, c.cameraRotateSpeed * c.speed * dt);
  } else if (kind == kMotorcycle) {
    // The motorcycle's wheels turn about their x axis, unlike the bicycle's and scooter's, which
    // turn about z.
    spin(c.BikeZenrin, {1, 0, 0}, wheel);
    spin(c.BikeKourin, {1, 0, 0}, wheel);
  } else {
    c.bikeAngle += dt * c.speed;
    if (c.bikeAngle >= 360) c.bikeAngle -= 360;
    for (const eng::ObjectRef* w : {&c.CarZenrinL, &c.CarZenrinR, &c.CarKourinL, &c.CarKourinR})
      spin(*w, {1, 0, 0}, wheel);
  }
}

void straddle(Character& c) {
  const float dt = frameTime();
  Character* mount = Main::rosterCharacter(c.isStraddle);
  eng::Animator* mountAnimator = mount ? animatorOn(mount->anim) : nullptr;
  // There is no build-up here: full stick along one axis gives 3 at once, and releasing it gives
  // 0.
  c.speed = (c.ax * c.ax + c.ay * c.ay) * 3;
  if (c.ax == 0 && c.ay == 0) {
    if (mountAnimator) mountAnimator->setFloat("AnimSpeed", 0);
    return;
  }
  c.input = cameraHeading(c, c.ax, c.ay);
  const eng::Quaternion facing = yawRotation(yawOf(c.input));
  c.transform().setRotation(facing);
  // Rider and mount get the same rotation, but the step below moves the rider alone. A missing
  // mount is tolerated, and the rider still moves.
  if (mount) mount->transform().setRotation(facing);
  if (mountAnimator) {
    mountAnimator->setBool("Crouch", true);
    mountAnimator->setFloat("speed", c.speed);
    mountAnimator->setFloat("AnimSpeed", 1);
  }
  if (eng::Animator* animator = playerAnimator(c)) animator->crossFade("Seiza", 0);
  const eng::Vector3 step = c.transform().forward() * (c.speed * dt);
  // The downward unit is not scaled by dt, so it presses the controller to the ground on every
  // step. Without a controller the position is changed directly and nothing pulls down.
  if (eng::CharacterController* controller = enabledController(c))
    controller->move(step + eng::Vector3::down());
  else
    c.transform().setPosition(c.transform().position() + step);
}

// What moving the stick ends: swings, a companion's wait, the piano, seats,
// café orders, kneeling, lying, bathing, fixed poses and dances.
void leavePoses(Character& c, Main& m, eng::Animator* animator) {
  eng::Transform& self = c.transform();
  struct SwingSeat {
    bool* on;
    float* angle;
    eng::ObjectRef* swing;
  };
  // Both swings are handled alike through pointers to their own flag, angle and object, so the
  // writes reach the manager's fields.
  for (SwingSeat s :
       {SwingSeat{&m.onSwing, &m.swing_axis, &m.swing}, SwingSeat{&m.onSwing2, &m.swing_axis2, &m.swing2}}) {
    if (!*s.on) continue;
    *s.on = false;
    // Unparent before setting the scale: once detached, the local scale is no longer multiplied by
    // the swing's and the height holds as given.
    self.setParent(nullptr);
    *s.angle = 0;
    if (eng::SceneObject* swing = s.swing->get()) swing->transform().setLocalRotation(eng::Quaternion::identity());
    self.setLocalScale({c.height, c.height, c.height});
  }
  if (Character* companion = Main::rosterCharacter(c.ridingLover); companion && companion->wait) {
    companion->wait = false;
    c.ridingLover = -1;
  }
  m.playMusic = -1;
  for (std::size_t i = 0; i < Main::FreeSeats.size(); ++i)
    if (Main::FreeSeats[i] == c.no) {
      // The two arrays are used in parallel, so the same index must be freed in both.
      Main::FreeSeats[i] = -1;
      Main::sittingSeat[i] = -1;
    }
  c.cafeState = 0;
  c.cafeTargeted = -1;
  c.cafeOrder.clear();
  // The chair keeps its own reservation, separate from FreeSeats, and it has to be released too.
  if (auto* seat = c.lastSittingChair ? c.lastSittingChair->getComponent<chair>() : nullptr) seat->reserveNo = -1;
  c.isSitdown = false;
  if (inState(animator, {"Seiza"})) {
    c.sitType = 0;
    animator->crossFade("idle", 0);
  } else if (inState(animator, {"Sleep2"})) {
    animator->crossFade("idle", 0);
  }
}

void getUp(Character& c, Main& m, eng::Animator* animator) {
  auto redrawLook = [&] { m.setupHair(c.no, c.hairNo, c.rev, c.hairColor, c.eyeColor, c.megane, c.cosNo); };
  // This runs on every moving frame, so the look is rebuilt only when sleep or a bath really ends.
  if (c.isSleep) {
    c.isSleep = false;
    redrawLook();
  }
  if (c.isBath) {
    c.isBath = false;
    // A bath sets isCrouch as well, so it ends with the bath. A plain crouch is kept, which is
    // what allows walking while crouched.
    c.isCrouch = false;
    redrawLook();
  }
  c.isSleep = c.isBath = c.isSitdown = false;
  c.sitType = 0;
  if (!animator) return;
  animator->setFloat("AnimSpeed", 1);
  setBools(animator, {"Bath", "typing", "SitDown", "SitDown2", "SitDown3", "Sleep", "APPREHENDED", "Hitter", "Sanity"},
           false);
  if (inState(animator, {"Peace", "UsaPeace", "Pose2", "Pose3", "Pose4", "Pose5", "Pose6", "Pose7", "JankenGu",
                         "JankenPa", "JankenChoki", "Dance", "Dance2", "Dance3", "Dance4", "Dance5", "Hug"}))
    animator->crossFade("idle", 0);
}

// Settles in turn whether the character may move, its heading and speed, the animator flags, and
// finally the step. Speed is derived in stages, so their order matters: the stick, then hunger,
// then flight or crouch, then the single jump.
void walkHuman(Character& c, Main& m) {
  const float dt = frameTime();
  eng::Transform& self = c.transform();
  eng::CharacterController* controller = playerController(c);
  if (controller && !controller->enabled()) controller->setEnabled(true);
  eng::Animator* animator = playerAnimator(c);
  // Greeting, surprise and damage, as well as the blends into and out of a seat, hold the
  // character still until they finish.
  const bool allowed = !inState(animator, {"Greet", "Greet2", "Surprised", "damage"}) &&
                       !inTransition(animator, {"SitDown -> idle", "SitDown2 -> idle", "SitDown3 -> idle",
                                                "idle -> SitDown2", "idle -> SitDown"});
  if (animator) {
    const bool free = !c.isSitdown && !c.isSleep && !c.isCrouch && !c.isSki;
    // An idle character holding the deck brush enters Sanity; the next test takes it out again
    // once it sits, sleeps, skis or loses the brush.
    if (free && inState(animator, {"idle"}) && isNamed(c.holdItem, "deckbrush")) animator->setBool("Sanity", true);
    if (inState(animator, {"Sanity"}) && (c.isSitdown || c.isSleep || c.isSki || !isNamed(c.holdItem, "deckbrush")))
      animator->setBool("Sanity", false);
  }
  const bool firstPerson = Main::vr == 1 || m.env1.Fps;
  const bool moved = c.ax != 0 || c.ay != 0;
  // Pulling back with an aimed weapon retreats without turning round: the facing is kept and the
  // step below follows the stick's heading instead.
  const bool backAiming = c.isAimWeapon() && c.ay < 0;
  if (!allowed) {
    c.speed = 0;
    if (animator) {
      animator->setFloat("AnimSpeed", 0);
      animator->setFloat("speed", 0);
    }
  } else {
    // In the batter's box the facing is fixed and the stick slides along the box's diagonals. The
    // early return skips poses, speed and animation; full stick moves about 2.8 units a second.
    if (m.inBatterBox && isNamed(c.holdItem, "Bat")) {
      self.setRotation(eng::Quaternion::euler(0, -45, 0));
      if (controller) controller->move((eng::Vector3{1, 0, 1} * -c.ay - eng::Vector3{1, 0, -1} * c.ax) * (2 * dt));
      return;
    }
    if (Main::vr == 1) turn(self, c.cameraRotateSpeed * dt * sign(c.ax2));
    if (moved) {
      leavePoses(c, m, animator);
      // Full stick along one axis gives 3. Hunger above 90 brings that to 2.1, and crouching
      // halves what is left.
      c.speed = (Main::vr == 1 ? c.ay * c.ay : c.ax * c.ax + c.ay * c.ay) * 3;
      if (c.hungry > 90) c.speed *= 0.7f;
      if (!firstPerson) {
        c.input = cameraHeading(c, c.ax, c.ay);
        if (!backAiming) self.setRotation(yawRotation(yawOf(c.input)));
      } else if (c.ay * c.ay < c.ax * c.ax) {
        turn(self, c.cameraRotateSpeed * dt * sign(c.ax));
      }
      getUp(c, m, animator);
      if (c.isJump) {
        setBools(animator, {"Aim", "AimP", "Crouch", "Swim"}, false);
        if (animator) {
          animator->setInteger("FlyMove", 3);
          animator->setFloat("speed", 0);
        }
        c.isCrouch = false;
        // Flying from a speed of 3 gives 4.5, or 9 with a broom in hand or stowed.
        c.speed *= isNamed(c.holdItem, "Broom") || isNamed(c.holdItem2, "Broom") ? 3.0f : 1.5f;
        // Steering in flight cancels any climb or sink, so the character holds its height while
        // moving.
        c.upspeed = 0;
      } else {
        const bool pistolGrip =
            isNamed(c.holdItem, "Pistol") || isNamed(c.holdItem, "UZI") || isNamed(c.holdItem, "Revolver");
        // A bow counts as an aim weapon but uses neither aiming pose; the three pistol-grip guns
        // take AimP and other guns Aim.
        const bool gun = c.isAimWeapon() && !isNamed(c.holdItem, "bow");
        if (animator) {
          animator->setBool("AimP", gun && pistolGrip);
          animator->setBool("Aim", gun && !pistolGrip);
        }
        if (c.isCrouch) c.speed *= 0.5f;
        if (animator) {
          animator->setFloat("speed", c.speed);
          animator->setBool("Swim", false);
        }
      }
    } else {
      c.speed = 0;
      if (animator) {
        animator->setFloat("AnimSpeed", 0);
        animator->setFloat("speed", 0);
      }
    }
  }
  if (c.isJump2) {
    if (animator) animator->setFloat("speed", 0);
    // Character::Jump moves the character by itself, so walking is damped here: 3 becomes 0.3.
    c.speed *= 0.1f;
  }
  const eng::Vector3 up = eng::Vector3::up() * (c.upspeed * dt);
  if (firstPerson) {
    // First person steps only when the stick is more forward or back than sideways. It uses ay
    // with its sign, so pulling back walks backwards.
    if (c.ay * c.ay > c.ax * c.ax) {
      const eng::Vector3 step = self.forward() * (c.ay * 3 * dt);
      if (navigationOn(c))
        self.setPosition(self.position() + step);
      else if (controller && controller->enabled())
        controller->move(step);
    }
    if (controller && controller->enabled()) controller->move(up);
  } else if (navigationOn(c)) {
    self.setPosition(self.position() + self.forward() * (kWalkFactor * c.speed * dt));
  } else if (controller && controller->enabled()) {
    const eng::Vector3 direction = backAiming ? c.input.normalized() : self.forward();
    controller->move(direction * (kWalkFactor * c.speed * dt) + up);
  }
}

void closeCommandWindow(Character& c) {
  c.messageWindow = false;
  if (eng::SceneObject* panel = c.PanelImage.get()) panel->setActive(false);
}

// The zombies within reach of the player, present and (for `livingOnly`) alive.
template <class F>
void forZombiesNear(Character& c, bool livingOnly, F&& f) {
  for (const eng::Ref<Character>& ref : Main::chcc) {
    Character* z = ref.get();
    // Skips the player's own character, those that have left, and the types up to shrineMaiden. A
    // zombie at exactly 6 units still counts.
    if (!z || z == &c || z->isExit || z->type <= static_cast<int>(CharacterType::shrineMaiden)) continue;
    if (livingOnly && z->isDead) continue;
    if (eng::Vector3::distance(z->transform().position(), c.transform().position()) > kZombieReach) continue;
    f(*z);
  }
}

// True when the command window took the frame.
bool zombieCommands(Character& c, Main& m) {
  // Opening takes the whole frame, so the same Y press is not read again below as a cancel.
  if (!c.messageWindow) {
    if (!m.buttonY()) return false;
    c.messageWindow = true;
    if (eng::SceneObject* panel = c.PanelImage.get()) panel->setActive(true);
    return true;
  }
  static const std::string kCommandsEnglish = "(Y)Cancel (X)Follow me \n(B)ByeBye (L)Dance";
  static const std::string kCommandsChinese = "(Y)取消(X)跟来\n(B)拜拜 (L)跳舞";
  c.showActionText1(Main::English ? kCommandsEnglish : kCommandsChinese);
  if (m.buttonY()) {
    closeCommandWindow(c);
    return true;
  }
  const bool follow = m.buttonX();
  if (follow || m.buttonB()) {
    closeCommandWindow(c);
    if (eng::Animator* animator = playerAnimator(c)) animator->setTrigger("ZomAttack");
    c.showTalkText(Main::English ? "Uuuuunnnngg" : "喂!");
    // Follow writes the player's number as master and ByeBye writes -1, for zombies in reach, dead
    // ones included.
    const int master = follow ? c.no : -1;
    forZombiesNear(c, false, [&](Character& z) { z.zomMaster = master; });
    return true;
  }
  if (m.buttonL()) {
    closeCommandWindow(c);
    m.dance(c.no);
    forZombiesNear(c, true, [&](Character& z) {
      // Of the living zombies nearby, only those following this player join the dance.
      if (z.zomMaster == c.no) m.dance(z.no);
    });
    return true;
  }
  // An open window without a press leaves the frame to walking, so the player can move while it
  // shows.
  return false;
}

void walkZombie(Character& c, Main& m) {
  if (zombieCommands(c, m)) return;
  const float dt = frameTime();
  eng::Transform& self = c.transform();
  eng::Animator* animator = playerAnimator(c);
  const bool moved = c.ax != 0 || c.ay != 0;
  c.isSitdown = false;
  if (animator) {
    animator->setFloat("speed", 0);
    // ZomWalk is cleared each frame and set again below only while moving upright, so stopping
    // needs no case of its own.
    setBools(animator, {"SitDown", "SitDown2", "SitDown3", "Crouch", "ZomWalk"}, false);
    animator->setBool("Zombie", true);
    if (moved && inState(animator, {"Dance", "Dance2", "Dance3", "Dance4", "Dance5", "Hug"}))
      animator->crossFade("idle", 0);
    animator->setBool("ZomCrawl", c.isCrouch);
  }
  if (Main::vr == 1) turn(self, c.cameraRotateSpeed * dt * sign(c.ax2));
  // Set before the early return so that a released stick leaves speed at 0. The branches below
  // overwrite it: outside VR full stick gives 3.5.
  c.speed = (c.ax * c.ax + c.ay * c.ay) * 3;
  if (!moved) return;
  if (!c.isCrouch && animator) animator->setBool("ZomWalk", true);
  if (Main::vr == 1) {
    c.speed = c.ay * c.ay * 3;
    if (c.ax * c.ax > c.ay * c.ay) turn(self, c.cameraRotateSpeed * dt * sign(c.ax));
  } else {
    c.speed = (c.ax * c.ax + c.ay * c.ay) * 3.5f;
    if (m.env1.Fps) {
      turn(self, c.cameraRotateSpeed * dt * sign(c.ax2));
    } else {
      c.input = cameraHeading(c, c.ax, c.ay);
      // A yaw of exactly 0 leaves the facing unchanged.
      if (const float yaw = yawOf(c.input); yaw != 0) self.setRotation(yawRotation(yaw));
    }
  }
  // First person keeps looking ahead, so pulling back has to reverse the step; in third person the
  // body has already turned to the stick.
  const float way = m.env1.Fps && c.ay < 0 ? -1.0f : 1.0f;
  const eng::Vector3 step = self.forward() * (way * c.speed * dt);
  if (eng::CharacterController* controller = enabledController(c))
    controller->move(step + eng::Vector3::down());
  else
    self.setPosition(self.position() + step);
}

}  // namespace

void Character::PlayerControl() {
  // Acts for the player's own character alone and needs the manager.
  if (no != playerNo || !main) return;
  Main& m = *main;
  eng::SceneObject* carried = Main::rosterBody(isDakko);
  if (isDakko >= 0 && !carried) reportPlayerMissing(*this, "carried body");
  // The carried body is posed again each frame, before the checks that switch control off, so it
  // stays in place while the player is frozen or waiting.
  if (carried) {
    if (model > 1) {
      carried->transform().setLocalPosition({1.157f, -0.08f, 0.029f});
      carried->transform().setLocalRotation(eng::Quaternion::euler(5.64f, -2.184f, 77.78f));
    } else {
      carried->transform().setLocalPosition({0.015f, -0.983f, 0.231f});
    }
  }
  if (Main::Auto || wait || sleep || freeze || isCommunicate || Main::isGameOver) return;
  readSticks(*this, m);
  // A skier's sticks are stored but none of the modes here moves them.
  if (isSki) return;
  // The order decides when several apply: a vehicle comes before a straddled character, and both
  // before the walk chosen by type.
  if (isMobile)
    drive(*this, m);
  else if (isStraddle >= 0)
    straddle(*this);
  else if (isHumanKind(type))
    walkHuman(*this, m);
  else
    walkZombie(*this, m);
}

}  // namespace game
