// The skirts' spring chains over a full cast: 90 skirted bodies as the
// generator builds them, all swinging, and the same 90 with their gates shut
// (every body beyond 8 m of the player). Median of the frames, in ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <vector>

#include "engine/anim/spring_bones.h"
#include "engine/app/engine.h"
#include "engine/app/engine_setup.h"
#include "engine/core/log.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "game/body/spring_manager.h"
#include "game/manager/game_setup.h"
#include "game/manager/main.h"

namespace {

// Times the skirts' spring simulation and the gates that switch it as two separate costs. Each
// benchmark brings up a headless engine with the school scene, has skirtedCast place the bodies
// and collect their components, then calls those components directly from timeMedian, so no engine
// frame falls inside the measured time. The player's position, passed through the static
// game::Main::ch, is what differs between the two casts.
constexpr int kBodies = 90;

// The pointers belong to bodies in the engine's scene and must not be used after it. A body adds
// to both lists or to neither, so equal indices mean the same body.
struct Cast {
  std::vector<eng::SpringBoneChains*> chains;
  std::vector<game::SpringManager*> gates;
};

// 90 student girls' bodies on the soccer field, the player's body `playerAt`.
Cast skirtedCast(eng::Engine& engine, const eng::Vector3& playerAt) {
  Cast cast;
  game::Main::ch.assign(3, nullptr);
  game::Main::ch[2] = engine.scene().createObject("player");
  game::Main::ch[2]->transform().setPosition(playerAt);
  if (eng::SceneObject* manager = engine.scene().find("/Main"))
    if (auto* m = manager->getComponent<game::Main>()) m->env1.quality = 1;
  const char* models[] = {"Tavinel/f02_h_noRag", "Tavinel/f05_h_noRag"};
  for (int i = 0; i < kBodies; ++i) {
    // Fifteen columns and six rows, 2 m apart: body 47 is column 2, row 3, at x = -26, z = -124.
    const eng::Vector3 at{-30.0f + 2.0f * static_cast<float>(i % 15), 0, -130.0f + 2.0f * static_cast<float>(i / 15)};
    eng::SceneObject* body = engine.scene().instantiate(models[i % 2], at, eng::Quaternion::identity());
    if (!body) continue;
    auto* chains = body->getComponent<eng::SpringBoneChains>();
    auto* gate = body->getComponent<game::SpringManager>();
    // A body lacking either part is left out, which the callers notice as a count below kBodies.
    if (!chains || !gate) continue;
    cast.chains.push_back(chains);
    cast.gates.push_back(gate);
  }
  engine.frame();  // the gates take their first step
  // From here on the benchmark calls them itself.
  for (game::SpringManager* gate : cast.gates) gate->setEnabled(false);
  return cast;
}

template <class Step>
void timeMedian(benchmark::State& state, Step step) {
  using Clock = std::chrono::steady_clock;
  std::vector<double> ms;
  for (auto _ : state) {
    const auto start = Clock::now();
    step();
    ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  if (ms.empty()) return;
  // Only the middle element needs its sorted place; with an even count it is the upper one, so 1,
  // 2, 3, 4 ms give 3.
  std::nth_element(ms.begin(), ms.begin() + static_cast<long>(ms.size() / 2), ms.end());
  state.counters["median_ms"] = ms[ms.size() / 2];
}

// On false the state is already marked as skipped, so the caller just returns.
bool school(benchmark::State& state, eng::Engine& engine) {
  eng::registerEngineComponents();
  eng::installEngineServices(engine);
  game::setupGame(engine);
  if (engine.loadSceneNow("School")) return true;
  state.SkipWithError("no school scene");
  return false;
}

eng::EngineConfig headless() {
  eng::EngineConfig config;
  config.headless = true;
  return config;
}

void SpringChains90BodiesSwinging(benchmark::State& state) {
  eng::setLogEcho(false);
  eng::Engine engine(headless());
  if (!school(state, engine)) return;
  Cast cast = skirtedCast(engine, {-16, 0, -125});
  if (cast.chains.size() != static_cast<std::size_t>(kBodies)) {
    state.SkipWithError("a body without its skirt chains");
    return;
  }
  std::size_t bones = 0;
  int frame = 0;
  timeMedian(state, [&] {
    // The bodies sway a little, as walking would carry them.
    const float sway = 0.02f * static_cast<float>(frame++ % 20 - 10);
    // The offset runs from -0.2 m at frame 0 through 0 at frame 10 to 0.18 m at frame 19, then
    // repeats.
    for (eng::SpringBoneChains* c : cast.chains) {
      eng::Transform& t = c->transform();
      t.setPosition(t.position() + eng::Vector3(sway, 0, 0));
      c->simulate(1.0f / 60);
    }
  });
  for (eng::SpringBoneChains* c : cast.chains) bones += c->boundBones();
  state.counters["bones"] = static_cast<double>(bones);
  game::Main::ch.clear();
}
BENCHMARK(SpringChains90BodiesSwinging)->Unit(benchmark::kMicrosecond);

// The nearest body, at x = -2, z = -120, is about 378 m from this player.
void SpringGates90BodiesFarAway(benchmark::State& state) {
  eng::setLogEcho(false);
  eng::Engine engine(headless());
  if (!school(state, engine)) return;
  Cast cast = skirtedCast(engine, {200, 0, 200});
  if (cast.gates.size() != static_cast<std::size_t>(kBodies)) {
    state.SkipWithError("a body without its gate");
    return;
  }
  timeMedian(state, [&] {
    for (game::SpringManager* gate : cast.gates) gate->onLateFrame();
  });
  // Counted after the timing; anything above 0 means some gates were not shut.
  int open = 0;
  for (game::SpringManager* gate : cast.gates) open += gate->simulating() ? 1 : 0;
  state.counters["open"] = open;
  game::Main::ch.clear();
}
BENCHMARK(SpringGates90BodiesFarAway)->Unit(benchmark::kMicrosecond);

}  // namespace
