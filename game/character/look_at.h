#pragma once
// LookAt: turns a model's head towards a point in the animation IK pass. Put
// it on the object of a model's Animator; `head` (the head bone) is required.
//
// The followed point is a sample of lookAtTargetPosition taken every 5 s
// (zero until the first sample, one second after the start), and the point
// the head looks at turns towards it by at most 6.28 rad per second. The look
// weight fades in over lookAtHeatTime and out over lookAtCoolTime seconds.
#include "engine/data/fields.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace eng {
class Animator;
class ComponentRegistry;
class SceneObject;
}  // namespace eng

namespace game {

class LookAt : public eng::Behaviour {
 public:
  static constexpr float kSampleEverySeconds = 5;
  static constexpr float kTurnRadiansPerSecond = 6.28f;

  eng::Ref<eng::SceneObject> head;
  eng::Vector3 lookAtTargetPosition;
  float lookAtCoolTime = 0.2f;
  float lookAtHeatTime = 0.2f;
  bool looking = true;
  eng::Vector3 lookAtTargetPosition0;
  eng::Vector3 lookAtPosition;
  eng::Ref<eng::Animator> animator;
  float lookAtWeight = 0;
  float timer = 1;  // seconds to the next target sample

  void fields(eng::FieldVisitor& v) override;
  void onStart() override;
  void onIK(int layer) override;

 private:
  void applyWeights(float weight);
};

void registerLookAt(eng::ComponentRegistry& registry);

}  // namespace game
