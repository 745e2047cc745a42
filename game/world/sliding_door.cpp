/*
 * Moves two door leaves from trigger events and the frame clock, with closeOK as the switch
 * between opening and closing. onTriggerStay clears it and moves the leaves apart; onTriggerExit
 * sets it, and onFrame then brings them back. onStart has to store the closed places first, since
 * onFrame ends a close by putting the leaves on them.
 */
#include "game/world/sliding_door.h"

#include "engine/app/engine.h"
#include "engine/scene/object.h"

namespace game {

namespace {

constexpr float kOpenSpeed = 1;
constexpr float kCloseSpeed = 0.5f;
constexpr float kOpenX = 0.8f;

// Slides the leaf along its parent's x by dx while the test on its x holds.
template <class While>
void slide(eng::SceneObject* leaf, float dx, While keepGoing) {
  if (!leaf) return;
  eng::Vector3 p = leaf->transform().localPosition();
  // The test runs before the step, so a leaf can pass its limit by up to one step: from x 0.79 a
  // step of 0.02 ends at 0.81.
  if (!keepGoing(p.x)) return;
  p.x += dx;
  leaf->transform().setLocalPosition(p);
}

}  // namespace

void DoorOpen::fields(eng::FieldVisitor& v) {
  v("doorL", doorL);
  v("doorR", doorR);
  v("closeOK", closeOK);
  v("oldPosL", oldPosL);
  v("oldPosR", oldPosR);
}

void DoorOpen::onStart() {
  eng::SceneObject* left = doorL.get();
  if (!left) return;
  oldPosL = left->transform().localPosition();
  if (eng::SceneObject* right = doorR.get()) oldPosR = right->transform().localPosition();
  closeOK = false;
}

void DoorOpen::onTriggerStay(eng::Collider&) {
  closeOK = false;
  const float step = kOpenSpeed * eng::engineTime().deltaTime;
  slide(doorR.get(), -step, [](float x) { return x > -kOpenX; });
  slide(doorL.get(), step, [](float x) { return x < kOpenX; });
}

void DoorOpen::onTriggerExit(eng::Collider&) { closeOK = true; }

void DoorOpen::onFrame() {
  if (!closeOK) return;
  const float step = kCloseSpeed * eng::engineTime().deltaTime;
  slide(doorR.get(), step, [](float x) { return x < 0; });
  slide(doorL.get(), -step, [](float x) { return x > 0; });
  eng::SceneObject* right = doorR.get();
  // The right leaf alone decides when closing ends; without one, the left snaps back on the first
  // closing frame.
  if (right && right->transform().localPosition().x < 0) return;
  if (right) right->transform().setLocalPosition(oldPosR);
  if (eng::SceneObject* left = doorL.get()) left->transform().setLocalPosition(oldPosL);
  closeOK = false;
}

}  // namespace game
