// The torso stow table: the bone and pose by exact name and body model, the
// default row, the earphones' height term and male growth, the helmet's
// absolute scale, gifts on the head, the scarf on the neck, and a body
// without the bone a row needs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/math/quaternion.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "game/character/character.h"
#include "game/combat_scene.h"
#include "game/game_fixture.h"
#include "game/held_items.h"
#include "game/manager/scene_util.h"

namespace {

using eng::Quaternion;
using eng::SceneObject;
using eng::Vector3;
using game::Character;
using game_test::GameRun;
using held_items::expectNear;
using held_items::expectPose;

Character* carrier(GameRun& run) {
  combat_scene::start(run);
  return combat_scene::person(run, 10, 0);
}

TEST(TorsoStow, RowsByNameAndModel) {
  GameRun run;
  Character* c = carrier(run);
  ASSERT_TRUE(c && c->playerTorso && c->playerHead && c->playerLeftHand && c->playerNeck);
  enum Bone { torso, head, leftHand, neck };
  struct Row {
    const char* name;
    int model;
    int sex;
    float height;
    Bone bone;
    Vector3 position;
    Vector3 rotation;
  };
  const Vector3 secondDefault{0.1f, -0.06f, 0.021f};
  const Vector3 firstDefault{-0.0488f, -0.0629f, 0.0206f};
  const std::vector<Row> rows = {
      // Rows the second column lacks go to its default row, the left hand.
      {"Earphone", 2, 0, 1, leftHand, secondDefault, {0, 0, 0}},
      {"acustic_guitar", 2, 0, 1, leftHand, secondDefault, {0, 0, 0}},
      {"swimRing1", 3, 0, 1, leftHand, secondDefault, {0, 0, 0}},
      {"Pistol2", 2, 0, 1, leftHand, secondDefault, {0, 0, 0}},
      {"acustic_guitar", 0, 0, 1, torso, {0.157f, -0.068f, 0.186f}, {-6.43f, -4.94f, -37.87f}},
      // Whole names, letter case included.
      {"chair", 0, 0, 1, torso, {0, -0.222f, -0.29f}, {0, 180, 0}},
      {"Chair", 1, 0, 1, torso, {0, -0.222f, -0.29f}, {0, 180, 0}},
      {"CHAIR", 0, 0, 1, leftHand, firstDefault, {0, 0, 0}},
      {"bag2(Clone)", 0, 0, 1, leftHand, firstDefault, {0, 0, 0}},
      // The earphones' height term; the helmet and the bag by sex.
      {"Earphone", 0, 0, 1.5f, head, {-0.001f, 0.513f, 0.004f}, {0, 0, 0}},
      {"Earphone", 1, 0, 1, head, {-0.001f, 0.113f, 0.004f}, {0, 0, 0}},
      {"Helmet", 0, 1, 1, head, {0.001f, 0.1f, 0.055f}, {-90, 180, -180}},
      {"Helmet", 3, 1, 1, head, {-0.112f, 0.035f, -0.006f}, {-180, 450, 2.47f}},
      {"bag", 0, 1, 1, torso, {0.311f, -0.197f, -0.0933f}, {26.9f, -87.6f, -5.36f}},
      {"bag", 0, 0, 1, torso, {0.274f, -0.21f, -0.1f}, {26.9f, -87.6f, -5.36f}},
      {"bag3", 2, 1, 1, torso, {0.101f, -0.148f, -0.024f}, {4.8f, -91.7f, -102.4f}},
      // Gifts of animal ears go on the head; a water can in the left hand.
      {"Cat", 0, 0, 1, head, {0, 0.063f, 0.043f}, {18.9f, 0, 0}},
      {"Bear", 2, 0, 1, head, {-0.0579f, 0, 0}, {-77.69f, 127.9f, -38.7f}},
      {"WaterCan", 0, 0, 1, leftHand, {-0.16f, -0.04f, -0.108f}, {-13.3f, 80.18f, 177}},
      // The scarf is worn on the neck the head accessory way.
      {"scarf", 0, 0, 1, neck, {0, -0.476f, -0.0128f}, {6.61f, 0, 0}},
  };
  for (const Row& row : rows) {
    const std::string what = std::string(row.name) + " on model " + std::to_string(row.model) + " sex " +
                             std::to_string(row.sex) + " height " + std::to_string(row.height);
    c->model = row.model;
    c->sex = row.sex;
    c->height = row.height;
    SceneObject* item = run.scene().createObject(row.name);
    c->itemEquipTorso(item);
    const SceneObject* bones[] = {c->playerTorso.get(), c->playerHead.get(), c->playerLeftHand.get(),
                                  c->playerNeck.get()};
    EXPECT_EQ(item->transform().parent(), &bones[row.bone]->transform()) << what;
    expectPose(*item, row.position, row.rotation, what);
    run.scene().destroy(item);
  }
}

TEST(TorsoStow, AMalesEarphonesGrowAtEveryStowAndTheHelmetIsSet) {
  GameRun run;
  Character* c = carrier(run);
  ASSERT_TRUE(c && c->playerTorso && c->playerHead);
  c->model = 0;
  c->sex = 1;
  SceneObject* earphone = run.scene().createObject("Earphone");
  SceneObject* helmet = run.scene().createObject("Helmet");
  float expected = 1;
  for (int stow = 1; stow <= 3; ++stow) {
    expected *= 1.1f;
    c->itemEquipTorso(earphone);
    c->itemEquipTorso(helmet);
    EXPECT_NEAR(earphone->transform().lossyScale().x, expected, 1e-3f) << "stow " << stow;
    expectNear(helmet->transform().localScale(), {1.3f, 1.3f, 1.3f}, "helmet, stow " + std::to_string(stow));
  }
}

TEST(TorsoStow, AMissingBoneLeavesTheItem) {
  GameRun run;
  Character* c = carrier(run);
  ASSERT_TRUE(c && c->playerTorso);
  c->model = 0;
  const Vector3 at = c->transform().position() + Vector3{2, 0.5f, 0};

  // No head: the earphones stay on the torso, said once.
  c->playerHead = {};
  run.log.clear();
  for (int i = 0; i < 2; ++i) {
    SceneObject* earphone = game::instantiateNamed("Earphone", at, Quaternion::identity());
    ASSERT_TRUE(earphone);
    c->itemEquipTorso(earphone);
    EXPECT_EQ(earphone->transform().parent(), &c->playerTorso->transform());
    EXPECT_TRUE(earphone->getComponent<eng::Rigidbody>()->isKinematic());
  }
  EXPECT_EQ(run.log.count("has no head bone for \"Earphone\""), 1);

  // No torso: the bag stays where it is, taken out of physics.
  c->playerTorso = {};
  SceneObject* bag = game::instantiateNamed("bag", at, Quaternion::identity());
  ASSERT_TRUE(bag);
  c->itemEquipTorso(bag);
  EXPECT_EQ(bag->transform().parent(), nullptr);
  expectNear(bag->transform().position(), at, "bag");
  EXPECT_TRUE(bag->getComponent<eng::Rigidbody>()->isKinematic());
}

}  // namespace
