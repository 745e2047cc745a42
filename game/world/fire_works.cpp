/*
 * Burns a lit fuse down by frame time and, on the frame it runs out, starts the manager's show as
 * a routine; the early return on a spent timer keeps it from firing again.
 */
#include "game/world/fire_works.h"

#include "engine/app/engine.h"
#include "engine/data/fields.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "game/manager/main.h"

namespace game {

void FireWorks::fields(eng::FieldVisitor& v) {
  v("timer", timer);
  v("type", type);
  v("main", main);
}

void FireWorks::onStart() {
  if (eng::SceneObject* manager = gameObject().scene().find("/Main")) main = manager->getComponent<Main>();
}

void FireWorks::onFrame() {
  if (timer <= 0) return;
  timer -= eng::engineTime().deltaTime;
  if (timer > 0) return;
  if (Main* m = main.get()) m->startRoutine(m->doFireWorks(type, transform().position()).named("doFireWorks"));
}

}  // namespace game
