#pragma once
// The animation service: runs every body's Animator in the frame's animation
// phase (after routines, before late steps; engine/app/engine.h).
//
// For each enabled Animator on an active object, in scene order: the state
// machines and the pose, then that animator's IK pass (engine/anim/animator.h).
// One animator is finished before the next starts, so an IK hook that reads
// another body's bones sees that body's pose from this frame if it came first
// in scene order, else from the frame before.
#include <vector>

#include "engine/app/service.h"
#include "engine/scene/handle.h"

namespace eng {

class Animator;
class ComponentRegistry;

class AnimationSystem : public EngineService {
 public:
  const char* serviceName() const override { return "animation"; }
  void animate(float dt) override;

 private:
  std::vector<Ref<Animator>> animators_;  // reused every frame
};

// Registers "Animator" for data files.
void registerAnimationComponents(ComponentRegistry& registry);

}  // namespace eng
