#pragma once
// Characters for the walking and seeing tests, on top of the real start-up:
// the school's first frame (the manager's second step, the first step of the
// three characters it created) has run, each placed character has taken its
// own first step and its body is bound as the per-frame driver binds an
// unbound one. Then the tests' common state: standing (isGoal), speed 0, the
// navigation agent off (the walk switches it on around its queries). Play has
// begun as a click on the top menu leaves it (the menu gone, the world ready),
// since characters walk only then, with the clock held (the day's ladder
// hands nothing out to them). The player is the one the start-up created,
// moved. Open ground: the soccer field.
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/scene/object.h"
#include "game/character/character.h"
#include "game/game_fixture.h"
#include "game/manager/main.h"

namespace walkers {

inline const eng::Vector3 kField{-16, 0, -125};

// The first frame of the loaded school, unless it has run, and play begun
// with the clock held.
inline void startUp(game_test::GameRun& run) {
  if (run.engine().time().frameCount == 0) run.runFrames(1);
  run.holdTheClock();
  game::Main::isTopMenu = false;
  if (game::Main* manager = run.main()) manager->loadComplete3 = true;
}

// A character at `at` facing +z, standing (isGoal), with speed 0.
inline game::Character* place(game_test::GameRun& run, int no, const eng::Vector3& at, int type = 0, int sex = 0) {
  startUp(run);
  game::Main* manager = run.main();
  game::Character* c = manager && no == manager->playerNo ? game::Main::rosterCharacter(no) : nullptr;
  if (!c) {
    c = run.placeCharacter(no, "Tavinel/npc", at, sex == 1 ? "Tavinel/m01_h_noRag" : "Tavinel/f02_h_noRag", type,
                           sex, 0);
    if (!c) return nullptr;
    if (!c->started()) run.runFrames(1);
    if (!c->playerHipmaster) c->setupNPC(no, true);
  }
  if (auto* agent = c->agent ? c->agent->getComponent<eng::NavMeshAgent>() : nullptr) agent->setEnabled(false);
  c->transform().setPositionAndRotation(at, eng::Quaternion::identity());
  c->isGoal = true;
  c->speed = 0;
  return c;
}

// The main camera a few metres behind `c`: its body counts as near, so level
// of detail keeps it animated (far bodies stand still).
inline void cameraNear(const game::Character& c) {
  if (eng::SceneObject* camera = c.cameraTransform.get())
    camera->transform().setPosition(c.transform().position() + eng::Vector3(0, 1.5f, -4));
}

}  // namespace walkers
