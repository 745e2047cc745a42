// Objects kept through scene loads: they and their children stay, their
// behaviours and routines go on, and everything else of the old scene goes.
#include <gtest/gtest.h>

#include <memory>

#include "engine/app/engine.h"
#include "engine/routine/routine.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"

namespace {

using namespace eng;

class Counter : public Behaviour {
 public:
  int frames = 0;
  int ticks = 0;
  bool destroyed = false;
  void onStart() override { startRoutine(tick()); }
  void onFrame() override { ++frames; }
  void onDestroy() override { destroyed = true; }
  Routine tick() {
    for (;;) {
      co_await seconds(0.1);
      ++ticks;
    }
  }
};

TEST(SceneKeep, AKeptObjectOutlivesASceneLoadWithItsBehavioursRunning) {
  Engine engine;
  Scene& scene = engine.scene();
  SceneObject* parent = scene.createObject("Holder");
  SceneObject* kept = scene.createObject("Kept", &parent->transform());
  kept->transform().setPosition({1, 2, 3});
  scene.createObject("Child", &kept->transform());
  auto* counter = kept->addComponent<Counter>();
  auto* gone = scene.createObject("Other")->addComponent<Counter>();
  const Ref<Counter> goneRef(gone);
  scene.keepThroughSceneLoads(*kept);
  EXPECT_EQ(kept->transform().parent(), nullptr);  // moved to the roots
  EXPECT_EQ(kept->transform().position(), Vector3(1, 2, 3));
  engine.runSeconds(0.5);
  const std::uint64_t serial = scene.serial();
  const int ticks = counter->ticks;
  engine.requestSceneLoad("demo");
  engine.runSeconds(0.5);
  EXPECT_EQ(engine.scene().name(), "demo");
  EXPECT_NE(engine.scene().serial(), serial);
  ASSERT_EQ(engine.scene().findAnyPath("/Kept"), kept);
  EXPECT_NE(engine.scene().findAnyPath("/Kept/Child"), nullptr);
  EXPECT_EQ(engine.scene().findAnyPath("/Holder"), nullptr);
  EXPECT_FALSE(goneRef);
  EXPECT_FALSE(counter->destroyed);
  EXPECT_GE(counter->ticks, ticks + 4);  // the routine went on
  EXPECT_GT(counter->frames, 50);
  // The loaded scene came in after it.
  EXPECT_GT(engine.scene().roots().size(), 1u);
  EXPECT_EQ(engine.scene().roots().front(), &kept->transform());

  // Destroyed, it is kept no more: the next load starts a fresh scene.
  engine.scene().destroy(kept);
  engine.frame();
  EXPECT_FALSE(engine.scene().hasKeptObjects());
  engine.requestSceneLoad("demo");
  engine.frame();
  EXPECT_EQ(engine.scene().findAnyPath("/Kept"), nullptr);
}

}  // namespace
