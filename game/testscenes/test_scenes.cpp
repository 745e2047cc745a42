/*
 * Ties the scene names of the test behaviours to their C++ types. One call fills the registry it
 * is given, and only the prototype character also gets methods that can be called by name.
 */
#include "game/testscenes/test_scenes.h"

#include "engine/scene/registry.h"
#include "game/testscenes/body_spinner.h"
#include "game/testscenes/car_controller.h"
#include "game/testscenes/click_message.h"
#include "game/testscenes/frame_rate_test.h"
#include "game/testscenes/frame_spinner.h"
#include "game/testscenes/impulse_test.h"
#include "game/testscenes/kiss_hug_pose.h"
#include "game/testscenes/load_test.h"
#include "game/testscenes/nav_path_viewer.h"
#include "game/testscenes/new_behaviour_script.h"
#include "game/testscenes/paint_test.h"
#include "game/testscenes/prototype_character.h"
#include "game/testscenes/random_spawner.h"
#include "game/testscenes/skinned_mesh_updater.h"
#include "game/testscenes/test_walker.h"

namespace game {

void registerTestSceneComponents(eng::ComponentRegistry& registry) {
  using Tavinel::test;
  // Scene buttons call these names without arguments. JoyFace and SadFace take a number, so their
  // names lead to the argument-free wrappers. Mabataki only returns a routine for its caller to
  // start, so its name leads to startBlink, which starts it.
  registry.add<test>("test")
      .method("NormalFace", &test::NormalFace)
      .method("AngryFace", &test::AngryFace)
      .method("ScaredFace", &test::ScaredFace)
      .method("DeadFace", &test::DeadFace)
      .method("JoyFace", &test::joyFaceButton)
      .method("SadFace", &test::sadFaceButton)
      .method("AngryFace2", &test::AngryFace2)
      .method("DeadFace2", &test::DeadFace2)
      .method("Mabataki", &test::startBlink);
  registry.add<Tavinel::test2>("test2");
  registry.add<testscene::test0>("test0");
  registry.add<testscene::test3>("test3");
  registry.add<testscene::Player>("Player");
  registry.add<testscene::navtest>("navtest");
  registry.add<testscene::RagdollTest>("RagdollTest");
  // This name differs from "test" above only in its capital, as "rotate" and "Rotate" below differ
  // from each other. They are separate types, so the case of a name must be kept.
  registry.add<testscene::Test>("Test");
  registry.add<testscene::rotate>("rotate");
  registry.add<testscene::Rotate>("Rotate");
  registry.add<testscene::SkinnedMeshUpdater>("SkinnedMeshUpdater");
  registry.add<testscene::CarController>("CarController");
  registry.add<testscene::NewBehaviourScript>("NewBehaviourScript");
  registry.add<testscene::paintTest>("paintTest");
  registry.add<testscene::ClickMessage>("ClickMessage");
}

}  // namespace game
