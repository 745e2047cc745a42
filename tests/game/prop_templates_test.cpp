// The looks, carried items, foods, effects and world pieces the game builds by
// resource path: every one exists, carries the children and components the
// game looks up in it, and lands on our bodies where its attach row puts it.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/app/engine.h"
#include "engine/app/engine_setup.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/data/json_record.h"
#include "engine/math/quaternion.h"
#include "engine/physics/box_collider.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/scene/registry.h"
#include "engine/scene/scene.h"
#include "game/component_lookup.h"
#include "game/manager/game_setup.h"
#include "game/world/desk.h"

namespace {

using component_lookup::has;
using eng::Quaternion;
using eng::SceneObject;
using eng::Vector3;

// Builds the list shown in failure messages. The separator goes in only when something has already
// been written, so an empty list gives an empty text.
std::string joined(const std::vector<std::string>& names) {
  std::string out;
  for (const std::string& n : names) out += (out.empty() ? "" : ", ") + n;
  return out;
}

// The prefix is put in front of each name as it stands, so a folder needs its closing slash and an
// empty prefix gives a path at the top level.
void append(std::vector<std::string>& to, const std::string& prefix, std::initializer_list<const char*> names) {
  for (const char* n : names) to.push_back(prefix + n);
}

// Every path the game instantiates from the looks, items, foods and effects.
std::vector<std::string> requiredPaths() {
  std::vector<std::string> p;
  // The number is added without padding after the two zeros: style 1 is Hair001, style 18 is
  // Hair0018 and style 46 is Hair0046.
  for (int n = 1; n <= 46; ++n) p.push_back("hairs/Hair00" + std::to_string(n));
  append(p, "hairs/", {"m01_hair", "m02_hair", "m03_hair", "m04_hair", "megane", "megane2", "megane3", "megane4",
                       "megane5"});
  append(p, "hats/", {"ArmyHat", "CapHat", "CowboyHat", "EarFlapsHat", "WinterHat", "PoliceCap", "XmasHat", "Hat",
                      "Hat2", "Hat3", "Tsuyu_hat", "crown", "hairpin", "SunHat", "Rin_hat", "witchCap"});
  // Upper and lower case count here. Hairband and hairband are separate entries, and both have to
  // exist.
  append(p, "", {"nurseHat", "ribbon", "ribbon 1", "ribbon 2", "ribbon 3", "ribbon 4", "ribbon 5", "ribbon 6",
                 "bigRibbon", "healthMask", "healthMask2", "healthMask3", "Neko01", "Neko02", "Neko03", "Headphone",
                 "Headphone2", "Headphone3", "Headphone4", "Headphone5", "Headphone6", "scarf", "HairBand2",
                 "FoxEar", "Hairband", "hairband", "Soldier_helmet", "Coin", "Dollar_bag", "Gold_bar"});
  // The hand and torso tables (the tray, the cap and the severed head have
  // folders of their own), arming, aiming, swinging, throwing and the rest.
  append(p, "", {"Anbumask", "Anbumask2", "Wand", "Racket", "Flail", "Halberd", "deckbrush", "bow", "TeddyBear",
                 "cart", "trumpet", "WaterCan", "Shovel", "bag3", "bag2", "bag", "Ski", "shield", "Rock", "notepc",
                 "Sword", "chair", "Chair", "Knife", "Axe", "Bat", "Bat2", "tacticKnife", "katana", "Claymore",
                 "Mk98", "UZI", "Revolver", "Pistol", "flamegun", "M4_Rifle", "Ak-47", "Shotgun", "Broom", "Lighter",
                 "RocketLauncher", "syringe", "Earphone", "Helmet", "Bunny", "Cat", "Bear", "acustic_guitar",
                 "Pistol2", "TimeBomb", "BigTimeBomb", "Mine", "BigMine", "FireWorks", "trashbox", "vball", "sball",
                 "bball", "ThrowingKnife", "Pumpkin", "Spraycan", "lowball", "medicine", "Umbrella", "Umbrella2",
                 "ClothTicket", "ClothUndoTicket", "HairTicket", "HairUndoTicket", "desk01", "desk02", "tail"});
  // The school shop's goods, sold by their bare names.
  append(p, "", {"Cola", "water_bottle", "Milk", "Donuts", "Waffle"});
  // Several foods appear in two spellings, such as Cake and cake or Hambuger and hambuger. They
  // are different paths, so neither can be dropped as a duplicate.
  append(p, "foods/", {"Cola", "water_bottle", "Cake", "Donuts", "Hambuger", "HamEgg", "IceCream", "Milk", "Waffle",
                       "conserv", "fish", "Cauldron", "Pumpkin", "medicine", "Tuna", "Shark", "Onigiri", "Cheese",
                       "Fries", "Tempura", "Watermelon", "swimRing1", "swimRing2", "beachBall", "Orca", "Dolphin",
                       "Turtle", "ZomOyaji_head", "choco", "acorn", "apple", "banana", "cake", "candy", "carrot",
                       "cherry", "egg", "galic", "grape", "ham", "hambuger", "icecream", "kiwi", "lemon", "mushroom",
                       "onion", "orange", "pea", "pizza", "pumpkin", "tomato", "waffle", "watermelon", "yam", "yogult",
                       "Beer", "burger", "cheese_burger", "double_burger", "double_cheese_burger", "fish_burger"});
  // The characters' own food names.
  append(p, "foods/", {"可乐", "水壶", "蛋糕", "甜甜圈", "汉堡包", "哈密瓜", "冰淇淋", "牛奶", "饼干", "果酱", "鱼肉",
                       "大锅", "南瓜", "药", "金枪鱼", "鲨鱼", "饭团", "奶酪", "炸薯条", "天妇罗", "西瓜", "虎鲸",
                       "海豚", "甲鱼", "巧克力", "橡子", "苹果", "香蕉", "糖果", "胡萝卜", "樱桃", "鸡蛋", "蒜蓉",
                       "葡萄", "火腿", "猕猴桃", "柠檬", "蘑菇", "洋葱", "柑橘", "豌豆", "比萨", "番茄", "甘薯",
                       "酸奶酪", "芝士汉堡", "双层汉堡", "双层奶酪汉堡", "鱼饼三明治", "啤酒"});
  // Names such as cake and apple also occur under foods/. The folder is part of the path, so these
  // are further templates to be checked on their own.
  append(p, "foods2/", {"cake", "Hambuger", "waffle", "ham", "apple", "banana", "icecream", "grape", "mushroom",
                        "yogurt"});
  append(p, "fastFood/", {"tray", "bun", "bun2", "chopped_steak", "cheese", "fish", "onion", "pickle", "tomatoe",
                          "drink", "french_fries", "salad", "burger", "cheese_burger", "double_burger",
                          "double_cheese_burger", "fish_burger"});
  append(p, "", {"Blood", "Eff_Blood_1", "Explosion", "Smoke", "Eff_Fire_Fix", "GunFire", "Bullet", "NPCBullet",
                 "PoliceBullet", "Rocket", "FireBullet", "cartridge", "Effect23", "VenomSpell", "arrow", "fire",
                 "GlassBreak", "point", "HeartParticle", "HeartEffect", "Urine", "Rain Storm Parent Mobile",
                 "Lightning Parent Mobile", "Snow Blizzard Parent Mobile"});
  append(p, "FireWorks/", {"Eff_FireWorks_00_oneShot", "Eff_FireWorks_01_oneShot", "Eff_FireWorks_02_oneShot",
                           "Eff_FireWorks_26_oneShot", "Eff_FireWorks_27_oneShot"});
  append(p, "trump2/", {"Card", "CardPos"});
  append(p, "", {"Car", "Car2", "room", "room2", "StoneFence_Wall_LOD2"});
  append(p, "Road/", {"Street1Lane30m", "Street1Lane60m", "Street1Lane90m", "CrossT", "CrossX"});
  append(p, "House/", {"cornerterrace1c", "cornerterrace1cm", "terraced1a", "terraced1am", "terraced1c",
                       "terraced1cm", "terraced3c", "terraced3cm", "terraced4a", "terraced4am"});
  append(p, "House3/", {"terracedcorner3story1", "modernterrace3story1cm", "modernterrace3story1",
                        "modernterrace3story1c", "modernterrace3story1m", "modernterrace3story2",
                        "modernterrace3story2m", "modernterrace3story3", "modernterrace3story3m",
                        "modernterrace3story4b", "modernterrace3story4c"});
  append(p, "building/", {"build_1", "build_2", "build_3"});
  return p;
}

class PropTemplatesTest : public ::testing::Test {
 protected:
  // gtest builds a new fixture for each test, so each one gets its own engine and scene. The
  // component types are registered first, and the game set-up needs the engine that is created
  // just before it.
  void SetUp() override {
    eng::registerEngineComponents();
    engine_ = std::make_unique<eng::Engine>();
    game::setupGame(*engine_);
    // Fresh libraries, so that a missing mesh or material logs in this test.
    eng::MaterialLibrary::instance().reset();
    eng::MeshLibrary::instance().reset();
  }

