/*
 * Turns a character's state into hand goals and look-at settings on an animator. The hand helpers
 * build on each other: a grip becomes an offset and a rotation, the offset is added to the hand's
 * present goal, and the sum is set at full weight. The casual look keeps its progress on the
 * character, in lookWeight, lookCount and lookTarget, so its fade is spread over successive calls.
 */
#include "game/body/ik_steps.h"

#include <algorithm>

#include "engine/app/engine.h"
#include "engine/scene/object.h"
#include "game/character/character.h"
#include "game/manager/main.h"

namespace game {

namespace {

constexpr float kAboveHead = 0.2f;
constexpr float kWaterStanding = 0.6f;
constexpr float kWaterCrouching = 1.4f;
constexpr float kHeightWindow = 2;
constexpr float kNearest = 1;
constexpr float kFarthest = 4;
constexpr float kLetGo = 10;
constexpr int kTurns = 3;  // full turns already made before the look stops

const eng::Vector3 kTrayLow{0, 0.31f, 0.36f};
const eng::Vector3 kTraySeated{0, 0.71f, 0.06f};
const eng::Vector3 kTrayStanding{0, 1.21f, 0.36f};

}  // namespace

void setLook(eng::Animator& a, const LookWeights& w) { a.setLookAtWeight(w.weight, w.body, w.head, w.eyes, w.clamp); }

void ikPlace(eng::Animator& a, eng::IkGoal goal, eng::Vector3 pos) {
  a.setIKPosition(goal, pos);
  a.setIKPositionWeight(goal, 1);
}

void ikShift(eng::Animator& a, eng::IkGoal goal, eng::Vector3 offset) { ikPlace(a, goal, a.getIKPosition(goal) + offset); }

void ikShift(eng::Animator& a, eng::IkGoal goal, eng::Vector3 offset, const eng::Quaternion& rot) {
  a.setIKRotation(goal, rot);
  a.setIKRotationWeight(goal, 1);
  ikShift(a, goal, offset);
}

void ikGrip(eng::Animator& a, eng::IkGoal hand, const eng::SceneObject* grip) {
  if (!grip) return;
  const eng::Transform& t = grip->transform();
  // The offset is the grip minus the present goal; ikShift adds that goal back, so the hand lands
  // exactly on the grip.
  ikShift(a, hand, t.position() - a.getIKPosition(hand), t.rotation());
}

eng::Vector3 lookPointOf(const Character& target, float extraDown) {
  // Crouching in water with no extraDown gives 0.2 - 1.4 = -1.2, an aim point 1.2 below the head.
  float up = kAboveHead - extraDown;
  if (target.inWater) up -= target.isCrouch ? kWaterCrouching : kWaterStanding;
  const eng::SceneObject* head = target.playerHead.get();
  const eng::Vector3 base = head ? head->transform().position() : target.transform().position();
  return base + eng::Vector3::up() * up;
}

void casualLook(Character& c, eng::Animator& a, eng::Vector3 pos, eng::Vector3 forward, float extraDown) {
  const Character* target = Main::rosterCharacter(c.lookTarget);
  if (!target || !target->playerHead) return;
  const eng::Vector3 there = target->transform().position();
  // Leaves lookWeight, lookCount and the animator's look settings untouched, unlike the fade-out
  // below.
  if (there.y - pos.y >= kHeightWindow || there.y - pos.y <= -kHeightWindow) return;
  const float d = eng::Vector3::distance(pos, there);
  const float facing = eng::Vector3::dot(forward, there - pos);
  if (d > kNearest && d < kFarthest && facing > 0 && c.lookCount <= kTurns) {
    const float dt = eng::engineTime().deltaTime;
    // Must come before the weight is raised: it counts the one step that reaches 1, as 0.99 + 0.02
    // does. At the fourth such step lookCount is 4 and the test above fails from the next call on.
    if (c.lookWeight < 1 && c.lookWeight + dt >= 1) ++c.lookCount;
    c.lookWeight = std::min(c.lookWeight + dt, 1.0f);
    setLook(a, personLook(c.lookWeight));
    a.setLookAtPosition(lookPointOf(*target, extraDown));
    return;
  }
  c.lookWeight = 0;
  // Between 4 and 10 the target is kept, so the look can start again from weight 0 when it comes
  // near.
  if (d > kLetGo) c.lookTarget = -1;
  setLook(a, kLookAway);
}

void holdTray(Character& c, eng::Animator& a, eng::SceneObject& tray, bool low) {
  const eng::Vector3& place = low ? kTrayLow : (c.isSitdown || c.isMobile) ? kTraySeated : kTrayStanding;
  // The tray moves before the hands are set, because grips that hang under it move with it.
  tray.transform().setLocalPosition(place);
  ikGrip(a, eng::IkGoal::RightHand, c.BikeRightGrip.get());
  ikGrip(a, eng::IkGoal::LeftHand, c.BikeLeftGrip.get());
}

void recordHands(Character& c, const eng::Animator& a) {
  c.RightHandPos = a.getIKPosition(eng::IkGoal::RightHand);
  c.LeftHandPos = a.getIKPosition(eng::IkGoal::LeftHand);
}

}  // namespace game
