#include "engine/anim/animation_system.h"

#include "engine/anim/animator.h"
#include "engine/app/engine.h"
#include "engine/scene/registry.h"

namespace eng {

void AnimationSystem::animate(float dt) {
  Scene& scene = Engine::current().scene();
  // The animators that take steps now, in the order they were attached.
  animators_.clear();
  scene.componentList<Animator>().forEach([this](Animator& a) {
    if (a.started() && a.isActiveAndEnabled()) animators_.emplace_back(&a);
  });
  for (const Ref<Animator>& r : animators_) {
    Animator* a = r.get();
    // An earlier body's IK hook may have switched this one off.
    if (!a || !a->isActiveAndEnabled()) continue;
    a->advance(dt);
    a->runIKPass();
  }
}

void registerAnimationComponents(ComponentRegistry& registry) { registry.add<Animator>("Animator"); }

}  // namespace eng
