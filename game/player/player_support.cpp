/*
 * Null-tolerant lookups and direction maths built on a Character's scene references. A lookup for
 * the player's own parts reports a missing one through reportPlayerMissing and returns nullptr, so
 * callers test the pointer and leave that step out. The state queries take such a pointer directly
 * and answer false for nullptr.
 */
#include "game/player/player_support.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/anim/animator.h"
#include "engine/app/engine.h"
#include "engine/math/mathx.h"
#include "engine/physics/character_controller.h"
#include "engine/scene/object.h"
#include "game/character/character.h"
#include "game/player/missing_once.h"

namespace game {

float frameTime() { return eng::engineTime().deltaTime; }

bool isNamed(const eng::SceneObject* o, std::string_view name) { return o && o->name() == name; }

void reportPlayerMissing(Character& player, std::string_view name) {
  reportMissingOnce(player.playerMissing_, name, "player: no ", ", that step is skipped");
}

eng::Animator* playerAnimator(Character& player) {
  // A missing object and an object without an Animator end in the same report.
  if (eng::SceneObject* o = player.anim.get())
    if (auto* animator = o->getComponent<eng::Animator>()) return animator;
  reportPlayerMissing(player, "anim");
  return nullptr;
}

eng::CharacterController* playerController(Character& player) {
  if (eng::SceneObject* o = player.cc.get())
    if (auto* controller = o->getComponent<eng::CharacterController>()) return controller;
  reportPlayerMissing(player, "cc");
  return nullptr;
}

eng::CharacterController* enabledController(Character& player) {
  eng::CharacterController* controller = playerController(player);
  // A capsule that is switched off gives nullptr without a report; only a missing one is logged.
  return controller && controller->enabled() ? controller : nullptr;
}

eng::Animator* animatorOn(const eng::ObjectRef& o) { return o ? o->getComponent<eng::Animator>() : nullptr; }

bool inState(eng::Animator* animator, std::initializer_list<std::string_view> names) {
  if (!animator) return false;
  const eng::AnimStateInfo state = animator->getCurrentState(0);
  return std::any_of(names.begin(), names.end(), [&](std::string_view n) { return state.isName(n); });
}

bool inTransition(eng::Animator* animator, std::initializer_list<std::string_view> names) {
  // Transition info is read only while layer 0 is blending.
  if (!animator || !animator->isInTransition(0)) return false;
  const eng::AnimTransitionInfo transition = animator->getTransitionInfo(0);
  return std::any_of(names.begin(), names.end(), [&](std::string_view n) { return transition.isName(n); });
}

eng::Vector3 cameraHeading(Character& player, float ax, float ay) {
  const eng::SceneObject* camera = player.cameraTransform.get();
  if (!camera) reportPlayerMissing(player, "cameraTransform");
  const eng::Transform& t = camera ? camera->transform() : player.transform();
  // The sum is neither flattened nor normalised: a camera looking down yields a negative y when ay
  // is positive.
  return t.right() * ax + t.forward() * ay;
}

// Height is ignored, so (1, 5, 1) gives 45; the result lies between -180 and 180.
float yawOf(const eng::Vector3& direction) { return std::atan2(direction.x, direction.z) * eng::kRad2Deg; }

eng::Quaternion yawRotation(float degrees) { return eng::Quaternion::euler(0, degrees, 0); }

}  // namespace game
