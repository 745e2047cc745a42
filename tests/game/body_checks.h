#pragma once
// What the body tests read off a character: names of bound objects and
// whether its animator and navigation agent run.
#include <string>

#include "engine/anim/animator.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/scene/object.h"
#include "game/character/character.h"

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

}  // namespace body_checks
