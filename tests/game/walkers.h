#pragma once
// Characters placed by the shared fixture and wired as the start-up step wires
// them for walking and seeing: animator, navigation agent (off), head bone,
// balloon text and manager reference. Open ground: the soccer field.
#include <string>

#include "engine/math/vector.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/scene/object.h"
#include "game/character/character.h"
#include "game/game_fixture.h"

namespace walkers {

inline const eng::Vector3 kField{-16, 0, -125};

inline eng::SceneObject* findBelow(eng::SceneObject& root, const std::string& name) {
  if (root.name() == name) return &root;
  for (eng::Transform* child : root.transform().children())
    if (eng::SceneObject* found = findBelow(child->gameObject(), name)) return found;
  return nullptr;
}

// A character at `at` facing +z, standing (isGoal), with speed 0.
inline game::Character* place(game_test::GameRun& run, int no, const eng::Vector3& at, int type = 0, int sex = 0) {
  game::Character* c =
      run.placeCharacter(no, "Tavinel/npc", at, sex == 1 ? "Tavinel/m01_h_noRag" : "Tavinel/f02_h_noRag", type, sex, 0);
  if (!c) return nullptr;
  eng::SceneObject& body = c->gameObject();
  c->anim = c->mecanim;
  c->agent = &body;
  if (auto* agent = body.getComponent<eng::NavMeshAgent>()) agent->setEnabled(false);
  body.transform().setPosition(at);
  c->playerHead = c->mecanim ? findBelow(*c->mecanim, "Head") : nullptr;
  c->fukidasi = findBelow(body, "FukidasiText");
  c->main = run.main();
  c->isGoal = true;
  c->speed = 0;
  return c;
}

}  // namespace walkers
