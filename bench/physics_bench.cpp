// Physics at the school's scale: a 300 x 500 m ground with 3,000 static boxes
// (300 buildings, 2,700 walls, desks and crates), 200 trigger volumes (zones,
// pickups, doors' sensors), and 100 characters each carried by a kinematic
// capsule that walks a circle every step. A second setting leaves the static
// boxes out to show what they cost.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/app/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace {

using eng::Vector3;

constexpr float kWidth = 300, kDepth = 500;
constexpr float kStep = 0.02f;

// Counts what a character's body hears, as the zone sensor does.
class Sensor : public eng::Behaviour {
 public:
  void onTriggerEnter(eng::Collider&) override { ++enters; }
  void onTriggerExit(eng::Collider&) override { ++exits; }
  int enters = 0, exits = 0;
};

struct School {
  explicit School(bool withBuildings) {
    eng::setLogEcho(false);
    world = engine.addService(std::make_unique<eng::PhysicsWorld>());
    eng::Scene& scene = engine.scene();
    eng::Random random(42);
    auto* ground = scene.createObject("Ground");
    // The box is 1 m thick, so a centre at -0.5 puts its top at y 0, where the blocks and
    // characters stand.
    ground->transform().setPosition({0, -0.5f, 0});
    ground->addComponent<eng::BoxCollider>()->setSize({kWidth, 1, kDepth});
    // Both settings share the seed, but leaving the boxes out also skips their draws, so the zones
    // and walkers below get other places than in the full setting.
    if (withBuildings)
      for (int i = 0; i < 3000; ++i) {
        auto* o = scene.createObject("Block" + std::to_string(i));
        const bool building = i % 10 == 0;
        const float lo = building ? 5.0f : 0.5f, hi = building ? 15.0f : 3.0f;
        // Kept in a variable because the position needs it too: a box 3 m high is placed at y 1.5
        // to rest on the ground.
        const Vector3 size{random.range(lo, hi), building ? random.range(3.0f, 12.0f) : random.range(0.4f, 2.5f),
                           random.range(lo, hi)};
        o->transform().setPosition(
            {random.range(-kWidth / 2, kWidth / 2), size.y / 2, random.range(-kDepth / 2, kDepth / 2)});
        o->transform().setEulerAngles({0, random.range(0.0f, 360.0f), 0});
        o->addComponent<eng::BoxCollider>()->setSize(size);
      }
    // Characters walk in a 60 m square around the middle, where most of the
    // 200 triggers are, so that they keep entering and leaving them.
    for (int i = 0; i < 200; ++i) {
      auto* o = scene.createObject("Zone" + std::to_string(i));
      // Zones 0 to 149 lie within 30 m of the middle on each axis, the last 50 within 150 m.
      const float spread = i < 150 ? 30.0f : kWidth / 2;
      o->transform().setPosition({random.range(-spread, spread), 1, random.range(-spread, spread)});
      auto* box = o->addComponent<eng::BoxCollider>();
      box->setSize({random.range(1.0f, 6.0f), 2, random.range(1.0f, 6.0f)});
      box->setTrigger(true);
    }
    for (int i = 0; i < 100; ++i) {
      auto* o = scene.createObject("Character" + std::to_string(i));
      // Kinematic, so the body goes where stepOnce() puts it and isn't pushed by forces or
      // contacts.
      o->addComponent<eng::Rigidbody>()->setKinematic(true);
      auto* capsule = o->addComponent<eng::CapsuleCollider>();
      capsule->setHeight(1.7f);
      capsule->setRadius(0.3f);
      // Half the height, so the capsule's feet are at the object's own position.
      capsule->setCenter({0, 0.85f, 0});
      sensors.push_back(o->addComponent<Sensor>());
      walkers.push_back({o, {random.range(-30.0f, 30.0f), 0, random.range(-30.0f, 30.0f)}, random.range(2.0f, 8.0f),
                         random.range(0.0f, 6.28f)});
    }
    // Walkers are created away from their circles and jump onto them at the first step; these
    // steps keep that jump out of the timing.
    for (int i = 0; i < 5; ++i) stepOnce();
  }

  void stepOnce() {
    time += kStep;
    for (Walker& w : walkers) {
      // Angle is distance over radius: at 2 m a walker turns 0.7 radians a second, about 9 s a
      // lap, at 7 m only 0.2. The phase spreads the starting points around the circles.
      const float a = w.phase + time * 1.4f / w.radius;  // 1.4 m/s
      w.object->transform().setPosition(w.center + Vector3{std::cos(a), 0, std::sin(a)} * w.radius);
    }
    // Comes after all the moves, so that the step works on this tick's positions.
    world->physicsStep(kStep);
  }

  struct Walker {
    eng::SceneObject* object;
    Vector3 center;
    float radius;
    float phase;
  };
  // Owns the world and the objects; the raw pointers below are valid only while it lives.
  eng::Engine engine;
  eng::PhysicsWorld* world = nullptr;
  std::vector<Walker> walkers;
  std::vector<Sensor*> sensors;
  float time = 0;
};

void PhysicsStepKinematicCapsulesAndTriggers(benchmark::State& state) {
  School school(state.range(0) != 0);
  for (auto _ : state) school.stepOnce();
  int enters = 0;
  for (Sensor* s : school.sensors) enters += s->enters;
  state.counters["triggerEnters/step"] =
      benchmark::Counter(enters, benchmark::Counter::kAvgIterations);
  state.SetLabel(state.range(0) ? "with 3000 static boxes" : "ground only");
}
BENCHMARK(PhysicsStepKinematicCapsulesAndTriggers)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

void SightLineRaycasts100(benchmark::State& state) {
  School school(true);
  eng::Random random(7);
  std::vector<std::pair<Vector3, Vector3>> lines;
  for (int i = 0; i < 100; ++i) {
    // Walkers stand at y 0, so the eye is lifted by 1.6 m below. Both ends are then at the same
    // height: the ground can't block a line, nor can a box lower than 1.6 m.
    const Vector3 eye = school.walkers[random.index(school.walkers.size())].object->transform().position();
    const Vector3 other{random.range(-40.0f, 40.0f), 1.6f, random.range(-40.0f, 40.0f)};
    lines.push_back({eye + Vector3{0, 1.6f, 0}, other});
  }
  int blocked = 0;
  // Nobody moves here, so every iteration casts the same 100 lines.
  for (auto _ : state)
    for (const auto& [from, to] : lines) blocked += school.world->linecast(from, to, 1u).has_value();
  // With 100 lines an iteration, the average count is already a percentage: 37 blocked lines read
  // as 37.
  state.counters["blocked%"] = benchmark::Counter(blocked, benchmark::Counter::kAvgIterations);
}
BENCHMARK(SightLineRaycasts100)->Unit(benchmark::kMicrosecond);

}  // namespace
