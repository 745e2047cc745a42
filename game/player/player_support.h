#pragma once
// What the player's frame, handler, locomotion and ski push share: the frame
// time, the player's animator and capsule (a missing one is logged once and
// that step skipped), the camera-relative heading of the left stick and
// yaw-only turns.
#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/scene/layers.h"
#include "engine/scene/handle.h"

namespace eng {
class Animator;
class CharacterController;
class SceneObject;
using ObjectRef = Ref<SceneObject>;
}  // namespace eng

namespace game {

class Character;

float frameTime();

// The ray that finds the ground under the player (or under the vehicle it
// rides): straight down this far on these layers; grounded when the ground is
// nearer than kGroundedBelow.
inline constexpr float kGroundRayLength = 10;
inline constexpr float kGroundedBelow = 0.1f;
inline constexpr std::uint32_t kGroundLayers = 1u << eng::kDefaultLayer;

// Whether the object exists and carries this name.
bool isNamed(const eng::SceneObject* o, std::string_view name);
inline bool isNamed(const eng::ObjectRef& o, std::string_view name) { return isNamed(o.get(), name); }

// The named scene reference of the player reported missing, once per name.
void reportPlayerMissing(Character& player, std::string_view name);

// The player's animator and its capsule; nullptr (logged once) when missing.
eng::Animator* playerAnimator(Character& player);
eng::CharacterController* playerController(Character& player);
// The capsule only when it exists and is switched on.
eng::CharacterController* enabledController(Character& player);

// The animator of another object's character or body, nullptr when none.
eng::Animator* animatorOn(const eng::ObjectRef& o);

// Layer 0's current state is one of `names`; its transition one of `names`.
bool inState(eng::Animator* animator, std::initializer_list<std::string_view> names);
bool inTransition(eng::Animator* animator, std::initializer_list<std::string_view> names);

// camera right x ax + camera forward x ay; with no camera (logged once) the
// body's own axes stand in.
eng::Vector3 cameraHeading(Character& player, float ax, float ay);
// The yaw in degrees of a direction (0 along +z, 90 along +x).
float yawOf(const eng::Vector3& direction);
eng::Quaternion yawRotation(float degrees);

}  // namespace game
