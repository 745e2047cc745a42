/*
 * Walks objects between points with coroutines that advance once a frame, and spawns short-lived
 * template copies on a repeating timer.
 */
#include "engine/app/demo.h"

#include "engine/app/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/scene/registry.h"

namespace eng {

void DemoWalker::onStart() { startRoutine(patrol()).named("patrol"); }

Routine DemoWalker::patrol() {
  for (;;) {
    if (points.empty()) co_return;
    for (ObjectRef& p : points) {
      if (!p) continue;
      // Read once per leg, so a point that moves during the walk is not followed.
      const Vector3 target = p->transform().position();
      co_await walkTo(target);
      logMessage("demo: " + gameObject().name() + " reached " + p->name());
      co_await seconds(pause);
    }
  }
}

Routine DemoWalker::walkTo(Vector3 target) {
  while (Vector3::distance(transform().position(), target) > 0.01f) {
    // At speed 1.5 and 60 frames a second this is 0.025 m a frame; moveTowards stops at the target
    // instead of passing it.
    transform().setPosition(Vector3::moveTowards(transform().position(), target, speed * engineTime().deltaTime));
    co_await nextFrame();
  }
}

// The first drop comes one interval after the start.
void DemoSpawner::onStart() { invokeRepeating("drop", interval, interval); }

void DemoSpawner::drop() {
  const Vector3 at = transform().position() + Vector3{gameRandom().range(-2.0f, 2.0f), 0, gameRandom().range(-2.0f, 2.0f)};
  SceneObject* copy = gameObject().scene().instantiate(templatePath, at, Quaternion::identity());
  if (!copy) return;
  ++dropped_;
  // Destruction is delayed: with the defaults, copies dropped every 2 s and living 3 s overlap by
  // 1 s.
  gameObject().scene().destroy(copy, lifetime);
  logMessage("demo: dropped " + copy->name() + " #" + std::to_string(dropped_));
}

void registerDemoComponents(ComponentRegistry& registry) {
  registry.add<DemoWalker>("DemoWalker");
  registry.add<DemoSpawner>("DemoSpawner").method("drop", &DemoSpawner::drop);
}

}  // namespace eng
