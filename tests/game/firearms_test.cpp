// The player's guns: taking aim, what one shot sends off by gun, the shells
// and the counting, shots along the muzzle when facing the camera, the empty
// gun, the helicopter's gun, and the gun dropped and picked up again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/math/quaternion.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "game/character/character.h"
#include "game/combat/bullet.h"
#include "game/combat/rocket.h"
#include "game/combat/weapon.h"
#include "game/combat_scene.h"
#include "game/game_fixture.h"
#include "game/held_items.h"
#include "game/manager/main.h"

namespace {

using eng::SceneObject;
using eng::Vector3;
using game::Character;
using game::Main;
using game_test::GameRun;

// Bullets waiting to be destroyed are skipped, so rounds removed at the end of one row do not
// count in the next.
std::vector<game::bullet*> liveBullets(GameRun& run) {
  std::vector<game::bullet*> out;
  for (game::bullet* b : run.scene().findAllComponents<game::bullet>())
    if (!b->gameObject().destroyPending()) out.push_back(b);
  return out;
}

int count(GameRun& run, const char* name) { return static_cast<int>(combat_scene::named(run, name).size()); }

// Gives nullptr when the character has no animated model. Callers then skip their pose checks and
// do not fail.
eng::Animator* animatorOf(Character& c) { return c.anim ? c.anim->getComponent<eng::Animator>() : nullptr; }

// The player facing the way the camera looks (or against it), the aim point
// 10 m ahead of the camera's line.
void face(Character& player, bool withCamera) {
  SceneObject* camera = player.cameraTransform.get();
  // A failed assertion here returns from this helper only; the calling test carries on.
  ASSERT_TRUE(camera && player.gunTarget);
  Vector3 ahead = camera->transform().forward();
  // Flattened so that the player stays upright. The aim point below still follows the camera's
  // full direction, pitch included.
  ahead.y = 0;
  ahead = ahead.normalized();
  if (!withCamera) ahead = ahead * -1;
  player.transform().setRotation(eng::Quaternion::lookRotation(ahead));
  // Follows the camera in both cases, starting 1.2 above the player's feet. When the player faces
  // the camera, the aim point therefore lies behind their back.
  player.gunTarget->transform().setPosition(player.transform().position() + Vector3(0, 1.2f, 0) +
                                            camera->transform().forward() * 10);
}

// Returns nullptr without taking aim when the item could not be put in the hand, so callers assert
// on the result before going on.
SceneObject* aimWith(GameRun& run, Character& player, const std::string& gun) {
  SceneObject* item = held_items::holdFrom(run, player, gun);
  if (!item) return nullptr;
  player.AimWeaponOn();
  return item;
}

// Deletes the item and then ends the aim, and the frame run after that lets both take effect
// before the next gun is drawn.
void dropHeld(GameRun& run, Character& player) {
  player.itemDelete();
  player.AimWeaponOff();
  run.runFrames(1);
}

TEST(Firearms, OneShotByGun) {
  struct Row {
    const char* gun;
    const char* pose;  // the animator flag aiming sets
    int bullets;       // "Bullet" copies the shot sends
    float damage;
    float speed;
    int shells;
    const char* other;  // another projectile, when not bullets
  };
  // Damage is per bullet, so a Shotgun shot carries 4 x 20 = 80 and throws four shells. The
  // Revolver throws none, and the last two guns send their own projectile and no "Bullet".
  const Row rows[] = {
      {"Pistol", "AimP", 1, 20, 25, 1, nullptr},   {"Revolver", "AimP", 1, 45, 30, 0, nullptr},
      {"UZI", "AimP", 1, 16, 30, 1, nullptr},      {"Shotgun", "Aim", 4, 20, 25, 4, nullptr},
      {"Mk98", "Aim", 1, 50, 45, 1, nullptr},      {"Ak-47", "Aim", 1, 50, 40, 1, nullptr},
      {"M4_Rifle", "Aim", 1, 50, 40, 1, nullptr},  {"RocketLauncher", "Aim", 0, 0, 0, 0, "Rocket"},
      {"flamegun", "AimP", 0, 0, 0, 0, "FireBullet"},
  };
  GameRun run;
  combat_scene::Scene s = combat_scene::start(run);
  ASSERT_TRUE(s.player);
  run.runFrames(1);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.gun);
    face(*s.player, true);
    SceneObject* gun = aimWith(run, *s.player, row.gun);
    ASSERT_TRUE(gun);
    game::weapon* record = gun->getComponent<game::weapon>();
    ASSERT_TRUE(record);
    EXPECT_TRUE(Main::isGunUse);
    EXPECT_TRUE(s.player->crosshair->activeSelf() && s.player->crosshair2->activeSelf());
    ASSERT_TRUE(s.player->gunfire);
    // The muzzle must belong to the gun just drawn. The same player goes through every row, so one
    // left over from the previous gun would show here.
    EXPECT_EQ(s.player->gunfire->transform().parent(), &gun->transform());
    if (eng::Animator* a = animatorOf(*s.player)) {
      EXPECT_TRUE(a->getBool(row.pose));
      // The two pose flags exclude each other. This also catches a flag still set from the row
      // before.
      EXPECT_FALSE(a->getBool(std::string(row.pose) == "Aim" ? "AimP" : "Aim"));
    }
    // Ammunition is kept twice: in the gun's own record and in the player's reload and magazine.
    // Aiming copies the record to the player, and a shot must lower both by one.
    const int before = record->bullets;
    ASSERT_GE(before, 1);
    EXPECT_EQ(s.player->reload, before);
    EXPECT_EQ(s.player->magazine, record->magazine);
    // Shells and flashes of earlier rows may still lie in the scene, so these are compared as
    // differences. Bullets are compared as a plain total, because each row destroys its own.
    const int shellsBefore = count(run, "cartridge");
    const int othersBefore = row.other ? count(run, row.other) : 0;
    const int flashesBefore = count(run, "GunFire");
    s.player->fire();

