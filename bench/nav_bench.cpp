// Navigation mesh at the school's scale: a 300 x 500 m ground with 3,000
// blocks: 300 buildings of 5 to 15 m and 2,700 pieces of furniture, walls and
// crates of 0.5 to 3 m (a third of all with walkable tops).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "engine/app/engine.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_source.h"

namespace {

namespace fs = std::filesystem;
using eng::Vector3;

// In metres and centred on the origin, so x runs from -150 to 150 and z from -250 to 250.
constexpr float kWidth = 300, kDepth = 500;

struct School {
  School() : folder(fs::temp_directory_path() / "campus_nav_bench") {
    eng::setLogEcho(false);
    // An empty folder keeps tiles cached by an earlier run from being loaded in place of a real
    // bake.
    fs::remove_all(folder);
    eng::setDataFolder(folder);
    nav = engine.addService(std::make_unique<eng::NavMesh>());
    auto* ground = engine.scene().createObject("Ground")->addComponent<eng::NavMeshSource>();
    ground->shape = "plane";
    ground->size = {kWidth, 0, kDepth};
    // The fixed seed gives every benchmark the same blocks. One more or one fewer draw in the loop
    // shifts all the blocks after it.
    eng::Random random(42);
    for (int i = 0; i < 3000; ++i) {
      eng::SceneObject* o = engine.scene().createObject("Block" + std::to_string(i));
      o->transform().setPosition({random.range(-kWidth / 2, kWidth / 2), 0, random.range(-kDepth / 2, kDepth / 2)});
      o->transform().setEulerAngles({0, random.range(0.0f, 360.0f), 0});
      auto* s = o->addComponent<eng::NavMeshSource>();
      // One block in ten is a building. Block 30 is a building with a walkable top, block 10 a
      // building without one, block 3 a small piece with one.
      const bool building = i % 10 == 0;
      const float height = building ? random.range(3.0f, 12.0f) : random.range(0.4f, 2.5f);
      const float lo = building ? 5.0f : 0.5f, hi = building ? 15.0f : 3.0f;
      s->size = {random.range(lo, hi), height, random.range(lo, hi)};
      // The object stands at y 0, so the box is raised by half its height: 3 m high means a centre
      // at 1.5 and a base on the ground.
      s->center = {0, height / 2, 0};
      s->walkable = i % 3 == 0;
    }
  }
  ~School() { fs::remove_all(folder); }

  void dropCache() { fs::remove_all(folder / "navcache"); }
  Vector3 randomPointOnMesh(eng::Random& random) {
    // Draws again until the mesh lies within 2 m of the point. It needs a baked mesh: on an empty
    // one it would never return.
    for (;;) {
      const Vector3 p{random.range(-kWidth / 2, kWidth / 2), 0, random.range(-kDepth / 2, kDepth / 2)};
      if (auto hit = nav->samplePosition(p, 2)) return hit->position;
    }
  }

  fs::path folder;
  eng::Engine engine;
  // Owned by the engine through addService, so it is valid only as long as the engine is.
  eng::NavMesh* nav = nullptr;
};

void NavBakeSchool(benchmark::State& state) {
  School school;
  for (auto _ : state) {
    // Each bake leaves a cache behind, so it is dropped before every iteration, with the clock
    // stopped so that deleting files isn't timed.
    state.PauseTiming();
    school.dropCache();
    state.ResumeTiming();
    benchmark::DoNotOptimize(school.nav->bake(school.engine.scene()));
  }
  state.counters["tiles"] = school.nav->tileCount();
}
BENCHMARK(NavBakeSchool)->Unit(benchmark::kMillisecond)->Iterations(3);

void NavLoadSchoolFromCache(benchmark::State& state) {
  School school;
  // This untimed bake fills the cache that the timed calls then load.
  school.nav->bake(school.engine.scene());
  for (auto _ : state) benchmark::DoNotOptimize(school.nav->bake(school.engine.scene()));
  std::uintmax_t bytes = 0;
  for (const auto& entry : fs::directory_iterator(school.folder / "navcache")) bytes += entry.file_size();
  state.counters["cacheMB"] = static_cast<double>(bytes) / (1 << 20);
}
BENCHMARK(NavLoadSchoolFromCache)->Unit(benchmark::kMillisecond)->Iterations(5);

// Paths between random walkable points anywhere on the grounds (up to 580 m).
void NavPathQueries(benchmark::State& state) {
  School school;
  school.nav->bake(school.engine.scene());
  eng::Random random(7);
  std::vector<std::pair<Vector3, Vector3>> pairs;
  // The ends are drawn before the loop so that sampling them isn't timed.
  for (int i = 0; i < 256; ++i) pairs.emplace_back(school.randomPointOnMesh(random), school.randomPointOnMesh(random));
  eng::NavPath path;
  std::size_t i = 0, corners = 0, complete = 0;
  for (auto _ : state) {
    // The pairs are reused in a circle: query 256 takes pair 0 again.
    const auto& [from, to] = pairs[i++ % pairs.size()];
    school.nav->calculatePath(from, to, eng::kAllNavAreas, path);
    corners += path.corners.size();
    complete += path.status == eng::NavPathStatus::Complete;
  }
  state.SetItemsProcessed(state.iterations());
  // Averaged over the iterations, one query each, so this is corners per path; "complete" below is
  // likewise a share from 0 to 1.
  state.counters["corners"] = benchmark::Counter(static_cast<double>(corners), benchmark::Counter::kAvgIterations);
  // Ends on a block's top are out of reach: those searches run out of nodes.
  state.counters["complete"] = benchmark::Counter(static_cast<double>(complete), benchmark::Counter::kAvgIterations);
}
BENCHMARK(NavPathQueries)->Unit(benchmark::kMicrosecond);

// The game's short walks: a goal 5 to 30 m away.
void NavShortPathQueries(benchmark::State& state) {
  School school;
  school.nav->bake(school.engine.scene());
  eng::Random random(9);
  std::vector<std::pair<Vector3, Vector3>> pairs;
  while (pairs.size() < 256) {
    const Vector3 from = school.randomPointOnMesh(random);
    // Up to 30 m along each axis, so a goal in the corner of that square is about 42 m off. Aims
    // with no mesh near them, or that land within 5 m, are thrown away and drawn anew.
    const Vector3 aim = from + Vector3{random.range(-30.0f, 30.0f), 0, random.range(-30.0f, 30.0f)};
    if (auto to = school.nav->samplePosition(aim, 2); to && Vector3::distance(from, to->position) > 5)
      pairs.emplace_back(from, to->position);
  }
  eng::NavPath path;
  std::size_t i = 0;
  for (auto _ : state) {
    const auto& [from, to] = pairs[i++ % pairs.size()];
    school.nav->calculatePath(from, to, eng::kAllNavAreas, path);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(NavShortPathQueries)->Unit(benchmark::kMicrosecond);

void NavSamplePosition(benchmark::State& state) {
  School school;
  school.nav->bake(school.engine.scene());
  eng::Random random(11);
  for (auto _ : state) {
    // Drawn inside the loop, so three random numbers are part of each timing. The height varies by
    // 0.3 m around the ground, and points with no mesh in reach count as queries too.
    const Vector3 p{random.range(-kWidth / 2, kWidth / 2), random.range(-0.3f, 0.3f), random.range(-kDepth / 2, kDepth / 2)};
    benchmark::DoNotOptimize(school.nav->samplePosition(p, 1.9f));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(NavSamplePosition)->Unit(benchmark::kMicrosecond);

}  // namespace
