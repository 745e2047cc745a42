// Bullets in flight: the far and the near rule by where the player stood, a
// rider passed, mines and time bombs, windows, the goat; the armed
// characters' bullets that pass humans and hurt a zombie once; the police
// bullet stopped by a shield or a helmet; the wire that reels in a chair.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/math/quaternion.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "game/character/character.h"
#include "game/combat/bullet.h"
#include "game/combat/npc_bullet.h"
#include "game/combat/police_bullet.h"
#include "game/combat/wire.h"
#include "game/combat_scene.h"
#include "game/game_fixture.h"
#include "game/manager/main.h"
#include "game/manager/scene_util.h"
#include "game/walkers.h"
#include "game/world/goat.h"

namespace {

using eng::SceneObject;
using eng::Vector3;
using game::Character;
using game::Main;
using game_test::GameRun;

// Every victim starts on the same 1000 hp, far above a single hit, so a test can read the damage
// from what is left.
constexpr float kHp = 1000;
const Vector3 kChest{0, 1.2f, 0};

// A copy of `what` flying along +x from `from`, owned by `owner`.
template <class Shot>
Shot* launch(const char* what, const Vector3& from, int owner) {
  SceneObject* o = game::instantiateNamed(what, from, eng::Quaternion::lookRotation(Vector3(1, 0, 0)));
  // Null when nothing was instantiated or the object has no Shot, so callers assert the result
  // before using it.
  Shot* shot = o ? o->getComponent<Shot>() : nullptr;
  if (!shot) return nullptr;
  shot->fw = Vector3(1, 0, 0);
  shot->owner = owner;
  return shot;
}

// Damage and speed are set here so that the player's shots don't depend on what the spawned object
// carries. The owner 2 stands for the player; the other tests pass a different owner.
game::bullet* playersBullet(const Vector3& from, float damage = 20) {
  game::bullet* b = launch<game::bullet>("Bullet", from, 2);
  if (b) {
    b->damage = damage;
    b->speed = 25;
  }
  return b;
}

// A still box of a name, with a trigger-free collider.
SceneObject* box(GameRun& run, const char* name, const Vector3& at, const Vector3& size = {0.3f, 2, 2}) {
  SceneObject* o = run.scene().createObject(name);
  o->transform().setPosition(at);
  o->addComponent<eng::BoxCollider>()->setSize(size);
  return o;
}

// The ref is taken before the first frame because the shot may be destroyed during the run. After
// this call the shot pointer must not be read, whatever the result.
bool gone(GameRun& run, const eng::Component* shot) {
  const eng::ObjectRef ref = shot ? &shot->gameObject() : nullptr;
  return run.runUntil([&] { return !ref; }, 2);
}

// Both rows fire the same bullet from 1.5 m before the victim, so it starts 28.5 and 28.4 m from
// the player along x. Only the victim's distance lies on the two sides of the limit: 30 takes the
// far rule, 29.9 the near one.
TEST(Bullets, TheFarRuleFromThirtyMetresOfThePlayer) {
  GameRun run;
  combat_scene::Scene s = combat_scene::start(run);
  ASSERT_TRUE(s.player);
  struct Row {
    float metres;
    bool markedAsAttack;  // the near rule marks the player's attack, the far one does not
  };
  // Each row adds a new person, so the number goes up to keep them distinct.
  int no = 10;
  for (const Row& row : {Row{30, false}, Row{29.9f, true}}) {
    SCOPED_TRACE(row.metres);
    Character* victim = combat_scene::person(run, no++, 0, 0, 0, kHp);
    ASSERT_TRUE(victim);
    const Vector3 at = s.player->transform().position() + Vector3(row.metres, 0, 0);
    victim->transform().setPosition(at);
    // Cleared in each row, so a mark seen after the hit comes from this bullet.
    s.player->nowMurder = false;
    s.player->timer4 = 100;  // the driver clears the mark once it runs out
    run.runFrames(2);
    game::bullet* b = playersBullet(at + kChest - Vector3(1.5f, 0, 0));
    ASSERT_TRUE(b);
    ASSERT_TRUE(run.runUntil([&] { return victim->hp < kHp; }, 1));
    EXPECT_EQ(s.player->nowMurder, row.markedAsAttack);
    // Read straight after the hit and before more frames run, while the bullet can still be looked
    // at.
    EXPECT_FALSE(b->firstFlag);
    run.runSeconds(0.3);
    // Out of the way for the next row: the two victims would otherwise stand 0.1 m apart, and the
    // second bullet could meet the first victim.
    victim->transform().setPosition(at + Vector3(0, 0, 30));
  }
}

TEST(Bullets, ARiderIsPassed) {
  GameRun run;
  combat_scene::start(run);
  Character* rider = combat_scene::person(run, 10, 5, 0, 0, kHp);
  ASSERT_TRUE(rider);
  // Set by hand, with no vehicle in the scene; the flag is what makes this person a rider for the
  // bullet.
  rider->isMobile = true;
  run.runFrames(2);
  game::bullet* b = playersBullet(rider->transform().position() + kChest - Vector3(1.5f, 0, 0));
  ASSERT_TRUE(b);
  const eng::ObjectRef ref = &b->gameObject();
  // The bullet starts 1.5 m before the rider and must end more than 1 m beyond, so it has to cover
  // over 2.5 m in this time.
  run.runSeconds(0.3);
  EXPECT_TRUE(ref) << "it flies on";
  EXPECT_GT(b->transform().position().x, rider->transform().position().x + 1);
  EXPECT_EQ(rider->hp, kHp);
}

TEST(Bullets, MinesTimeBombsWindowsAndTheGoat) {
  GameRun run;
  combat_scene::Scene s = combat_scene::start(run);
  ASSERT_TRUE(s.main);
  // All the targets but the goat are placed around this point, so each has to be finished with
  // before the next shot.
  const Vector3 spot = walkers::kField + Vector3(0, 0, 12);

  // An unarmed mine stays; the bullet is gone.
  SceneObject* mine = game::instantiateNamed("Mine", spot + Vector3(0, 0.15f, 0), eng::Quaternion::identity());
  ASSERT_TRUE(mine);
  // Kinematic, so neither gravity nor the hit moves the mine off the bullet's line.
  mine->getComponent<eng::Rigidbody>()->setKinematic(true);
  const eng::ObjectRef mineRef = mine;
  run.runFrames(2);
  game::bullet* b = playersBullet(mine->transform().position() - Vector3(1, 0, 0));
  ASSERT_TRUE(gone(run, b));
  // Time for a blast to show up, were there one, before the count is checked.
  run.runSeconds(0.5);
  EXPECT_TRUE(mineRef);
  EXPECT_EQ(combat_scene::explosions(run), 0);
  // The time bomb goes to this very spot, so the mine has to leave first.
  run.scene().destroy(mine);

  // A time bomb goes off, armed or not.
  SceneObject* bomb = game::instantiateNamed("TimeBomb", spot + Vector3(0, 0.15f, 0), eng::Quaternion::identity());
  ASSERT_TRUE(bomb);
  bomb->getComponent<eng::Rigidbody>()->setKinematic(true);
  run.runFrames(2);
  ASSERT_TRUE(gone(run, playersBullet(bomb->transform().position() - Vector3(1, 0, 0))));
  EXPECT_EQ(combat_scene::explosions(run), 1);
  // The window will stand 4 m from the bomb, so it is put up only after the blast has had time to
  // pass.
  run.runSeconds(7);

  // A small window: 6 shards, and it goes dark.
  SceneObject* window = box(run, "win", spot + Vector3(0, 1.5f, 4));
  run.runFrames(2);
  // Counted beforehand, so the 6 is the number of shards this window adds.
  const int shards = static_cast<int>(combat_scene::named(run, "GlassBreak").size());
  ASSERT_TRUE(gone(run, playersBullet(window->transform().position() - Vector3(1, 0, 0))));
  // The window is switched off, not destroyed, which is why its pointer can still be read here.
  EXPECT_FALSE(window->activeSelf());
  EXPECT_EQ(static_cast<int>(combat_scene::named(run, "GlassBreak").size()) - shards, 6);

  // The goat loses 5.
  SceneObject* goatObject = run.find("/goat");
  ASSERT_TRUE(goatObject);
  game::Goat* goat = goatObject->getComponent<game::Goat>();
  ASSERT_TRUE(goat);
  const float hp = goat->hp;
  eng::Collider* body = nullptr;
  // Takes the first enabled collider, since a disabled one would not stop the bullet.
  for (eng::Collider* c : goatObject->getComponentsInChildren<eng::Collider>())
    if (c->enabled()) body = body ? body : c;
  ASSERT_TRUE(body);
  game::bullet* atGoat = playersBullet(body->bounds().center - Vector3(1, 0, 0));
  ASSERT_TRUE(gone(run, atGoat));
  // The goat loses 5 although the bullet carries a damage of 20.
  EXPECT_EQ(goat->hp, hp - 5);
}

// Shooter, human and zombie stand in one line at 0, 3 and 6 m, and the bullet starts inside the
// shooter. It therefore has to pass two living bodies before it reaches the zombie.
TEST(Bullets, AnArmedCharactersBulletHurtsOnlyAZombieOnce) {
  GameRun run;
  combat_scene::start(run);
  Character* shooter = combat_scene::person(run, 10, 0, static_cast<int>(game::CharacterType::guard), 1, kHp);
  Character* human = combat_scene::person(run, 11, 3, 0, 0, kHp);
  Character* zombie = combat_scene::zombie(run, 12, 6, kHp);
  ASSERT_TRUE(shooter && human && zombie);
  run.runFrames(2);
  game::NPCbullet* b = launch<game::NPCbullet>("NPCBullet", shooter->transform().position() + kChest, shooter->no);
  ASSERT_TRUE(b);
  const eng::ObjectRef ref = &b->gameObject();
  ASSERT_TRUE(run.runUntil([&] { return zombie->hp < kHp; }, 2));
  const float hurt = kHp - zombie->hp;
  const float hit = 30 * 1.3f;  // the armed characters' hit factor
  // Which body part is hit is left open: the factors 1, 1.5 and 2 give a loss of 39, 58.5 or 78.
  EXPECT_TRUE(hurt == hit || hurt == hit * 1.5f || hurt == hit * 2) << hurt << ": 30 by the body part";
  EXPECT_EQ(shooter->hp, kHp);
  EXPECT_EQ(human->hp, kHp);
  // The bullet outlives the hit on the zombie, so the hp is compared again once it has ended, to
  // show that the later contact took nothing more.
  ASSERT_TRUE(run.runUntil([&] { return !ref; }, 1)) << "it ends at the next contact";
  EXPECT_EQ(zombie->hp, kHp - hurt) << "once";
}

TEST(Bullets, APoliceBulletEndsAtAShieldOrAHelmet) {
  GameRun run;
  combat_scene::start(run);
  int no = 10;
  for (const char* guard : {"shield", "Soldier_helmet"}) {
    SCOPED_TRACE(guard);
    Character* victim = combat_scene::person(run, no, 4 + static_cast<float>(no - 10) * 0, 0, 0, kHp);
    ASSERT_TRUE(victim);
    // Each case has its own lane, z 0 and then z 6, so the first cover and victim are clear of the
    // second bullet.
    victim->transform().setPosition(walkers::kField + Vector3(4, 0, static_cast<float>(no - 10) * 6));
    // Along x the bullet starts 1.8 m before the victim and the cover stands at 0.8 m, directly
    // between them. The two covers differ in nothing but their name, so it is the name that stops
    // the bullet.
    SceneObject* cover = box(run, guard, victim->transform().position() + kChest - Vector3(0.8f, 0, 0));
    run.runFrames(2);
    // A puff from the first case may still be there, so the test counts the increase.
    const int puffs = combat_scene::explosions(run);
    game::PoliceBullet* b =
        launch<game::PoliceBullet>("PoliceBullet", cover->transform().position() - Vector3(1, 0, 0), 45);
    ASSERT_TRUE(gone(run, b));
    EXPECT_EQ(victim->hp, kHp);
    EXPECT_EQ(combat_scene::explosions(run), puffs + 1);
    ++no;
  }
}

TEST(Bullets, TheWireReelsAChairToThePlayersHips) {
  GameRun run;
  combat_scene::Scene s = combat_scene::start(run);
  ASSERT_TRUE(s.player && s.player->playerHipmaster);
  s.player->gameObject().setName("p_Sakura");  // a body the chair stays on
  SceneObject* chair = game::instantiateNamed("chair", s.player->transform().position() + Vector3(6, 0.5f, 0),
                                              eng::Quaternion::identity());
  ASSERT_TRUE(chair);
  // Kinematic, so the chair stays at the height measured below until the wire takes it.
  chair->getComponent<eng::Rigidbody>()->setKinematic(true);
  SceneObject* hook = run.scene().createObject("Wire");
  const float seatHeight = chair->getComponent<eng::Collider>()->bounds().center.y;
  // The player's own height cancels out, leaving the hook at the centre of the chair's collider.
  // With the player at y 2 and the seat at 2.4, it is 2 + 0.4. A level flight along +x then meets
  // the chair.
  hook->transform().setPosition(s.player->transform().position() + Vector3(1, 0, 0) +
                                Vector3(0, seatHeight - s.player->transform().position().y, 0));
  hook->addComponent<eng::Rigidbody>()->setKinematic(true);
  auto* reach = hook->addComponent<eng::SphereCollider>();
  reach->setRadius(0.3f);
  // A trigger reports the touch without pushing the chair away.
  reach->setTrigger(true);
  game::Wire* wire = hook->addComponent<game::Wire>();
  wire->fw = Vector3(1, 0, 0);
  // The turn back marks the catch; by then the chair is the target and hangs under the hook, so it
  // moves along with it.
  ASSERT_TRUE(run.runUntil([&] { return wire->rev; }, 2));
  EXPECT_EQ(wire->target.get(), chair);
  EXPECT_EQ(chair->transform().parent(), &hook->transform());
  run.runSeconds(3);
  const Vector3 hips = s.player->playerHipmaster->transform().position();
  // The distance is the hook's, not the chair's. Reeling ends on the step that brings it within 1
  // m, so it may rest slightly nearer, but not under 0.9 m.
  EXPECT_LE((hook->transform().position() - hips).magnitude(), 1.0f + 1e-3f);
  EXPECT_GT((hook->transform().position() - hips).magnitude(), 0.9f) << "it stops at 1 m";
  EXPECT_EQ(chair->transform().parent(), &hook->transform()) << "still on the wire";
}

}  // namespace
