/*
 * Burns down the fuse of an armed bomb and ends in a single blast. The fuse in onFrame and callers
 * from outside both go through Explore, where wentOff_ lets just the first call reach blast().
 */
#include "game/combat/time_bomb.h"

#include "engine/app/engine.h"
#include "engine/data/fields.h"
#include "engine/scene/object.h"
#include "engine/scene/registry.h"
#include "engine/scene/scene.h"
#include "game/combat/blast.h"
#include "game/manager/main.h"

namespace game {

namespace {
constexpr float kFuseSeconds = 6;
}

void TimeBomb::fields(eng::FieldVisitor& v) {
  v("main", main);
  v("timer", timer);
  v("trigger", trigger);
}

void TimeBomb::onStart() {
  if (eng::SceneObject* manager = gameObject().scene().find("/Main")) main = manager->getComponent<Main>();
  // Replaces whatever timer value the fields brought in.
  timer = kFuseSeconds;
}

void TimeBomb::onFrame() {
  if (!trigger) return;
  timer -= eng::engineTime().deltaTime;
  if (timer <= 0) Explore();
}

void TimeBomb::Explore() {
  trigger = false;
  if (wentOff_) return;
  // Set ahead of blast(), so a call that returns here from within the blast stops at the check
  // above.
  wentOff_ = true;
  blast(gameObject(), gameObject().name() == "BigTimeBomb" ? kBigTimeBombBlast : kTimeBombBlast, main.get());
}

void registerTimeBomb(eng::ComponentRegistry& registry) {
  registry.add<TimeBomb>("TimeBomb").method("Explore", &TimeBomb::Explore);
}

}  // namespace game
