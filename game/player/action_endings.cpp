// Endings that several of the player's situations share.
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/random.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "game/character/character.h"
#include "game/manager/main.h"
#include "game/player/player_support.h"

namespace game {

void Character::pickupMoney(int baseCents) {
  if (main) main->playSound(main->se10);
  // The draw can be negative, so a pickup may pay less than baseCents: with 100, a draw of -5 adds
  // 95.
  money += eng::gameRandom().range(-5, 29) + baseCents;
  // Only one object is destroyed, and pickupItemObj wins over triggerItemObj; both references are
  // cleared below either way.
  if (eng::SceneObject* found = pickupItemObj ? pickupItemObj.get() : triggerItemObj.get())
    gameObject().scene().destroy(found);
  pickupItemObj = {};
  pickupBuy = {};
  pickupChair = {};
  pickupMed = {};
  sunaObj = {};
  triggerItemObj = {};
  pickupItem = -1;
}

void Character::takeMuzzle() {
  eng::SceneObject* held = holdItem.get();
  eng::SceneObject* muzzle = held ? FindDeep(held, "gunFire") : nullptr;
  // A search that yields the held item itself counts as no muzzle; gunfire then keeps its old
  // value and the crosshairs stay as they were.
  if (!muzzle || muzzle == held) return;
  gunfire = muzzle;
  for (eng::SceneObject* image : {crosshair.get(), crosshair2.get()})
    if (image) image->setActive(true);
}

void Character::triggerThenCall(const std::string& trigger, const std::string& method, float delay) {
  // An empty trigger or a missing animator skips only the animation; the delayed call is still
  // scheduled.
  if (!trigger.empty())
    if (eng::Animator* animator = playerAnimator(*this)) animator->setTrigger(trigger);
  invoke(method, delay);
}

void Character::sitOnSwing(eng::SceneObject* swingSeat, bool second) {
  if (!swingSeat || !main) return;
  eng::Transform& self = transform();
  self.setParent(&swingSeat->transform());
  // Set after the parenting, so the offset counts from the seat: the second swing's rider sits 0.8
  // lower on its y axis.
  self.setLocalPosition({0, second ? -0.8f : 0.0f, 0});
  self.setRotation(swingSeat->transform().rotation());
  (second ? main->onSwing2 : main->onSwing) = true;
  (second ? main->swing_axis2 : main->swing_axis) = 0;
}

}  // namespace game
