// The per-tick repair binding over a crowd of bound bodies on the school.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/app/engine.h"
#include "engine/app/engine_setup.h"
#include "engine/core/log.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/scene.h"
#include "game/body/body_parts.h"
#include "game/character/character.h"
#include "game/manager/game_setup.h"
#include "game/manager/main.h"

namespace {

// setupNPC2 over 70 bound bodies: students, boys, staff and zombies on the
// soccer field, each bound once as the spawner leaves them.
void SetupNPC2Over70Bodies(benchmark::State& state) {
  eng::setLogEcho(false);
  eng::EngineConfig config;
  config.headless = true;
  eng::Engine engine(config);
  eng::registerEngineComponents();
  eng::installEngineServices(engine);
  game::setupGame(engine);
  if (!engine.loadSceneNow("School")) {
    state.SkipWithError("no school scene");
    return;
  }
  // The lists are sized up front so that each body can be stored at the index equal to its number
  // in the loop below.
  game::Main::ch.assign(70, nullptr);
  game::Main::chcc.assign(70, nullptr);
  const char* models[] = {"Tavinel/f02_h_noRag", "Tavinel/m01_h_noRag", "Tavinel/f05_h_noRag", "Tavinel/zomOyaji"};
  std::vector<game::Character*> bodies;
  for (int no = 0; no < 70; ++no) {
    // Numbers cycle through the four templates: 6 gives kind 2, so model 1, sex 0 and type 0; 7
    // gives kind 3, so sex 1 and type 50.
    const int kind = no % 4;
    // Rows of 14, 2 m apart: number 15 is column 1 of row 1, at x -28 and z -128.
    eng::SceneObject* body = engine.scene().instantiate(
        "Tavinel/npc", eng::Vector3{-30.0f + 2.0f * static_cast<float>(no % 14), 0, -130.0f + 2.0f * static_cast<float>(no / 14)},
        eng::Quaternion::identity());
    auto* c = body->getComponent<game::Character>();
    c->mecanim = game::placeTemplate(engine.scene(), models[kind], &body->transform());
    c->agent = body;
    c->rb = body;
    c->no = no;
    c->sex = kind == 1 || kind == 3 ? 1 : 0;
    c->model = kind == 2 ? 1 : 0;
    c->type = kind == 3 ? 50 : 0;
    c->isArmBand = no % 5 == 0;
    c->hairNo = 1 + no % 20;
    game::Main::ch[static_cast<std::size_t>(no)] = body;
    game::Main::chcc[static_cast<std::size_t>(no)] = c;
    bodies.push_back(c);
  }
  // Runs once all 70 are listed. Number 2 is left out here but stays in the timed loop.
  for (game::Character* c : bodies)
    if (c->no != 2) c->setupNPC(c->no, true);
  engine.frame();
  // One iteration is a pass over the whole crowd, so the time reported is for 70 calls.
  for (auto _ : state)
    for (game::Character* c : bodies) c->setupNPC2(c->no, true);
  state.counters["bodies"] = static_cast<double>(bodies.size());
  // These lists are static and outlive the local engine, so they are emptied before its bodies go.
  game::Main::ch.clear();
  game::Main::chcc.clear();
}
BENCHMARK(SetupNPC2Over70Bodies)->Unit(benchmark::kMicrosecond);

}  // namespace
