// Letting go of carried items: arming by exact name, the fireworks fuse, the
// first collider made solid, the drop routine and the stowed item.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "game/character/character.h"
#include "game/combat/mime.h"
#include "game/combat/time_bomb.h"
#include "game/combat_scene.h"
#include "game/game_fixture.h"
#include "game/manager/main.h"
#include "game/world/fire_works.h"

namespace {

using game::Character;
using game::Main;
using game_test::GameRun;

// A copy of `templatePath` named `name`, in the character's right hand as the
// hand attach table leaves it (kinematic, trigger colliders).
eng::SceneObject* inHand(GameRun& run, Character& c, const std::string& templatePath, const std::string& name) {
  eng::SceneObject* item = run.scene().instantiate(templatePath, c.transform().position(), {});
  if (!item) return nullptr;
  item->setName(name);
  c.itemEquipRightHand(item);
  c.holdItem = item;
  c.isItemHave = 123;
  return item;
}

// The collider a release makes solid: the box, else the capsule, else the sphere.
eng::Collider* firstCollider(eng::SceneObject& item) {
  if (auto* box = item.getComponent<eng::BoxCollider>()) return box;
  if (auto* capsule = item.getComponent<eng::CapsuleCollider>()) return capsule;
  return item.getComponent<eng::SphereCollider>();
}

bool armed(eng::SceneObject& item) {
  if (auto* bomb = item.getComponent<game::TimeBomb>()) return bomb->trigger;
  if (auto* mine = item.getComponent<game::Mime>()) return mine->trigger;
  if (auto* fireworks = item.getComponent<game::FireWorks>()) return fireworks->timer == 5;
  return false;
}

void expectLetGo(const Character& c, eng::SceneObject& item, const std::string& what) {
  EXPECT_FALSE(c.holdItem) << what;
  EXPECT_EQ(c.isItemHave, -1) << what;
  EXPECT_EQ(item.transform().parent(), nullptr) << what;
  auto* body = item.getComponent<eng::Rigidbody>();
  ASSERT_TRUE(body) << what;
  EXPECT_FALSE(body->isKinematic()) << what;
  EXPECT_TRUE(body->useGravity()) << what;
}

TEST(ItemDrop, ArmingByExactNameAndTheFuseAtEveryRelease) {
  GameRun run;
  combat_scene::start(run);
  Character* c = combat_scene::person(run, 10, 0);
  ASSERT_TRUE(c && c->playerRightHand);
  struct Row {
    const char* templatePath;
    const char* name;
    bool arms;
  };
  const std::vector<Row> rows = {
      {"TimeBomb", "TimeBomb", true},     {"BigTimeBomb", "BigTimeBomb", true}, {"TimeBomb", "timebomb", false},
      {"Mine", "Mine", true},             {"BigMine", "BigMine", true},         {"Mine", "Mine2", false},
      {"FireWorks", "FireWorks", true},   {"FireWorks", "FireWorks ", false},   {"FireWorks", "fireworks", false},
  };
  for (const Row& row : rows) {
    const std::string what = std::string(row.templatePath) + " named \"" + row.name + "\"";
    eng::SceneObject* item = inHand(run, *c, row.templatePath, row.name);
    ASSERT_TRUE(item) << what;
    c->ItemDrop();
    EXPECT_EQ(armed(*item), row.arms) << what;
    expectLetGo(*c, *item, what);
    EXPECT_FALSE(firstCollider(*item)->isTrigger()) << what;
  }

  // A burning fuse is set back to 5 s by each release, the stowed one's too.
  eng::SceneObject* fireworks = inHand(run, *c, "FireWorks", "FireWorks");
  ASSERT_TRUE(fireworks);
  fireworks->getComponent<game::FireWorks>()->timer = 2;
  c->ItemDrop();
  EXPECT_EQ(fireworks->getComponent<game::FireWorks>()->timer, 5);
  eng::SceneObject* stowed = inHand(run, *c, "FireWorks", "FireWorks");
  c->holdItem = {};
  c->isItemHave = -1;
  c->itemEquipTorso(stowed);
  c->holdItem2 = stowed;
  c->isItemHave2 = 249;
  stowed->getComponent<game::FireWorks>()->timer = 1;
  c->ItemDrop2();
  EXPECT_EQ(stowed->getComponent<game::FireWorks>()->timer, 5);
  EXPECT_FALSE(c->holdItem2);
  EXPECT_EQ(c->isItemHave2, -1);
  EXPECT_EQ(stowed->transform().parent(), nullptr);
  EXPECT_FALSE(stowed->getComponent<eng::Rigidbody>()->isKinematic());
}

TEST(ItemDrop, OnlyTheFirstColliderIsMadeSolid) {
  GameRun run;
  combat_scene::start(run);
  Character* c = combat_scene::person(run, 10, 0);
  ASSERT_TRUE(c && c->playerRightHand);
  // A box and a trigger sphere (as a mine's tread zone), no rigid body: the
  // box alone turns solid, and the object falls out of the hand all the same.
  eng::SceneObject* item = run.scene().createObject("lump");
  auto* box = item->addComponent<eng::BoxCollider>();
  auto* sphere = item->addComponent<eng::SphereCollider>();
  sphere->setTrigger(true);
  c->itemEquipRightHand(item);
  c->holdItem = item;
  ASSERT_TRUE(box->isTrigger() && sphere->isTrigger());
  c->ItemDrop();
  EXPECT_FALSE(box->isTrigger());
  EXPECT_TRUE(sphere->isTrigger());
  EXPECT_EQ(item->getComponent<eng::Rigidbody>(), nullptr);
  EXPECT_EQ(item->transform().parent(), nullptr);
  EXPECT_FALSE(c->holdItem);
}

TEST(ItemDrop, TheDropRoutineAndTheAimedFirearm) {
  GameRun run;
  combat_scene::Scene s = combat_scene::start(run);
  Character* c = combat_scene::person(run, 10, 0);
  ASSERT_TRUE(c && s.player && s.player->playerRightHand);

  // Created and not started, the routine changes nothing; started, it drops.
  eng::SceneObject* bomb = inHand(run, *c, "TimeBomb", "TimeBomb");
  ASSERT_TRUE(bomb);
  eng::Routine drop = c->ItemDrop(false);
  run.runFrames(1);
  EXPECT_EQ(c->holdItem.get(), bomb);
  EXPECT_EQ(c->isItemHave, 123);
  EXPECT_FALSE(bomb->getComponent<game::TimeBomb>()->trigger);
  c->startRoutine(drop);
  EXPECT_TRUE(bomb->getComponent<game::TimeBomb>()->trigger);
  expectLetGo(*c, *bomb, "dropped");

  // An empty hand: nothing, the item number kept.
  c->isItemHave = 7;
  c->startRoutine(c->ItemDrop(false));
  c->ItemDrop();
  EXPECT_EQ(c->isItemHave, 7);

  // A firearm: the player's aim ends with the drop, a character's does not.
  c->holdItem = {};
  inHand(run, *c, "Pistol", "Pistol");
  Main::isGunUse = true;
  c->ItemDrop();
  EXPECT_TRUE(Main::isGunUse);
  eng::SceneObject* pistol = inHand(run, *s.player, "Pistol", "Pistol");
  ASSERT_TRUE(pistol);
  ASSERT_TRUE(s.player->isAimWeapon());
  s.player->startRoutine(s.player->ItemDrop(false));
  EXPECT_FALSE(Main::isGunUse);
  expectLetGo(*s.player, *pistol, "the player's pistol");
}

}  // namespace
