/*
 * Polls the space key every frame and keeps no list of what it makes: the timed destruction is
 * handed to the scene as soon as a copy exists, so several copies can be alive at once.
 */
#include "game/testscenes/random_spawner.h"

#include "engine/app/engine.h"
#include "engine/core/random.h"
#include "engine/data/fields.h"
#include "engine/input/input.h"
#include "engine/scene/scene.h"

namespace game::testscene {

void Test::fields(eng::FieldVisitor& v) { v("testObject", testObject); }

void Test::onFrame() {
  if (!eng::input().getKeyDown("space")) return;
  eng::Random& random = eng::gameRandom();
  const int x = random.range(-20, 19);
  const int y = random.range(-15, 14);
  const int z = random.range(0, 29);
  eng::Scene& scene = gameObject().scene();
  const eng::Vector3 at{static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
  // A template that yields no copy is passed over without a log line.
  if (eng::SceneObject* copy = scene.instantiate(testObject, at, eng::Quaternion::identity()))
    scene.destroy(copy, kLifetime);
}

}  // namespace game::testscene
