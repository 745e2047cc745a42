/*
 * Passes each drop collision through a rate-limited log and then a row of tests, and stops the
 * inner rain only when all of them hold.
 */
#include "game/world/particle_collision.h"

#include <algorithm>

#include "engine/app/engine.h"
#include "engine/core/log.h"
#include "engine/render/particle_system.h"
#include "engine/scene/object.h"
#include "game/character/character.h"
#include "game/manager/main.h"

namespace game {

void ParticleCollision::onParticleCollision(eng::SceneObject& other) {
  const double now = eng::engineTime().unscaledTime;
  // The initial lastLogged_ lies far in the past, so the first collision is logged at once.
  if (now - lastLogged_ >= kLogInterval) {
    eng::logMessage("onParticle");
    lastLogged_ = now;
  }
  if (std::find(std::begin(kRoofs), std::end(kRoofs), other.name()) == std::end(kRoofs)) return;
  eng::SceneObject* inner = Main::RainInner.get();
  constexpr std::size_t kPlayer = 2;
  if (!inner || Main::chcc.size() <= kPlayer) return;
  const Character* player = Main::chcc[kPlayer].get();
  if (!player || player->kasa) return;
  auto* rain = inner->getComponent<eng::ParticleSystem>();
  // Many drops hit a roof; after the first stops the rain, the others leave here.
  if (!rain || !rain->isPlaying()) return;
  rain->stop();
  eng::logMessage("Inner stop");
}

}  // namespace game
