#pragma once
// IK: the animation IK pass of a body whose animator sits on its animated
// model child (the generated bodies carry it there). It finds the animator on
// its own object and the Character on the root of its hierarchy, one frame
// each, then every pass: records where the pose puts the hands, holds a tray
// by pose, turns the head of a seated character forward, lowers a body in the
// pool, puts the left hand on the umbrella, and
// turns the head to the forced or casual look target (nothing of that for
// the dead, sleeping, petrified or frozen).
#include "engine/anim/animator.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace eng {
class ComponentRegistry;
}  // namespace eng

namespace game {

class Character;

class IK : public eng::Behaviour {
 public:
  eng::Ref<Character> c1;
  eng::Ref<eng::Animator> anim;

  void fields(eng::FieldVisitor& v) override;
  void onIK(int layer) override;
  // Goal position ← `pos` (weight 1) on this component's animator.
  void SetIk3(eng::IkGoal goal, eng::Vector3 pos);
};

void registerIK(eng::ComponentRegistry& registry);

}  // namespace game
