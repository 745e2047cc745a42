// The character's own animation IK pass, for bodies whose animator sits on
// the character's root (the player's bodies and the guards' and maids' own):
// the body lowered or raised by seat, water, jump and straddle; hands on the
// umbrella, the ridden vehicle's grips, a cart or tray, a carried person and
// the lover's hand; the player's throw and gun aim with crosshairs and aim
// line; and the head turned to the photo booth or to people.
#include <array>
#include <string_view>

#include "engine/anim/animator.h"
#include "engine/app/engine.h"
#include "engine/core/log.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/scene/layers.h"
#include "engine/scene/object.h"
#include "engine/ui/rect_transform.h"
#include "game/body/ik_steps.h"
#include "game/character/character.h"
#include "game/character/walk_support.h"
#include "game/manager/main.h"
#include "game/manager/main2.h"
#include "game/manager/scene_util.h"

namespace game {

namespace {

using eng::IkGoal;
using eng::Vector3;

constexpr int kPlayer = 2;
constexpr int kLastHumanKind = 49;
constexpr int kHelicopter = 4;
constexpr float kRayLength = 150;
constexpr float kMissAhead = 20;
constexpr float kHelicopterMissAhead = 40;
constexpr std::size_t kPhotoBoothSpot = 19;
constexpr LookWeights kFrozenLook{0, 0.2f, 0.8f, 0.9f, 1};
constexpr LookWeights kRidingLook{1, 1, 0, 0, 1};
constexpr LookWeights kPhotoLook{0.5f, 0.2f, 0.5f, 0.6f, 1};

constexpr std::array<std::string_view, 7> kThrown = {"vball", "sball", "Racket", "bball", "ThrowingKnife", "bow",
                                                     "Wand"};

bool heldIs(const Character& c, std::string_view name) { return c.holdItem && c.holdItem->name() == name; }

bool holdsThrown(const Character& c) {
  for (std::string_view name : kThrown)
    if (heldIs(c, name)) return true;
  return false;
}

// A character with no renderer on its skin counts as not switched off, so the IK pass still runs
// for it.
bool skinSwitchedOff(const Character& c) {
  const auto* skin = componentAt<eng::Renderer>(c.skinRender);
  return skin && !skin->enabled;
}

// The name is read at the top of the hierarchy, so a hit on a hand or head bone counts as a hit on
// the person.
bool isPersonRoot(const eng::RaycastHit& hit) {
  eng::SceneObject* o = hit.object.get();
  if (!o) return false;
  const std::string& root = o->transform().root().gameObject().name();
  return root == "npc" || root == "Sakura" || root == "Naoko";
}

std::uint32_t aimLayers() {
  static const std::uint32_t mask = eng::layerMask({"Ignore Raycast", "Default"});
  return mask;
}

eng::Camera* cameraOf(const eng::ObjectRef& object) { return componentAt<eng::Camera>(object); }

// A HUD image put over the world point `at`, as `camera` sees it.
void placeOnScreen(const eng::ObjectRef& image, const eng::Camera* camera, Vector3 at) {
  // The screen point is converted into the parent's rectangle, because the image is moved in local
  // coordinates. An image whose parent has no RectTransform stays where it is.
  eng::SceneObject* o = image.get();
  const eng::Transform* parent = o ? o->transform().parent() : nullptr;
  const auto* rect = parent ? parent->gameObject().getComponent<eng::RectTransform>() : nullptr;
  if (!camera || !rect) return;
  const Vector3 screen = camera->worldToScreenPoint(at);
  eng::Vector2 local;
  if (rect->screenPointToLocalPoint({screen.x, screen.y}, local)) o->transform().setLocalPosition({local.x, local.y, 0});
}

// A world without physics gives the same empty result as a ray that meets nothing, so both aiming
// methods handle the two alike.
std::optional<eng::RaycastHit> aimRay(Vector3 origin, Vector3 direction, std::uint32_t mask) {
  eng::PhysicsWorld* physics = physicsWorld();
  if (!physics) return std::nullopt;
  return physics->raycast(origin, direction, kRayLength, mask);
}

}  // namespace

void Character::SetIk3(IkGoal goal, Vector3 pos) {
  if (eng::Animator* a = animatorOf(*this)) ikPlace(*a, goal, pos);
}

void Character::SetIk2(IkGoal goal, Vector3 pos, eng::Quaternion rot) {
  if (eng::Animator* a = animatorOf(*this)) ikShift(*a, goal, pos, rot);
}

// The rotation is accepted but ignored; use SetIk2 to pass one on.
void Character::SetIk(IkGoal goal, Vector3 pos, eng::Quaternion) {
  if (eng::Animator* a = animatorOf(*this)) ikShift(*a, goal, pos);
}

// The steps run in order of priority: several of them set the body position or the same hand, and
// the last one to do so decides. A new step therefore has to be put in the right place, not just
// anywhere.
void Character::onIK(int) {
  eng::Animator* a = animatorOf(*this);
  // Tested before the other conditions, so a frozen character gets the frozen look weights even
  // while it is dead or the game is still loading. No body or hand goal is set for it.
  if (isRocked || isIced) {
    if (a) setLook(*a, kFrozenLook);
    return;
  }
  // Past this line both main and the animator are known to exist; the steps below dereference them
  // without asking again.
  if (skinSwitchedOff(*this) || isRagDoll || !main || !main->loadComplete || !a || isDead || isExit) return;
  const eng::Transform& t = transform();
  const Vector3 pos = t.position();
  const Vector3 forward = t.forward();
  const Vector3 up = Vector3::up();
  const bool player = no == kPlayer;

  if (isGoal && isAnime("SitDown2")) {
    setLook(*a, kSeatedLook);
    a->setLookAtPosition(pos + forward * 4);
  }
  if (isGoal && sex == 1 && (isAnime("SitDown") || isAnime("SitDown2"))) {
    // The player outside Main::Auto sits lower and slightly further forward than the others: 0.62
    // up and 0.155 back instead of 0.71 and 0.165.
    const bool ownSeat = player && !Main::Auto;
    a->setBodyPosition(pos - forward * (ownSeat ? 0.155f : 0.165f) + up * (ownSeat ? 0.62f : 0.71f));
  }
  if (!isSki && inWater) {
    // The depth is measured from the mecanim object where there is one, and otherwise from the
    // character's root.
    const Vector3 base = mecanim ? mecanim->transform().position() : pos;
    if (!isCrouch) {
      eng::logMessage("inWater down!");
      a->setBodyPosition(base - up * 0.8f);
    } else {
      a->setBodyPosition(base - up * 1.35f);
    }
    if (player && main->shadow) main->shadow->transform().setPosition(pos - up * 1.8f);
  }
  // Comes after the water step, so in this region the player's body is held 0.85 above the root
  // even if the water had just lowered it.
  if (player && pos.y <= -1 && pos.z < -212) a->setBodyPosition(pos + up * 0.85f);
  if (isStraddle != -1) a->setBodyPosition(pos + up * 0.8f);
  // After game over the seat, water and straddle heights still apply, but jump, hands, aiming and
  // looking are left out.
  if (Main::isGameOver) return;
  if (isJump) a->setBodyPosition(pos + up * 0.9f);
  if (kasa) ikPlace(*a, IkGoal::LeftHand, kasa->transform().position() - up * 0.72f - forward * 0.2f);
  if (player && isMobile) {
    ikGrip(*a, IkGoal::RightHand, BikeRightGrip.get());
    ikGrip(*a, IkGoal::LeftHand, BikeLeftGrip.get());
    // ikShift takes an offset, hence the subtraction: a foot goal at height 0.1 and a foot rest at
    // 0.3 give a shift of 0.2.
    for (auto [goal, foot] : {std::pair{IkGoal::RightFoot, BikeRightFoot.get()}, {IkGoal::LeftFoot, BikeLeftFoot.get()}})
      if (foot) ikShift(*a, goal, foot->transform().position() - a->getIKPosition(goal));
    if (gravity) a->setBodyPosition(gravity->transform().position());
    if (BikeLookAt) {
      setLook(*a, kRidingLook);
      a->setLookAtPosition(BikeLookAt->transform().position());
    }
  }
  // The cart borrows the grip references of the ridden vehicle, so a cart without a right grip
  // bound is skipped.
  if (heldIs(*this, "cart") && BikeRightGrip) {
    ikGrip(*a, IkGoal::RightHand, BikeRightGrip.get());
    ikGrip(*a, IkGoal::LeftHand, BikeLeftGrip.get());
  }
  if (!isStateEat && heldIs(*this, "tray") && BikeRightGrip)
    holdTray(*this, *a, *holdItem.get(), isCrouch || isSleep || sitType >= 1);
  // The left arm supports the carried person even when an item is held; the right hand joins in
  // only when it is free.
  if (isDakko != -1 && !isJump && !isCrouch && !isSitdown && !isMobile && !isSleep && !inWater) {
    const Vector3 right = t.right();
    ikPlace(*a, IkGoal::LeftHand, pos + up * 0.9f + forward * 0.2f - right * 0.35f);
    if (!holdItem) ikPlace(*a, IkGoal::RightHand, pos + up * 1.2f + forward * 0.2f + right * 0.25f);
  }
  // Runs before the hand-holding below, so it sees the hands as the grips and carrying left them.
  recordHands(*this, *a);
  if (player && isHandShake && !isMobile && !isSki && isStraddle == -1)
    if (const Character* partner = Main::rosterCharacter(lover)) {
      const Vector3 there = partner->transform().position();
      // The sign of side picks our hand, and facing picks the partner's. A partner one metre to
      // the right who looks the same way gives side 1 and facing 1: our right hand takes their
      // left. If they look the opposite way, it takes their right.
      const float side = Vector3::dot(t.right(), (there - pos).normalized());
      const float facing = Vector3::dot(forward, partner->transform().forward());
      if (side > 0)
        ikPlace(*a, IkGoal::RightHand, facing > 0 ? partner->LeftHandPos : partner->RightHandPos);
      else
        ikPlace(*a, IkGoal::LeftHand, facing > 0 ? partner->RightHandPos : partner->LeftHandPos);
    }
  // Thrown items are tested first, so holding one keeps gunAim out even if isAimWeapon() is true.
  // Throwing is allowed while crouching or jumping, gun aim is not.
  if (player && type <= kLastHumanKind && gunfire && holdsThrown(*this))
    throwAim(*a);
  else if (player && type <= kLastHumanKind && isAimWeapon() && !isCrouch && !isJump && gunfire)
    gunAim(*a);

  if (main->inPrecra) {
    if (!player)
      if (const Main2* pools = componentAt<Main2>(main2); pools && kPhotoBoothSpot < pools->wayPoints.size())
        if (const eng::SceneObject* spot = pools->wayPoints[kPhotoBoothSpot].get()) {
          setLook(*a, kPhotoLook);
          a->setLookAtPosition(spot->transform().position());
        }
    // Ends the pass for the player too, so neither a forced target nor the casual look applies
    // here.
    return;
  }
  if (lookTarget2 != -1) {
    // A number without a character, or a character whose head is not bound, falls through to the
    // casual look.
    if (const Character* forced = Main::rosterCharacter(lookTarget2); forced && forced->playerHead) {
      if (player && !Main::Auto) return;
      setLook(*a, personLook(lookWeight));
      a->setLookAtPosition(lookPointOf(*forced));
      return;
    }
  }
  // Leaves the player the look that riding or aiming has set above.
  if (player && !Main::Auto) return;
  casualLook(*this, *a, pos, forward, 0);
}

// The ray follows the main camera's direction but starts at the body, so it stops at what lies in
// front of the character. The point found is then projected back to the screen to place the
// crosshair.
void Character::throwAim(eng::Animator&) {
  const Vector3 up = Vector3::up();
  const Vector3 origin = transform().position() + up * ((isSitdown || isCrouch) ? 0.4f : 1.0f);
  const eng::Camera* sceneCamera = eng::Camera::main();
  if (!sceneCamera || !gunTarget) return;
  const Vector3 direction = sceneCamera->transform().forward();
  setActiveIfChanged(crosshair, false);
  // A negative product means the camera looks more than 90 degrees away from the facing. The aim
  // target and the last hit then keep their old values.
  if (Vector3::dot(transform().forward(), direction) < 0) {
    setActiveIfChanged(crosshair2, false);
    gunLine({}, {});
    return;
  }
  setActiveIfChanged(crosshair2, true);
  eng::Transform& aim = gunTarget->transform();
  hit = aimRay(origin, direction, aimLayers());
  if (hit) {
    aim.setPosition(hit->point);
    Main::isGunUse = true;
    // A person under the aim swaps the plain crosshair for the other one, so one of the two shows
    // at a time.
    if (isPersonRoot(*hit)) {
      setActiveIfChanged(crosshair, true);
      setActiveIfChanged(crosshair2, false);
      placeOnScreen(crosshair, cameraOf(mainCamera), aim.position());
    } else {
      placeOnScreen(crosshair2, cameraOf(mainCamera), aim.position());
    }
  } else {
    placeOnScreen(crosshair2, cameraOf(mainCamera), aim.position());
    aim.setPosition(origin + direction * kMissAhead);
  }
  gunLine(origin, aim.position());
}

void Character::gunAim(eng::Animator& a) {
  const eng::Camera* sceneCamera = eng::Camera::main();
  if (!sceneCamera || !gunTarget) return;
  const eng::Transform& muzzle = gunfire->transform();
  const Vector3 origin = muzzle.position();
  const Vector3 direction = sceneCamera->transform().forward();
  eng::Transform& aim = gunTarget->transform();
  const eng::Camera* ownCamera = cameraOf(mainCamera);
  // In this case the shot follows the muzzle instead of the camera, and a miss puts the target 40
  // ahead instead of 20. The early return also leaves the head look alone.
  if (isMobile && mobileNo == kHelicopter && main->caniOS()) {
    setActiveIfChanged(crosshair, false);
    setActiveIfChanged(crosshair2, true);
    hit = aimRay(origin, muzzle.forward(), aimLayers());
    if (hit) {
      aim.setPosition(hit->point);
      if (isPersonRoot(*hit)) {
        setActiveIfChanged(crosshair, true);
        setActiveIfChanged(crosshair2, false);
        placeOnScreen(crosshair, ownCamera, aim.position());
      } else {
        placeOnScreen(crosshair2, sceneCamera, aim.position());
      }
    } else {
      aim.setPosition(origin + muzzle.forward() * kHelicopterMissAhead);
      placeOnScreen(crosshair2, sceneCamera, aim.position());
    }
    gunLine(origin, aim.position());
    return;
  }
  // 0.1 is the cosine of about 84 degrees: the gun gives up the camera's aim slightly before a
  // right angle, a little earlier than throwAim does.
  if (Vector3::dot(transform().forward(), direction) < 0.1f) {
    setActiveIfChanged(crosshair, false);
    setActiveIfChanged(crosshair2, false);
    if (reload >= 1 && !isCrouch) gunLine(origin, origin + muzzle.forward() * kMissAhead);
    return;
  }
  // The rocket launcher's ray can be stopped by objects on layers that other weapons aim through.
  const std::uint32_t mask = heldIs(*this, "RocketLauncher") ? eng::kAllLayers : aimLayers();
  setActiveIfChanged(crosshair, false);
  setActiveIfChanged(crosshair2, true);
  hit = aimRay(origin, direction, mask);
  if (hit) {
    aim.setPosition(hit->point);
    Main::isGunUse = true;
    if (isPersonRoot(*hit)) {
      setActiveIfChanged(crosshair, true);
      setActiveIfChanged(crosshair2, false);
    }
  } else {
    aim.setPosition(origin + direction * kMissAhead);
    setActiveIfChanged(crosshair, false);
    setActiveIfChanged(crosshair2, true);
  }
  // Both images are moved whether shown or not, so the active one lies over the final aim point
  // after a hit or a miss.
  placeOnScreen(crosshair, ownCamera, aim.position());
  placeOnScreen(crosshair2, ownCamera, aim.position());
  if (reload >= 1 && !isCrouch)
    gunLine(origin, aim.position());
  else
    gunLine({}, {});
  // Set last because the head must follow the aim point found in this frame.
  setLook(a, kSeatedLook);
  a.setLookAtPosition(aim.position());
}

}  // namespace game