    const std::vector<game::bullet*> shot = liveBullets(run);
    ASSERT_EQ(static_cast<int>(shot.size()), row.bullets);
    // Measured from the muzzle and not from the player's body, since that is where the projectile
    // starts.
    const Vector3 toAim = (s.player->gunTarget->transform().position() - s.player->gunfire->transform().position())
                              .normalized();
    for (game::bullet* b : shot) {
      EXPECT_EQ(b->damage, row.damage);
      EXPECT_EQ(b->speed, row.speed);
      EXPECT_EQ(b->owner, 2);
      // Checked for each bullet, so the Shotgun's four pellets all fly along one line with no
      // spread.
      EXPECT_LT((b->fw - toAim).magnitude(), 1e-4f) << "towards the aim point";
      EXPECT_EQ(b->gameObject().name(), "Bullet");
    }
    EXPECT_EQ(count(run, "cartridge") - shellsBefore, row.shells);
    EXPECT_EQ(count(run, "GunFire") - flashesBefore, 1) << "one flash";
    if (row.other) {
      EXPECT_EQ(count(run, row.other) - othersBefore, 1);
      if (std::string(row.other) == "Rocket") {
        game::Rocket* rocket = combat_scene::named(run, "Rocket").back()->getComponent<game::Rocket>();
        ASSERT_TRUE(rocket);
        EXPECT_EQ(rocket->owner, 2);
        EXPECT_LT((rocket->fw - toAim).magnitude(), 1e-4f);
      }
    }
    EXPECT_EQ(record->bullets, before - 1) << "one round a shot, pellets or not";
    EXPECT_EQ(s.player->reload, before - 1);
    // Destroyed before dropHeld runs its frame, so that no projectile of this row is left flying
    // when the next gun is tested.
    for (game::bullet* b : shot) run.scene().destroy(&b->gameObject());
    for (SceneObject* o : combat_scene::named(run, "Rocket")) run.scene().destroy(o);
    dropHeld(run, *s.player);
  }
}

TEST(Firearms, FacingTheCameraTheShotFollowsTheMuzzle) {
  GameRun run;
  combat_scene::Scene s = combat_scene::start(run);
  ASSERT_TRUE(s.player);
  run.runFrames(1);
  // The player looks at the camera, so the aim point is behind them. The shot must then follow the
  // muzzle's forward direction and ignore that point.
  face(*s.player, false);
  ASSERT_TRUE(aimWith(run, *s.player, "Pistol"));
  s.player->fire();
  const std::vector<game::bullet*> shot = liveBullets(run);
  ASSERT_EQ(shot.size(), 1u);
  EXPECT_LT((shot[0]->fw - s.player->gunfire->transform().forward()).magnitude(), 1e-4f);
}

