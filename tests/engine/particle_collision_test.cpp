// Particles that collide: a drop's move of a step is tested as a segment
// against the colliders of the system's layer mask; a hit kills it and the
// system's behaviours hear which object it hit.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/app/engine.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/render/particle_system.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"

namespace {

using namespace eng;

class HitLog : public Behaviour {
 public:
  std::vector<std::string> hits;
  void onParticleCollision(SceneObject& other) override { hits.push_back(other.name()); }
};

struct Drops {
  Drops() {
    EngineConfig config;
    config.framesPerSecond = 50;
    engine = std::make_unique<Engine>(config);
    engine->addService(std::make_unique<PhysicsWorld>());
    SceneObject* roof = engine->scene().createObject("Roof");
    roof->setLayer(4);
    roof->transform().setPosition({0, 2, 0});
    roof->addComponent<BoxCollider>()->setSize({4, 0.2f, 4});
    SceneObject* o = engine->scene().createObject("Rain");
    o->transform().setPosition({0, 5, 0});
    o->transform().setEulerAngles({90, 0, 0});  // forward points down
    system = o->addComponent<ParticleSystem>();
    system->playOnAwake = false;
    system->coneAngle = 0;
    system->startSpeed = 10;
    system->startLifetime = 2;
    system->worldSpace = true;
    system->stop();  // it started on attach; these tests emit by hand
    system->clear();
    log = o->addComponent<HitLog>();
    engine->frame();  // the roof enters the physics world
  }
  // Five drops falling from 5 m for half a second: through the roof at 2 m.
  void fall() {
    system->emit(5);
    for (int i = 0; i < 25; ++i) system->simulate(0.02f);
  }
  std::unique_ptr<Engine> engine;
  ParticleSystem* system = nullptr;
  HitLog* log = nullptr;
};

TEST(ParticleCollision, ADropThatHitsAColliderDiesAndItsSystemHearsWhat) {
  Drops d;
  d.system->collision = true;
  d.fall();
  EXPECT_EQ(d.system->particleCount(), 0);
  EXPECT_EQ(d.log->hits, std::vector<std::string>(5, "Roof"));
}

TEST(ParticleCollision, WithoutTheSwitchOrOutsideTheMaskDropsFallThrough) {
  struct Case {
    const char* what;
    bool collision;
    int mask;
  } cases[] = {{"switch off", false, -1}, {"roof's layer outside the mask", true, ~(1 << 4)}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Drops d;
    d.system->collision = k.collision;
    d.system->collisionMask = k.mask;
    d.fall();
    EXPECT_EQ(d.system->particleCount(), 5);
    EXPECT_TRUE(d.log->hits.empty());
    for (const Particle& p : d.system->particles()) EXPECT_LT(p.position.y, 2);
  }
}

}  // namespace