  eng::Scene& scene() { return engine_->scene(); }

  // A missing template is recorded with its path, but the null pointer is still returned. Tests
  // that go on to use the object in several steps check it again with ASSERT.
  SceneObject* make(const std::string& path) {
    SceneObject* o = scene().instantiate(path);
    EXPECT_NE(o, nullptr) << path;
    return o;
  }

  // A bare bone at the origin and the object put under it by a table row.
  SceneObject* wear(const std::string& path, const Vector3& position, const Vector3& euler) {
    // The bone has no parent and is never moved, so the local row given to the object is also its
    // world placement. That is why the tests can compare bounds with plain coordinates.
    SceneObject* bone = scene().createObject("bone");
    SceneObject* o = scene().instantiate(path, &bone->transform());
    if (!o) return nullptr;
    // The row replaces the position and rotation that came with the template. The scale is not
    // touched, so the object keeps the size it was built with.
    o->transform().setLocalPosition(position);
    o->transform().setLocalRotation(Quaternion::euler(euler.x, euler.y, euler.z));
    return o;
  }

  // Owns the scene and with it the objects the tests create, so the raw pointers they hold are
  // good until the fixture is destroyed.
  std::unique_ptr<eng::Engine> engine_;
};

// The box around every mesh drawn by `o` and its descendants.
eng::Bounds drawnBounds(SceneObject& o) {
  eng::Bounds total;
  // Marks whether a box has been taken yet. Without it the first mesh would be merged with the
  // default box, and an object drawn far from the origin would get bounds that reach back to it.
  bool any = false;
  // A plain stack replaces recursion. The order in which children are visited does not matter,
  // because joining boxes gives the same result in any order.
  std::vector<SceneObject*> stack{&o};
  while (!stack.empty()) {
    SceneObject* s = stack.back();
    stack.pop_back();
    // Objects without a renderer, or whose renderer has nothing to draw, add no box, but their
    // children are still visited.
    if (auto* r = s->getComponent<eng::MeshRenderer>(); r && r->hasContent()) {
      if (any)
        total.encapsulate(r->worldBounds());
      else
        total = r->worldBounds();
      any = true;
    }
    for (eng::Transform* child : s->transform().children()) stack.push_back(&child->gameObject());
  }
  // When nothing was drawn, the default box is returned after the failure has been recorded, so
  // the figures a caller then compares mean nothing.
  EXPECT_TRUE(any) << o.name() << " draws nothing";
  return total;
}

TEST_F(PropTemplatesTest, EveryTemplateTheGameLoadsExists) {
  const std::vector<std::string> paths = requiredPaths();
  std::vector<std::string> missing, brokenArt;
  for (const std::string& path : paths) {
    // The capture is made anew for each path, so a message can be put down to the template that
    // caused it.
    eng::LogCapture log;
    SceneObject* o = scene().instantiate(path);
    if (!o) missing.push_back(path);
    // An object can be built although its mesh, material or a reference was not found, which then
    // shows only in the log. Such paths are collected apart from those that gave no object.
    if (log.contains("mesh not found") || log.contains("material not found") || log.contains("unresolved"))
      brokenArt.push_back(path);
    // Destroying each copy keeps hundreds of templates from piling up in one scene.
    if (o) scene().destroy(o);
  }
  EXPECT_TRUE(missing.empty()) << missing.size() << " missing: " << joined(missing);
  EXPECT_TRUE(brokenArt.empty()) << "meshes, materials or references not found in: " << joined(brokenArt);
}

TEST_F(PropTemplatesTest, CopiesKeepTheNamesTheGameMatches) {
  // The game strips "(Clone)" and then compares the whole name.
  for (const char* path : {"hairs/Hair0018", "hats/XmasHat", "ribbon 5", "Ak-47", "foods/Cola", "fastFood/tray",
                           "FireWorks/Eff_FireWorks_26_oneShot", "trump2/Card", "Road/CrossT"}) {
    SceneObject* o = make(path);
    ASSERT_NE(o, nullptr);
    const std::string_view p = path;
    // The expected name is the last part of the path: hairs/Hair0018 gives Hair0018(Clone). For a
    // path without a slash rfind returns npos, and adding 1 wraps it to 0, so "Ak-47" is used
    // whole.
    EXPECT_EQ(o->name(), std::string(p.substr(p.rfind('/') + 1)) + "(Clone)");
  }
}

TEST_F(PropTemplatesTest, AimWeaponsCarryTheirRecordAndADirectMuzzle) {
  for (const char* name : {"Mk98", "flamegun", "Pistol", "Revolver", "UZI", "Ak-47", "Shotgun", "M4_Rifle",
                           "RocketLauncher"}) {
    SCOPED_TRACE(name);
    SceneObject* gun = make(name);
    ASSERT_NE(gun, nullptr);
    EXPECT_TRUE(has(*gun, "weapon"));
    // The muzzle is looked up by name from the weapon's root, and the parent check below insists
    // that it hangs directly under that root.
    eng::Transform* muzzle = gun->transform().find("gunFire");
    ASSERT_NE(muzzle, nullptr);
    EXPECT_EQ(muzzle->parent(), &gun->transform());
  }
  // The throw-aim items show their aim marks from a muzzle of their own.
  for (const char* name : {"vball", "sball", "Racket", "bball", "ThrowingKnife", "bow", "Wand"})
    EXPECT_NE(make(name)->findDeep("gunFire"), nullptr) << name;
}

TEST_F(PropTemplatesTest, HairStylesHaveTheRenderersTheBindingTakes) {
  for (int style = 1; style <= 46; ++style) {
    SCOPED_TRACE(style);
    SceneObject* hair = make("hairs/Hair00" + std::to_string(style));
    ASSERT_NE(hair, nullptr);
    // Styles 1-18, 29 and 31-33 colour the root's own mesh renderer.
    const bool rootDrawn = style <= 18 || style == 29 || (style >= 31 && style <= 33);
    // Checked in both directions: a style in the list must have the renderer on its root, and one
    // outside it must not. Style 17 is drawn by the root alone, 18 by the root and a Hair child,
    // and 19 needs the child and no root renderer.
    EXPECT_EQ(hair->getComponent<eng::MeshRenderer>() != nullptr, rootDrawn);
    SceneObject* child = hair->findDeepExact("Hair");
    // The child named Hair starts with style 18, the one style below 29 that has both it and a
    // root renderer.
    EXPECT_EQ(child != nullptr, style >= 18);
    if (child) {
      EXPECT_NE(child->getComponent<eng::SkinnedMeshRenderer>(), nullptr);
    }
    SceneObject* second = hair->findDeepExact("Hair2");
    // Style 31 is the single one with a second part, so it carries a root renderer, Hair and Hair2
    // together.
    EXPECT_EQ(second != nullptr, style == 31);
    if (second) {
      EXPECT_NE(second->getComponent<eng::SkinnedMeshRenderer>(), nullptr);
    }
  }
  // The glasses are held by their root's mesh renderer.
  for (const char* name : {"hairs/megane", "hairs/megane5", "hairs/m01_hair", "hairs/m04_hair"})
    EXPECT_NE(make(name)->getComponent<eng::MeshRenderer>(), nullptr) << name;
}

TEST_F(PropTemplatesTest, ProjectilesAndLooseThingsHaveBodiesAndShapes) {
  // One row gives a template, the collider it must have and the behaviour component that drives
  // it. The last two are component names passed to has() as text, so their spelling must match the
  // registered names.
  struct Case {
    const char* path;
    const char* collider;
    const char* behaviour;
  };
  const Case cases[] = {
      {"Bullet", "CapsuleCollider", "bullet"},   {"NPCBullet", "CapsuleCollider", "NPCbullet"},
      {"PoliceBullet", "CapsuleCollider", "PoliceBullet"}, {"Rocket", "CapsuleCollider", "Rocket"},
      {"FireBullet", "SphereCollider", "FireBullet"}, {"cartridge", "CapsuleCollider", nullptr},
      {"Effect23", "SphereCollider", "magic"},   {"ThrowingKnife", "BoxCollider", "ball2"},
      {"arrow", "CapsuleCollider", "ball2"},     {"GlassBreak", "BoxCollider", nullptr},
      {"fastFood/tray", "BoxCollider", "tray"},  {"TimeBomb", "BoxCollider", "TimeBomb"},
      {"Mine", "SphereCollider", "Mime"},        {"FireWorks", "BoxCollider", "FireWorks"},
      {"Car", "BoxCollider", "Car"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    SceneObject* o = make(c.path);
    ASSERT_NE(o, nullptr);
    EXPECT_TRUE(has(*o, "Rigidbody"));
    EXPECT_TRUE(has(*o, c.collider));
    // Null in the table means that no behaviour is demanded. That applies to cartridge and
    // GlassBreak, which are checked for a body and a collider alone.
    if (c.behaviour) {
      EXPECT_TRUE(has(*o, c.behaviour));
    }
  }
  // These have no row in the table above because a Rigidbody and a collider are not demanded of
  // them.
  EXPECT_TRUE(has(*make("Explosion"), "ParticleSystem")) << "its duration times the hit effect";
  EXPECT_TRUE(has(*make("point"), "TextMesh"));
  EXPECT_TRUE(has(*make("point"), "point"));
}

TEST_F(PropTemplatesTest, TraysAndCartsCarryTheGripsTheHandsTake) {
  for (const char* path : {"fastFood/tray", "cart"}) {
    SceneObject* o = make(path);
    ASSERT_NE(o, nullptr);
    // findDeep is used because the grips may sit at any depth below the root; only their presence
    // is checked, not their place.
    EXPECT_NE(o->findDeep("RightGrip"), nullptr) << path;
    EXPECT_NE(o->findDeep("LeftGrip"), nullptr) << path;
  }
}

// ---- placement on our bodies (bones rest unrotated: x right, y up, z forward) ----

TEST_F(PropTemplatesTest, AGunHeldByItsRowSitsInTheFistAndPointsAlongTheFingers) {
  // The first column of the hand table; the hand bone is the wrist.
  SceneObject* gun = wear("Pistol", {0.0574f, -0.0114f, 0.0162f}, {-11.385f, 94.729f, 92.856f});
  ASSERT_NE(gun, nullptr);
  // The direction check below compares the muzzle's forward with straight down, where the fingers
  // of a resting hand point. Both have length 1, so a dot product above 0.99 allows a tilt of
  // about 8 degrees.
  eng::Transform* muzzle = gun->transform().find("gunFire");
  ASSERT_NE(muzzle, nullptr);
  // Raising the arm to aim turns the fingers' direction ahead.
  EXPECT_GT(Vector3::dot(muzzle->forward(), {0, -1, 0}), 0.99f);
  // The tested point lies 0.07 below the wrist bone at the origin. The check asks that the gun's
  // box encloses it, not that the box is centred on it.
  const eng::Bounds b = drawnBounds(*gun);
  EXPECT_TRUE(b.contains({0, -0.07f, 0})) << "the grip fills the fist below the wrist";
}

TEST_F(PropTemplatesTest, WornThingsSitOnTheHeadBall) {
  // Our head ball: radius about 0.105, centred 0.1 above the head bone.
  const Vector3 centre{0, 0.1f, 0.005f};
  SceneObject* cap = wear("hats/CapHat", {0.0051f, 0.0961f, 0.0152f}, {-92.9f, 3.45f, -3.42f});
  ASSERT_NE(cap, nullptr);
  const eng::Bounds hat = drawnBounds(*cap);
  EXPECT_NEAR(hat.center.x, centre.x, 0.03f);
  // With the head centre at a height of 0.1, the middle of the cap must lie between 0.14 and 0.3:
  // above the centre of the head, but not floating over it.
  EXPECT_GT(hat.center.y, centre.y + 0.04f) << "on top of the head";
  EXPECT_LT(hat.center.y, centre.y + 0.2f);

  // The row moves the mask down by 1.4208 and it must still end up in front of the face, so its
  // mesh lies far above the template's own origin. A mesh built around its origin would need a
  // different row.
  SceneObject* mask = wear("healthMask", {0.0025f, -1.4208f, 0.0258f}, {0, 0, 0});
  ASSERT_NE(mask, nullptr);
  const eng::Bounds front = drawnBounds(*mask);
  // The front of the mask must reach beyond 0.105 on z, which is where the surface of the head
  // ball lies, while its centre stays below that of the head.
  EXPECT_GT(front.max().z, centre.z + 0.1f) << "over the mouth";
  EXPECT_LT(front.center.y, centre.y);

  // Hair under the head at its base row: the child's frame is the head ball's.
  SceneObject* hair = wear("hairs/Hair0018", {0, -1.44f, 0.0189f}, {0, 0, 0});
  ASSERT_NE(hair, nullptr);
  SceneObject* child = hair->findDeepExact("Hair");
  ASSERT_NE(child, nullptr);
  // The row lowers the hair by 1.44, and the child must still be within 0.005 of the head centre
  // at 0.1. Its place is therefore about 1.54 above the hair's root.
  EXPECT_LT((child->transform().position() - centre).magnitude(), 0.005f);
  // Style 18 serves here because it has both parts: the child checked above and the root mesh
  // measured now.
  const eng::Bounds cap2 = hair->getComponent<eng::MeshRenderer>()->worldBounds();
  EXPECT_LT((cap2.center - centre).magnitude(), 0.08f);
  // The crown of the head ball is at 0.1 + 0.105 = 0.205, and the hair must rise above that or the
  // head would show through.
  EXPECT_GT(cap2.max().y, centre.y + 0.105f) << "covers the crown";
}

// ---- the manager's asset arrays ----

struct LookArrays {
  // Each entry is the name of a material or a mesh, and the arrays are indexed by the costume and
  // hair code, so the order and number of entries matter.
  std::vector<std::string> hairMaterials, NakahairMaterials, hair01, hair02, hair03, hair04, hair05, hair06, hair07,
      hair08, hair09, hair10, hair11, maleHairFace, maleHair02, maleHair03, costuneMaterials, faceMaterials, maleCos,
      naokoMaterials, armBands, humanoidMeshes, humanoidMeshes2, maleMesh;
  // Single names, not arrays. Four are looked up as materials and four as meshes in the test that
  // reads the tables.
  std::string iced, petrify, black, badGirlMesh, badGirlMesh2, LODMESH, LODMESH_L, LODFaceMat;
  // fromJsonText fills the members through this method, matching each key in the JSON with the
  // member beside it. A new array has to be added here as well as declared, or it stays empty and
  // its size check fails.
  void fields(eng::FieldVisitor& v) {
    v("hairMaterials", hairMaterials);
    v("NakahairMaterials", NakahairMaterials);
    v("hair01", hair01);
    v("hair02", hair02);
    v("hair03", hair03);
    v("hair04", hair04);
    v("hair05", hair05);
    v("hair06", hair06);
    v("hair07", hair07);
    v("hair08", hair08);
    v("hair09", hair09);
    v("hair10", hair10);
    v("hair11", hair11);
    v("maleHairFace", maleHairFace);
    v("maleHair02", maleHair02);
    v("maleHair03", maleHair03);
    v("costuneMaterials", costuneMaterials);
    v("faceMaterials", faceMaterials);
    v("maleCos", maleCos);
    v("naokoMaterials", naokoMaterials);
    v("armBands", armBands);
    v("humanoidMeshes", humanoidMeshes);
    v("humanoidMeshes2", humanoidMeshes2);
    v("maleMesh", maleMesh);
    v("iced", iced);
    v("petrify", petrify);
    v("black", black);
    v("badGirlMesh", badGirlMesh);
    v("badGirlMesh2", badGirlMesh2);
    v("LODMESH", LODMESH);
    v("LODMESH_L", LODMESH_L);
    v("LODFaceMat", LODFaceMat);
  }
};

TEST_F(PropTemplatesTest, ClassroomFurnitureIsFullSizeAtTheFurnishingScale) {
  // The start-up furnishing puts these at local scale 5 under their anchors.
  struct Case {
    const char* path;
    // The limits apply after scaling by 5. A chair between 0.8 and 1.0 high therefore has a
    // template between 0.16 and 0.2 high.
    float minHeight, maxHeight;
  };
  for (const Case& c : {Case{"Chair", 0.8f, 1.0f}, Case{"desk02", 0.65f, 0.8f}, Case{"desk01", 0.7f, 0.85f}}) {
    // A new anchor at the origin for each piece makes floor level 0, which the last check relies
    // on.
    SceneObject* anchor = scene().createObject("anchor");
    SceneObject* o = scene().instantiate(c.path, &anchor->transform());
    ASSERT_NE(o, nullptr) << c.path;
    // The scale is set before the bounds are taken, because they are measured in world space and
    // include it.
    o->transform().setLocalScale({5, 5, 5});
    const eng::Bounds b = drawnBounds(*o);
    EXPECT_GE(b.size().y, c.minHeight) << c.path;
    EXPECT_LE(b.size().y, c.maxHeight) << c.path;
    EXPECT_NEAR(b.min().y, 0.0f, 0.01f) << c.path << " stands on the floor";
  }
}

TEST_F(PropTemplatesTest, AStudentsDeskCarriesItsTextbookAndNotebookOnTop) {
  SceneObject* d = scene().instantiate("desk02");
  ASSERT_NE(d, nullptr);
  // The desk component holds references to the two books, so they are reached through the record
  // and not searched for by name.
  auto* record = d->getComponent<game::desk>();
  ASSERT_NE(record, nullptr);
  eng::Transform* board = d->transform().find("top");
  ASSERT_NE(board, nullptr);
  // The board is measured alone. The bounds of the whole desk would include the books, and its
  // upper edge would then be theirs.
  const eng::Bounds top = drawnBounds(board->gameObject());
  // Pointers to the two references let one loop check both books without copying the references.
  for (const eng::ObjectRef* lesson : {&record->ob1, &record->ob2}) {
    ASSERT_TRUE(*lesson);
    EXPECT_EQ((*lesson)->transform().parent(), &d->transform());
    // The lowest point of a book may not be below the highest point of the board. The allowance of
    // 1e-4 accepts a book that touches it, with rounding.
    EXPECT_GE(drawnBounds(**lesson).min().y, top.max().y - 1e-4f) << (*lesson)->name() << " lies on the top";
  }
  EXPECT_EQ(record->ob1->name(), "textbook");
  EXPECT_EQ(record->ob2->name(), "notebook");
}

TEST_F(PropTemplatesTest, AWallSegmentStandsOnItsOriginAsTheSchoolsFenceDoes) {
  // The fence builders place segments at height 0: a 2 m wall 3 m long, solid.
  SceneObject* wall = make("StoneFence_Wall_LOD2");
  ASSERT_NE(wall, nullptr);
  const eng::Bounds b = drawnBounds(*wall);
  // The base at 0 and the size of 2 together put the top of the wall at a height of 2. If the mesh
  // were centred on its origin instead, half of it would be below the ground.
  EXPECT_NEAR(b.min().y, 0.0f, 0.01f);
  EXPECT_NEAR(b.size().y, 2.0f, 0.01f);
  EXPECT_NEAR(b.size().x, 0.4f, 0.01f);
  EXPECT_NEAR(b.size().z, 3.0f, 0.01f);
  auto* box = wall->getComponent<eng::BoxCollider>();
  ASSERT_NE(box, nullptr);
  // A trigger would let characters walk through the wall, so the box must be a solid collider.
  EXPECT_FALSE(box->isTrigger());
  // A centre at 1.0 is half the wall's height of 2, which lines the collider up with the mesh that
  // starts at 0. The length of 3 must match the drawn wall as well, or the fence would have gaps
  // between segments.
  EXPECT_NEAR(box->center().y, 1.0f, 1e-4f);
  EXPECT_NEAR(box->size().z, 3.0f, 1e-4f);
}

TEST_F(PropTemplatesTest, TheLookArraysHoldEveryIndexTheCostumeAndHairCodeUses) {
  const auto text = eng::readResourceText("tables/looks.json");
  // Both steps stop the test on failure: without the text there is nothing to parse, and without
  // the arrays the indexing further down would go out of range.
  ASSERT_TRUE(text.has_value());
  LookArrays a;
  ASSERT_TRUE(eng::fromJsonText(*text, a));
  struct Count {
    const char* array;
    // A reference into the LookArrays object, so that object has to live as long as the table of
    // counts.
    const std::vector<std::string>& names;
    std::size_t size;
  };
  const Count counts[] = {
      {"hairMaterials", a.hairMaterials, 13}, {"NakahairMaterials", a.NakahairMaterials, 13},
      {"hair01", a.hair01, 13},   {"hair02", a.hair02, 13},   {"hair03", a.hair03, 13},  {"hair04", a.hair04, 13},
      {"hair05", a.hair05, 13},   {"hair06", a.hair06, 13},   {"hair07", a.hair07, 13},  {"hair08", a.hair08, 13},
      {"hair09", a.hair09, 13},   {"hair10", a.hair10, 13},   {"hair11", a.hair11, 13},
      {"maleHairFace", a.maleHairFace, 5}, {"maleHair02", a.maleHair02, 5}, {"maleHair03", a.maleHair03, 5},
      {"costuneMaterials", a.costuneMaterials, 54}, {"faceMaterials", a.faceMaterials, 13}, {"maleCos", a.maleCos, 13},
      {"humanoidMeshes", a.humanoidMeshes, 14}, {"humanoidMeshes2", a.humanoidMeshes2, 14}, {"maleMesh", a.maleMesh, 8},
  };
  // The sizes must match exactly, so adding an entry to one of these arrays in the JSON means
  // changing its count here too.
  for (const Count& c : counts) EXPECT_EQ(c.names.size(), c.size) << c.array;
  // For these two a minimum is enough. They are not in the table of counts, which is why they are
  // added to the list of materials by hand below.
  EXPECT_GE(a.naokoMaterials.size(), 1u);
  EXPECT_GE(a.armBands.size(), 4u);

  std::vector<std::string> materials{a.iced, a.petrify, a.black, a.LODFaceMat};
  std::vector<std::string> meshes{a.badGirlMesh, a.badGirlMesh2, a.LODMESH, a.LODMESH_L};
  for (const Count& c : counts) {
    // The array's own name decides where its entries are looked up. humanoidMeshes,
    // humanoidMeshes2 and maleMesh contain "Mesh" and go to the meshes; the rest, such as maleCos,
    // go to the materials. A new mesh array without that word in its name would be looked up as
    // materials.
    const bool isMesh = std::string_view(c.array).find("Mesh") != std::string_view::npos;
    (isMesh ? meshes : materials).insert((isMesh ? meshes : materials).end(), c.names.begin(), c.names.end());
  }
  materials.insert(materials.end(), a.naokoMaterials.begin(), a.naokoMaterials.end());
  materials.insert(materials.end(), a.armBands.begin(), a.armBands.end());
  // Collects the failures of both lookups. An empty name counts as absent without being looked up;
  // a material needs its JSON file, and a mesh must be found and not be empty.
  std::vector<std::string> absent;
  for (const std::string& m : materials)
    if (m.empty() || !eng::readResourceText("materials/" + m + ".json")) absent.push_back(m);
  for (const std::string& m : meshes)
    if (m.empty() || eng::findMesh(m)->empty()) absent.push_back(m);
  EXPECT_TRUE(absent.empty()) << joined(absent);
  // Distinct colours: a player tells hair colours and costumes apart.
  EXPECT_NE(eng::findMaterial(a.hairMaterials[0])->color, eng::findMaterial(a.hairMaterials[4])->color);
  EXPECT_NE(eng::findMaterial(a.costuneMaterials[14])->color, eng::findMaterial(a.costuneMaterials[24])->color);
  // The eye colour is set through this property, so a face material without it could not show
  // different eyes.
  EXPECT_TRUE(eng::findMaterial(a.faceMaterials[3])->hasColor("_EyeColor"));
}

TEST_F(PropTemplatesTest, CardFacesAreMaterialsNamedByTheirNumber) {
  std::vector<std::string> absent;
  // The card number is part of the material's name and starts at 1, so the last card is 52 and
  // there is no card 0.
  for (int n = 1; n <= 52; ++n) {
    const std::string name = "trump2/trumpCards2_" + std::to_string(n);
    if (!eng::readResourceText("materials/" + name + ".json")) absent.push_back(name);
  }
  EXPECT_TRUE(absent.empty()) << joined(absent);
  // The first card stands for the rest: its texture has the same name as its material.
  EXPECT_EQ(eng::findMaterial("trump2/trumpCards2_1")->mainTexture, "trump2/trumpCards2_1");
}

}  // namespace
