#include "game/combat/police_bullet.h"

#include "engine/app/engine.h"
#include "engine/data/fields.h"
#include "engine/scene/object.h"
#include "engine/scene/registry.h"
#include "engine/scene/scene.h"

namespace game {

void PoliceBullet::fields(eng::FieldVisitor& v) {
  v("fw", fw);
  v("owner", owner);
  v("timer", timer);
  v("ps", ps);
  v("firstFlag", firstFlag);
}

void PoliceBullet::onStart() { timer = kLifeSeconds; }

void PoliceBullet::onFrame() {
  const float dt = eng::engineTime().deltaTime;
  eng::Transform& t = transform();
  t.setPosition(t.position() + fw * (kMetresPerSecond * dt));
  timer -= dt;
  if (timer <= 0) gameObject().scene().destroy(&gameObject());
}

void registerPoliceBullet(eng::ComponentRegistry& registry) { registry.add<PoliceBullet>("PoliceBullet"); }

}  // namespace game
