#pragma once
// What the body tests read off a character: names of bound objects and
// whether its animator and navigation agent run; and a set-up where bodies
// are bound only by the calls under test.
#include <string>

#include "engine/anim/animator.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/scene/object.h"
#include "game/character/character.h"
#include "game/game_fixture.h"
#include "game/manager/main.h"

namespace body_checks {

inline std::string nameOf(const eng::ObjectRef& r) { return r ? r->name() : std::string(); }

inline bool animatorOn(const game::Character& c) {
  auto* a = c.anim ? c.anim->getComponent<eng::Animator>() : nullptr;
  return a && a->enabled();
}

inline bool agentOn(const game::Character& c) {
  auto* a = c.agent ? c.agent->getComponent<eng::NavMeshAgent>() : nullptr;
  return a && a->enabled();
}

// The start-up run, then the characters' frame step held back as before the
// start-up ends: that step binds the rig of any body it finds without a hip
// bone, which would come before the binding under test.
inline void bindOnlyByHand(game_test::GameRun& run) {
  run.startUp();
  if (game::Main* manager = run.main()) manager->loadComplete = false;
}

}  // namespace body_checks
