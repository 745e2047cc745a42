// The fixed cost of a frame on the school: the scene loaded headless, nobody
// spawned, one Engine::frame at 60 fps. Also the physics step of that frame
// alone, and the frame while the main camera circles the school (what the
// visibility pass pays when the view changes every frame).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>

#include "engine/app/engine.h"
#include "engine/app/engine_setup.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "engine/scene/object.h"
#include "game/manager/game_setup.h"
#include "game/manager/main.h"

// Every allocation of the process is counted, so that the frame benchmarks
// can report how many a frame makes (an idle frame should make none).
namespace {
std::atomic<std::uint64_t> allocations{0};
}  // namespace

// The replaced pair is malloc and free underneath; g++ cannot see that the
// two match.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

// One school for every benchmark of the process; its navigation cache stays
// in the temporary folder between runs so that only the first run bakes.
struct School {
  School() {
    eng::setLogEcho(false);
    eng::setDataFolder(std::filesystem::temp_directory_path() / "campus_frame_bench");
    eng::EngineConfig config;
    config.headless = true;
    config.framesPerSecond = 60;
    engine = std::make_unique<eng::Engine>(config);
    eng::registerEngineComponents();
    eng::installEngineServices(*engine);
    game::setupGame(*engine);
    loaded = engine->loadSceneNow("School");
    // The title menu's three characters go, so the frame is the world's own
    // fixed cost with nobody in it; then past the start-up routines.
    engine->runFrames(1);
    for (const eng::ObjectRef& body : game::Main::ch)
      if (eng::SceneObject* o = body.get()) engine->scene().destroy(o);
    engine->runFrames(120);
  }
  static School& get() {
    static School school;
    return school;
  }
  std::unique_ptr<eng::Engine> engine;
  bool loaded = false;
};

bool ready(benchmark::State& state, School& school) {
  if (school.loaded) return true;
  state.SkipWithError("the School scene did not load");
  return false;
}

void SchoolIdleFrame(benchmark::State& state) {
  School& school = School::get();
  if (!ready(state, school)) return;
  const std::uint64_t before = allocations.load();
  for (auto _ : state) school.engine->frame();
  state.counters["allocsPerFrame"] =
      static_cast<double>(allocations.load() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(SchoolIdleFrame)->Unit(benchmark::kMicrosecond);

void SchoolIdlePhysicsStep(benchmark::State& state) {
  School& school = School::get();
  if (!ready(state, school)) return;
  eng::PhysicsWorld* physics = school.engine->service<eng::PhysicsWorld>();
  const float step = school.engine->time().fixedDeltaTime;
  for (auto _ : state) physics->physicsStep(step);
}
BENCHMARK(SchoolIdlePhysicsStep)->Unit(benchmark::kMicrosecond);

void SchoolFrameWithMovingCamera(benchmark::State& state) {
  School& school = School::get();
  if (!ready(state, school)) return;
  eng::Camera* camera = eng::Camera::main(school.engine->scene());
  if (!camera) {
    state.SkipWithError("the School scene has no main camera");
    return;
  }
  eng::Transform& t = camera->transform();
  const eng::Vector3 start = t.position();
  const eng::Quaternion startRotation = t.rotation();
  // A full circle of 80 m radius around the middle of the grounds every 10 s.
  const eng::Vector3 middle{-15, 0, 20};
  float angle = 0;
  const std::uint64_t before = allocations.load();
  for (auto _ : state) {
    angle += 2 * 3.14159265f / 600;
    t.setPosition(middle + eng::Vector3{80 * std::cos(angle), 25, 80 * std::sin(angle)});
    t.lookAt(middle);
    school.engine->frame();
  }
  state.counters["allocsPerFrame"] =
      static_cast<double>(allocations.load() - before) / static_cast<double>(state.iterations());
  t.setPositionAndRotation(start, startRotation);
}
BENCHMARK(SchoolFrameWithMovingCamera)->Unit(benchmark::kMicrosecond);

}  // namespace
