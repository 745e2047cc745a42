/*
 * Holds the flight step and strike effects that bullets share. The life counter belongs to the
 * caller and is passed by reference, while the puff is a separate object with its own delayed
 * destruction.
 */
#include "game/combat/projectile_hits.h"

#include "engine/app/engine.h"
#include "engine/render/particle_system.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "game/manager/main.h"
#include "game/manager/scene_util.h"

namespace game {

bool flyStraight(eng::Behaviour& projectile, const eng::Vector3& fw, float metresPerSecond, float& lifeLeft) {
  const float dt = eng::engineTime().deltaTime;
  eng::Transform& t = projectile.transform();
  // At 12 m/s and a frame of 0.02 s the step is 0.24 m.
  t.setPosition(t.position() + fw * (dt * metresPerSecond));
  lifeLeft -= dt;
  // The move comes first, so the shot still takes a step in the frame that spends its life.
  if (lifeLeft > 0) return true;
  projectile.gameObject().scene().destroy(&projectile.gameObject());
  return false;
}

namespace {
constexpr float kEffectBack = 0.2f;
}  // namespace

eng::SceneObject* projectileHitEffect(eng::SceneObject& projectile, float lifeSeconds) {
  const eng::Transform& t = projectile.transform();
  eng::SceneObject* puff = instantiateNamed("Explosion", t.position() - t.forward() * kEffectBack, t.rotation());
  if (!puff) return nullptr;
  // Without a ParticleSystem the negative life becomes 0, never a negative delay.
  if (lifeSeconds < 0) {
    const auto* particles = puff->getComponent<eng::ParticleSystem>();
    lifeSeconds = particles ? particles->duration : 0;
  }
  puff->scene().destroy(puff, lifeSeconds);
  return puff;
}

bool isWindowName(const std::string& name) { return name == "win" || name == "bigWin"; }

void shatterWindow(eng::Behaviour& shot, eng::SceneObject& window, Main* main) {
  const int shards = window.name() == "bigWin" ? 20 : 6;
  shot.startRoutine(Main::GlassBreak(shot.transform().position(), shards).named("GlassBreak"));
  window.setActive(false);
  // A null manager costs just the sound; the window still breaks.
  if (main) main->playSound(main->se42);
}

}  // namespace game
