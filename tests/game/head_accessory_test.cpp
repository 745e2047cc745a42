// Head accessories: the column by kind and body model, the row by exact name
// or a ribbon by containment, the female ribbon by hair style, the height
// term, male entries and factors, scales set before or after the move, and
// what is left alone.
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

constexpr float kTall = 1.1f;  // the wearer's own scale, so that world and local scales differ

struct Wearer {
  int type;
  int model;
  int sex;
  float height;
  int hairNo;
};

void dress(Character& c, const Wearer& w) {
  c.type = w.type;
  c.model = w.model;
  c.sex = w.sex;
  c.height = w.height;
  c.hairNo = w.hairNo;
}

Character* wearer(GameRun& run) {
  combat_scene::start(run);
  Character* c = combat_scene::person(run, 10, 0);
  if (c) c->transform().setLocalScale({kTall, kTall, kTall});
  return c;
}

TEST(HeadAccessory, RowsByKindModelSexHeightAndHair) {
  GameRun run;
  Character* c = wearer(run);
  ASSERT_TRUE(c && c->playerHead && c->playerNeck);
  enum Bone { head, neck };
  enum ScaleKind { kept, local, world };  // world: set before the move
  struct Row {
    const char* name;
    Wearer who;
    Bone bone;
    Vector3 position;
    Vector3 rotation;
    ScaleKind scaleKind;
    Vector3 scale;
  };
  const Wearer girl{0, 0, 0, 1, 1};
  const Wearer boy{0, 0, 1, 1, 1};
  const std::vector<Row> rows = {
      // A numbered ribbon takes the ribbon row by containment; the female
      // one sits by hair style, scaled before the move.
      {"ribbon 5", {0, 0, 0, 1, 3}, head, {0.0017f, -0.47f, 0.178f}, {-105, 0, 0}, world, {0.55f, 0.65f, 0.65f}},
      {"ribbon 5", {0, 1, 0, 1, 0}, head, {0, -0.419f, -0.17f}, {-69, 0, 0}, world, {0.55f, 0.65f, 0.65f}},
      {"ribbon", {0, 0, 0, 1, 19}, head, {0, -0.4055f, -0.238f}, {-62.3f, 0, 0}, world, {0.55f, 0.65f, 0.65f}},
      {"ribbon", {0, 0, 0, 1, 34}, head, {0, -0.42f, -0.2f}, {-62.3f, 0, 0}, world, {0.55f, 0.65f, 0.65f}},
      // Style 17 has no pose of its own: it takes that of style 16.
      {"ribbon 2", {0, 0, 0, 1, 17}, head, {-0.0049f, -0.435f, -0.102f}, {-76.9f, 0, 0}, world, {0.55f, 0.65f, 0.65f}},
      {"ribbon 2", {0, 0, 1, 1, 3}, head, {0, -0.396f, -0.25f}, {-62, 0, 0}, world, {0.55f, 0.65f, 0.65f}},
      // "bigRibbon" is no ribbon ("R"): its own row, male pose included.
      {"bigRibbon", girl, head, {0, -0.67f, -0.195f}, {-69, 0, 0}, world, {0.9f, 0.9f, 0.9f}},
      {"bigRibbon", boy, head, {0, -0.641f, -0.341f}, {-62, 0, 0}, world, {0.9f, 0.9f, 0.9f}},
      // Guards and maids take the first column on any body model.
      {"nurseHat", {45, 0, 1, 1, 1}, head, {-0.0949f, 0.0598f, 0}, {-90, 0, 90}, kept, {}},
      {"Neko02", {47, 1, 0, 1.5f, 1}, head, {0.369f, 0.243f, -0.07f}, {22.01f, -82.2f, 180}, kept, {}},
      {"nurseHat", girl, head, {0.0004f, 0.1011f, 0.0878f}, {0, 0, 0}, kept, {}},
      // The first column's ribbon on models 2 and 3, scaled after the move.
      {"ribbon 1", {0, 2, 0, 1, 3}, head, {0.307f, -0.314f, 0}, {-142, 90, 0}, local, {0.6f, 0.6f, 0.6f}},
      {"ribbon 1", {0, 3, 0, 1, 3}, head, {0.298f, -0.325f, 0}, {-142, 90, 0}, local, {0.6f, 0.6f, 0.6f}},
      // The height term: 0.8 x (height - 1), in z for the Christmas hat.
      {"CapHat", {0, 0, 0, 1.5f, 1}, head, {0.0051f, 0.4961f, 0.0152f}, {-92.9f, 3.45f, -3.42f}, kept, {}},
      {"Headphone", {0, 1, 1, 0.9f, 1}, head, {0, 0.15f, 0}, {0, 0, 0}, kept, {}},
      {"XmasHat", {0, 0, 0, 1.5f, 1}, head, {0.0051f, 0.0961f, 0.4152f}, {-92.9f, 3.45f, -3.42f}, kept, {}},
      {"XmasHat", {0, 0, 1, 1.5f, 1}, head, {0.0026f, 0.1101f, 0.4218f}, {-92.9f, 3.45f, -3.42f}, local, {1, 1.2f, 1.8f}},
      // The sun hat's term is for females only; no term for the nurse cap.
      {"SunHat", {0, 0, 1, 1.5f, 1}, head, {0.004f, 0.0075f, 0.0168f}, {-180, 180, -180}, local, {1, 1, 1}},
      {"SunHat", {0, 0, 0, 1.5f, 1}, head, {0.004f, 0.4075f, 0.0168f}, {-180, 180, -180}, local, {0.95f, 0.9f, 0.9f}},
      {"nurseHat", {0, 0, 0, 1.5f, 1}, head, {0.0004f, 0.1011f, 0.0878f}, {0, 0, 0}, kept, {}},
      // The scarf goes on the neck.
      {"scarf", girl, neck, {0, -0.476f, -0.0128f}, {6.61f, 0, 0}, local, {0.9f, 1, 1.1f}},
      {"scarf", {45, 0, 0, 1, 1}, neck, {0.4457f, -0.0641f, 0.0081f}, {-80.56f, 90, 0}, local, {0.9f, 1, 1.1f}},
  };
  for (const Row& row : rows) {
    const std::string what = std::string(row.name) + " kind " + std::to_string(row.who.type) + " model " +
                             std::to_string(row.who.model) + " sex " + std::to_string(row.who.sex) + " height " +
                             std::to_string(row.who.height) + " hair " + std::to_string(row.who.hairNo);
    dress(*c, row.who);
    SceneObject* item = run.scene().createObject(row.name);
    run.log.clear();
    c->AcceEquip(item);
    EXPECT_TRUE(run.log.contains("no=10")) << what;
    const SceneObject* bone = row.bone == head ? c->playerHead.get() : c->playerNeck.get();
    EXPECT_EQ(item->transform().parent(), &bone->transform()) << what;
    expectPose(*item, row.position, row.rotation, what);
    switch (row.scaleKind) {
      case kept: expectNear(item->transform().lossyScale(), {1, 1, 1}, what + ": world size kept"); break;
      case local: expectNear(item->transform().localScale(), row.scale, what + ": local scale"); break;
      case world: expectNear(item->transform().lossyScale(), row.scale, what + ": set before the move"); break;
    }
    run.scene().destroy(item);
  }
}