TEST(Firearms, AnEmptyGunFiresNothing) {
  GameRun run;
  combat_scene::Scene s = combat_scene::start(run);
  ASSERT_TRUE(s.player);
  run.runFrames(1);
  face(*s.player, true);
  SceneObject* gun = aimWith(run, *s.player, "Pistol");
  ASSERT_TRUE(gun);
  game::weapon* record = gun->getComponent<game::weapon>();
  struct Row {
    int reload;
    int recordBullets;
  };
  // Each row empties only one of the two counts: {0, 5} the player's, {5, 0} the gun's own. Either
  // zero must block the shot, and the other count must stay at 5.
  for (const Row& row : {Row{0, 5}, Row{5, 0}}) {
    s.player->reload = row.reload;
    record->bullets = row.recordBullets;
    const int shells = count(run, "cartridge");
    s.player->fire();
    EXPECT_TRUE(liveBullets(run).empty()) << row.reload << "/" << row.recordBullets;
    EXPECT_EQ(count(run, "cartridge"), shells);
    EXPECT_EQ(s.player->reload, row.reload);
    EXPECT_EQ(record->bullets, row.recordBullets);
  }
  // No aim point bound: nothing either.
  s.player->reload = record->bullets = 5;
  // Both counts hold five rounds at this point, so the missing aim point is the only thing left
  // that can stop the shot.
  s.player->gunTarget = {};
  s.player->fire();
  EXPECT_TRUE(liveBullets(run).empty());
  EXPECT_EQ(s.player->reload, 5);
}

TEST(Firearms, TheHelicoptersGun) {
  GameRun run;
  combat_scene::Scene s = combat_scene::start(run);
  ASSERT_TRUE(s.player);
  run.runFrames(1);
  SceneObject* heli = run.scene().createObject("heli");
  SceneObject* muzzle = run.scene().createObject("gunFire_L");
  // AimWeaponOn has to find the muzzle among the children of the ridden object, so it must be
  // parented before the call.
  muzzle->transform().setParent(&heli->transform());
  s.player->isMobile = true;
  s.player->mobileNo = 4;
  s.player->Mobile = heli;
  s.player->AimWeaponOn();
  EXPECT_EQ(s.player->gunfire.get(), muzzle);
  // No gun is held here, so there is no weapon record to copy from. The 300 rounds and 10
  // magazines are set by the helicopter's own case.
  EXPECT_EQ(s.player->reload, 300);
  EXPECT_EQ(s.player->magazine, 10);
  EXPECT_TRUE(s.player->crosshair->activeSelf());
  if (eng::Animator* a = animatorOf(*s.player)) {
    // Aiming from the helicopter shows the crosshair but must not put the rider into either arm
    // pose.
    EXPECT_FALSE(a->getBool("Aim"));
    EXPECT_FALSE(a->getBool("AimP"));
  }
}

TEST(Firearms, TheDroppedGunKeepsItsBullets) {
  GameRun run;
  combat_scene::Scene s = combat_scene::start(run);
  ASSERT_TRUE(s.player);
  run.runFrames(1);
  face(*s.player, true);
  SceneObject* gun = aimWith(run, *s.player, "Ak-47");
  ASSERT_TRUE(gun);
  // Lets the test see, after a second on the ground, whether the dropped gun still exists.
  const eng::ObjectRef gunRef = gun;
  game::weapon* record = gun->getComponent<game::weapon>();
  const int full = record->bullets;
  s.player->fire();
  s.player->fire();
  s.player->gunDrop();
  EXPECT_FALSE(Main::isGunUse);
  EXPECT_FALSE(s.player->holdItem);
  // -1 means no item in hand.
  EXPECT_EQ(s.player->isItemHave, -1);
  EXPECT_NE(gun->transform().parent(), &s.player->playerRightHand->transform()) << "it fell";
  if (eng::Animator* a = animatorOf(*s.player)) {
    EXPECT_FALSE(a->getBool("Aim"));
  }
  run.runSeconds(1);
  ASSERT_TRUE(gunRef);

  // Picked up: the hand takes it half a second after the call.
  s.player->holdItem = gun;
  // The item is assigned by hand, which leaves the delayed itemPickup only the move into the hand
  // to show.
  s.player->isItemHave = held_items::kItemNo;
  s.player->invoke("itemPickup", 0.5f);
  // Stops 0.05 s short of the delay; the next run ends 0.05 s past it. The gun must change parent
  // between the two.
  run.runSeconds(0.45);
  EXPECT_NE(gun->transform().parent(), &s.player->playerRightHand->transform());
  run.runSeconds(0.1);
  EXPECT_EQ(gun->transform().parent(), &s.player->playerRightHand->transform());
  s.player->AimWeaponOn();
  // Aiming again reads the count back from the gun's record: a gun that started with 30 would come
  // back with 28, not refilled.
  EXPECT_EQ(s.player->reload, full - 2);
  EXPECT_EQ(record->bullets, full - 2);

  // Not a gun, or nothing held: gunDrop does nothing.
  s.player->itemDelete();
  // Nothing is held at this point, so the call must simply return. The Bat below covers the other
  // case: held, but not a gun, so it stays in the hand.
  s.player->gunDrop();
  ASSERT_TRUE(held_items::holdFrom(run, *s.player, "Bat"));
  s.player->gunDrop();
  EXPECT_TRUE(s.player->holdItem);
}

}  // namespace
