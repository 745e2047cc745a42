/*
 * Decides in each late frame whether a body's spring chains advance. mayRun weighs the settings,
 * the countdown and the stored paused flag; onLateFrame compares its answer with the previous one,
 * resets the chains on a change and only then simulates.
 */
#include "game/body/spring_manager.h"

#include "engine/anim/spring_bones.h"
#include "engine/app/engine.h"
#include "engine/core/log.h"
#include "engine/scene/object.h"
#include "engine/scene/registry.h"
#include "engine/scene/scene.h"
#include "game/body/spring_setup.h"
#include "game/manager/main.h"

namespace game {

void SpringManager::fields(eng::FieldVisitor& v) {
  v("main", main);
  v("countdown", countdown);
  v("paused", paused);
}

void SpringManager::onStart() {
  if (eng::SceneObject* manager = gameObject().scene().find("/Main")) main = manager->getComponent<Main>();
  countdown = kCheckSeconds;
  paused = true;
  chains_ = gameObject().getComponent<eng::SpringBoneChains>();
  if (!chains_) {
    // The static flag is shared by all instances, so the warning is logged once and not for each
    // body.
    static bool noted = false;
    if (!noted) eng::logWarning("SpringManager: a body without SpringBoneChains; nothing swings");
    noted = true;
  }
}

bool SpringManager::mayRun() {
  const Main* m = main.get();
  if (!m) return true;
  // Returning here leaves countdown untouched: a check that was 0.5 s away is still 0.5 s away
  // once the settings allow swinging again.
  if (!m->env1.hairPsysics || m->env1.quality == 0) return false;
  if (countdown < 0) {
    countdown = kCheckSeconds;
    const eng::SceneObject* player = Main::rosterBody(2);
    paused = !player ||
             (player->transform().position() - transform().position()).sqrMagnitude() > kReach * kReach;
    return !paused;
  }
  countdown -= eng::engineTime().deltaTime;
  return !paused;
}

void SpringManager::onLateFrame() {
  eng::SpringBoneChains* chains = chains_.get();
  if (!chains) return;
  const bool run = mayRun();
  if (run != simulating_) chains->reset();
  simulating_ = run;
  if (run) chains->simulate(eng::engineTime().deltaTime);
}

void registerSpringComponents(eng::ComponentRegistry& registry) {
  registry.add<SpringManager>("SpringManager");
  registry.add<SpringSetup>("SpringSetup");
}

}  // namespace game
