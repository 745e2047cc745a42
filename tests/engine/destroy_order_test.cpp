// Destroying a body whose child colliders are triggers inside another
// trigger: the other side hears each exit while the whole body is still in
// place, so a handler may walk the body's hierarchy (the sanitizer build
// catches any read of a freed object here).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/engine.h"
#include "engine/core/log.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"

namespace {

using eng::BoxCollider;
using eng::Collider;
using eng::SceneObject;
using eng::Vector3;

// A sensor that, on each exit, looks around the other side's body the way
// game code does: the bone's siblings, then every collider under the root.
class HierarchyWalker : public eng::Behaviour {
 public:
  void onTriggerEnter(Collider&) override { ++enters; }
  void onTriggerExit(Collider& other) override {
    std::string seen = other.gameObject().name() + ":";
    for (const eng::Transform* sibling : other.transform().parent()->children())
      seen += " " + sibling->gameObject().name();
    const SceneObject& root = other.transform().root().gameObject();
    seen += " / " + std::to_string(root.getComponentsInChildren<Collider>(true).size()) + " colliders";
    exits.push_back(seen);
  }
  int enters = 0;
  std::vector<std::string> exits;
};

struct DestroyOrderTest : testing::Test {
  DestroyOrderTest() : engine(config()) {
    eng::setLogEcho(false);
    engine.addService(std::make_unique<eng::PhysicsWorld>());
  }
  static eng::EngineConfig config() {
    eng::EngineConfig c;
    c.framesPerSecond = 50;
    c.fixedDeltaTime = 0.02f;
    return c;
  }
  // A character: a root with a kinematic body and three trigger bones.
  SceneObject* character() {
    SceneObject* root = engine.scene().createObject("Student");
    root->addComponent<eng::Rigidbody>()->setKinematic(true);
    for (const char* name : {"Hips", "Spine", "Head"}) {
      SceneObject* bone = engine.scene().createObject(name, &root->transform());
      bone->transform().setLocalPosition({0, 1, 0});
      auto* box = bone->addComponent<BoxCollider>();
      box->setSize({0.3f, 0.3f, 0.3f});
      box->setTrigger(true);
    }
    return root;
  }
  // A door sensor: a kinematic trigger with the walking handler.
  HierarchyWalker* sensor() {
    SceneObject* door = engine.scene().createObject("DoorSensor");
    door->addComponent<eng::Rigidbody>()->setKinematic(true);
    auto* box = door->addComponent<BoxCollider>();
    box->setSize({4, 4, 4});
    box->setTrigger(true);
    return door->addComponent<HierarchyWalker>();
  }
  eng::Engine engine;
};

TEST_F(DestroyOrderTest, ExitHandlersSeeTheWholeBodyWhileItIsDestroyed) {
  HierarchyWalker* walker = sensor();
  SceneObject* student = character();
  engine.runFrames(2);
  ASSERT_EQ(walker->enters, 3);

  engine.scene().destroy(student);
  engine.frame();

  // Every bone's exit, each seeing all three bones and colliders in place.
  ASSERT_EQ(walker->exits.size(), 3u);
  for (const std::string& e : walker->exits)
    EXPECT_NE(e.find(": Hips Spine Head / 3 colliders"), std::string::npos) << e;
  EXPECT_EQ(engine.scene().find("Student"), nullptr);
  engine.runFrames(2);
  EXPECT_EQ(walker->exits.size(), 3u);  // nothing heard twice
}

// A handler that destroys more, or adds a child to the dying body, while the
// exits are delivered: the new objects go with the body, detached first.
class Meddler : public eng::Behaviour {
 public:
  void onTriggerExit(Collider& other) override {
    SceneObject& root = other.transform().root().gameObject();
    if (!added) added = gameObject().scene().createObject("LateBone", &root.transform());
    gameObject().scene().destroy(&gameObject());
  }
  SceneObject* added = nullptr;
};

TEST_F(DestroyOrderTest, HandlersMayDestroyAndAddWhileABodyGoes) {
  sensor()->gameObject().addComponent<Meddler>();
  SceneObject* student = character();
  engine.runFrames(2);
  engine.scene().destroy(student);
  engine.frame();
  EXPECT_EQ(engine.scene().find("Student"), nullptr);
  EXPECT_EQ(engine.scene().find("LateBone"), nullptr);
  EXPECT_EQ(engine.scene().find("DoorSensor"), nullptr);  // destroyed at the end of the same frame
  EXPECT_EQ(engine.scene().objectCount(), 0u);
}

}  // namespace
