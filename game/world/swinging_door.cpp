/*
 * Turns door leaves from a hold-open timer, with the logic for both door classes in two free
 * functions. holdOpen, run from onTriggerStay, refills the timer and sets openFlag; swing, run
 * from onFrame, turns the leaves while the flag is set, counts the timer down and then closes
 * them. Both take the timer and flag by reference, so each door keeps its own state.
 */
#include "game/world/swinging_door.h"

#include <initializer_list>

#include "engine/app/engine.h"
#include "engine/math/quaternion.h"
#include "engine/physics/collider.h"
#include "engine/scene/object.h"

namespace game {

namespace {

constexpr float kHeldOpenSeconds = 3;
constexpr float kSwingRate = 5;

// The cat walks through without opening anything.
void holdOpen(const eng::Collider& other, float& timer, bool& openFlag) {
  if (other.gameObject().name() == "cat") return;
  timer = kHeldOpenSeconds;
  openFlag = true;
}

void swing(std::initializer_list<eng::SceneObject*> leaves, float openAngle, float closeAngle, float& timer,
           bool& openFlag) {
  const float dt = eng::engineTime().deltaTime;
  if (openFlag) {
    const eng::Quaternion open = eng::Quaternion::euler(0, openAngle, 0);
    // The turn slows as it nears openAngle: at 0.02 s a frame, 0.02 x 5 covers a tenth of the
    // angle left.
    for (eng::SceneObject* leaf : leaves)
      if (leaf)
        leaf->transform().setLocalRotation(eng::Quaternion::lerp(leaf->transform().localRotation(), open, dt * kSwingRate));
  }
  if (timer > 0) {
    timer -= dt;
    return;
  }
  // Runs on each frame once the timer is out, so an idle door is held at closeAngle and an opening
  // turn made above is overwritten.
  const eng::Quaternion closed = eng::Quaternion::euler(0, closeAngle, 0);
  for (eng::SceneObject* leaf : leaves)
    if (leaf) leaf->transform().setLocalRotation(closed);
  openFlag = false;
}

}  // namespace

void DoorOpen2::fields(eng::FieldVisitor& v) {
  v("door", door);
  v("openAngle", openAngle);
  v("closeAngle", closeAngle);
  v("openFlag", openFlag);
  v("timer", timer);
}

void DoorOpen2::onTriggerStay(eng::Collider& other) { holdOpen(other, timer, openFlag); }

void DoorOpen2::onFrame() { swing({door.get()}, openAngle, closeAngle, timer, openFlag); }

void DoorOpen3::fields(eng::FieldVisitor& v) {
  v("doorL", doorL);
  v("doorR", doorR);
  v("openAngle", openAngle);
  v("closeAngle", closeAngle);
  v("timer", timer);
  v("openFlag", openFlag);
}

void DoorOpen3::onTriggerStay(eng::Collider& other) { holdOpen(other, timer, openFlag); }

void DoorOpen3::onFrame() { swing({doorL.get(), doorR.get()}, openAngle, closeAngle, timer, openFlag); }

}  // namespace game
