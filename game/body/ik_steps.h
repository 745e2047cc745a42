#pragma once
// What the two animation IK passes (the character's own on a root animator,
// the IK component on an animated-model child) share: the five look-at
// weights, the hand goals, the point a head looks at on another character,
// the casual look at the character's lookTarget, the tray held on a seat or
// standing, and the record of where this frame's pose puts the hands.
#include "engine/anim/animator.h"
#include "engine/math/vector.h"

namespace eng {
class SceneObject;
}  // namespace eng

namespace game {

class Character;

struct LookWeights {
  float weight, body, head, eyes, clamp;
};
inline constexpr LookWeights kLookAway{0, 0.2f, 0.8f, 0.9f, 1};
inline constexpr LookWeights kSeatedLook{1, 0.4f, 0.3f, 0.3f, 1};
void setLook(eng::Animator& a, const LookWeights& w);
// The look at a person, (weight, 0.2, 0.5, 0.6, 1).
inline LookWeights personLook(float weight) { return {weight, 0.2f, 0.5f, 0.6f, 1}; }

// Goal position ← `pos` (weight 1).
void ikPlace(eng::Animator& a, eng::IkGoal goal, eng::Vector3 pos);
// Goal position ← where the pose puts it plus `offset` (weight 1); with
// `rot`, the rotation too (weight 1).
void ikShift(eng::Animator& a, eng::IkGoal goal, eng::Vector3 offset);
void ikShift(eng::Animator& a, eng::IkGoal goal, eng::Vector3 offset, const eng::Quaternion& rot);
// A hand onto a grip object: position and rotation.
void ikGrip(eng::Animator& a, eng::IkGoal hand, const eng::SceneObject* grip);

// Where a look at `target` aims: 0.2 above its head, lowered 0.6 in water
// standing, 1.4 in water crouching, and `extraDown` more.
eng::Vector3 lookPointOf(const Character& target, float extraDown = 0);

// The casual look of `c` at its lookTarget, measured from `pos` along
// `forward`: within 1-4 m in front and at most four full turns, the weight
// grows by the frame time; otherwise it drops to 0 and a target beyond 10 m
// is let go. Nothing for a target more than 2 m higher or lower.
void casualLook(Character& c, eng::Animator& a, eng::Vector3 pos, eng::Vector3 forward, float extraDown);

// The held "tray" by pose: low (0, 0.31, 0.36), seated or riding (0, 0.71,
// 0.06), else standing (0, 1.21, 0.36); then both hands onto its grips.
void holdTray(Character& c, eng::Animator& a, eng::SceneObject& tray, bool low);

// RightHandPos and LeftHandPos ← this pass's hand positions.
void recordHands(Character& c, const eng::Animator& a);

}  // namespace game