TEST(HeadAccessory, AMalesCapGrowsAtEveryWearAndAnAbsoluteScaleDoesNot) {
  GameRun run;
  Character* c = wearer(run);
  ASSERT_TRUE(c && c->playerHead);
  dress(*c, {0, 0, 1, 1, 1});
  SceneObject* cap = run.scene().createObject("CapHat");
  SceneObject* hat = run.scene().createObject("Hat");
  float expected = 1;
  for (int wear = 1; wear <= 3; ++wear) {
    expected *= 1.1f;
    c->AcceEquip(cap);
    c->AcceEquip(hat);
    EXPECT_NEAR(cap->transform().lossyScale().y, expected, 1e-3f) << "wear " << wear;
    expectNear(hat->transform().localScale(), {1.2f, 1.2f, 1.2f}, "Hat, wear " + std::to_string(wear));
  }
  // A female's cap has no factor.
  dress(*c, {0, 0, 0, 1, 1});
  SceneObject* herCap = run.scene().createObject("CapHat");
  c->AcceEquip(herCap);
  EXPECT_NEAR(herCap->transform().lossyScale().y, 1, 1e-4f);
}

TEST(HeadAccessory, WhatIsNotPlacedStaysWhereItIs) {
  GameRun run;
  Character* c = wearer(run);
  ASSERT_TRUE(c && c->playerHead);
  dress(*c, {0, 0, 0, 1, 1});
  const Vector3 at = c->transform().position() + Vector3{2, 0.5f, 0};

  // A name without a row: kinematic, unparented.
  for (const char* name : {"Rock", "Ribbon", "hat", "CapHat(Clone)"}) {
    SceneObject* thing = game::instantiateNamed("hats/CapHat", at, Quaternion::identity());
    ASSERT_TRUE(thing);
    thing->setName(name);
    c->AcceEquip(thing);
    EXPECT_EQ(thing->transform().parent(), nullptr) << name;
    expectNear(thing->transform().position(), at, name);
    EXPECT_TRUE(thing->getComponent<eng::Rigidbody>()->isKinematic()) << name;
  }

  // A wearer without a head bone keeps the cap where it was, said once.
  c->playerHead = {};
  run.log.clear();
  for (int i = 0; i < 2; ++i) {
    SceneObject* cap = game::instantiateNamed("hats/CapHat", at, Quaternion::identity());
    ASSERT_TRUE(cap);
    c->AcceEquip(cap);
    EXPECT_EQ(cap->transform().parent(), nullptr);
    EXPECT_TRUE(cap->getComponent<eng::Rigidbody>()->isKinematic());
  }
  EXPECT_EQ(run.log.count("has no head bone for \"CapHat\""), 1);
}

TEST(HeadAccessory, TheWitchsCapLeavesItsMagicBehind) {
  GameRun run;
  Character* c = wearer(run);
  ASSERT_TRUE(c && c->playerHead);
  dress(*c, {0, 0, 0, 1, 1});
  EXPECT_FLOAT_EQ(c->magicLevel, 1);
  SceneObject* cap = game::instantiateNamed("hats/witchCap", c->transform().position(), Quaternion::identity());
  ASSERT_TRUE(cap);
  c->AcceEquip(cap);
  EXPECT_FLOAT_EQ(c->magicLevel, 1.5f);
  run.scene().destroy(cap);
  run.runFrames(2);
  EXPECT_FLOAT_EQ(c->magicLevel, 1.5f);
}

}  // namespace
