// Mines, time bombs and rockets: what sets them off, who the blast reaches
// and how hard, the player caught in it, the dead thrown up, and the rocket
// that passes bombs and reaches cars.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "game/canvas_session.h"
#include "game/character/character.h"
#include "game/combat/blast.h"
#include "game/combat/mime.h"
#include "game/combat/rocket.h"
#include "game/combat/time_bomb.h"
#include "game/combat_scene.h"
#include "game/game_fixture.h"
#include "game/held_items.h"
#include "game/manager/main.h"
#include "game/manager/scene_util.h"
#include "game/walkers.h"
#include "game/world/car.h"
#include "game/world/car_ai.h"

namespace {

using eng::SceneObject;
using eng::Vector3;
using game::Character;
using game::Main;
using game_test::GameRun;

// These tests put characters and explosives at measured distances on an open field, set the
// explosives off by a step, by arming, by a direct Explore call or by a rocket, and then read the
// results. Hits show as exact hp losses, blasts as a count that keeps running for the whole
// GameRun, and removal as an ObjectRef that has turned false. The high hp lets a character take a
// 150 point hit and stay alive, so an hp loss can be told apart from a death. Each test has its
// own GameRun, because the blast count and the game over flag carry on within one.
constexpr float kHp = 1000;

// The object starts 0.15 m above the point and one frame runs before it is returned, so it may
// have moved by then. Callers that need an exact distance set its position again.
SceneObject* lying(GameRun& run, const char* what, const Vector3& at) {
  SceneObject* o = game::instantiateNamed(what, at + Vector3(0, 0.15f, 0), eng::Quaternion::identity());
  run.runFrames(1);
  return o;
}

// The character is placed at the point, not walked there, so it touches nothing on the way. The
// four frames give the contact time to be noticed before the caller checks it.
void stepTo(GameRun& run, Character& c, const Vector3& at) {
  c.transform().setPosition(at);
  run.runFrames(4);
}

TEST(Explosives, AStudentTreadsOnTheMineThePlayerDropped) {
  GameRun run;
  combat_scene::Scene s = combat_scene::start(run);
  Character* student = combat_scene::person(run, 10, 6, 0, 0, kHp);
  ASSERT_TRUE(s.main && s.player && student);
  // With 1000 hp the player outlives the 150 point blast, so the game over expected below cannot
  // come from its death.
  s.player->hp = s.player->hpMax = kHp;
  SceneObject* mine = held_items::holdFrom(run, *s.player, "Mine");
  ASSERT_TRUE(mine);
  // The reference turns false once the mine is destroyed. The plain pointer does not, so it may be
  // followed only while the mine still exists.
  const eng::ObjectRef mineRef = mine;
  run.runFrames(1);  // carried a moment: its first step leaves it unarmed
  s.player->ItemDrop();
  run.runSeconds(1);
  const Vector3 onIt = mine->transform().position();
  const Vector3 playerHome = s.player->transform().position();

  // The player walks over it, in its safety time and after: nothing.
  stepTo(run, *s.player, onIt);
  stepTo(run, *s.player, playerHome);
  // The first pass began 1 s after the drop. With its 8 frames and this wait, the second begins
  // about 2.3 s after it.
  run.runSeconds(1.2);
  stepTo(run, *s.player, onIt);
  // 1.5 m is inside the mine's reach of about 2 m, so the student's step will hit the player too.
  stepTo(run, *s.player, onIt + Vector3(1.5f, 0, 0));
  EXPECT_TRUE(mineRef);
  EXPECT_EQ(combat_scene::explosions(run), 0);
  EXPECT_FALSE(Main::isGameOver);

  // A student steps on it with the player 1.5 m away.
  s.player->nowMurder = true;
  stepTo(run, *student, mine->transform().position());
  EXPECT_EQ(combat_scene::explosions(run), 1);
  EXPECT_EQ(student->hp, kHp - 150) << "no part factor";
  EXPECT_EQ(s.player->hp, kHp - 150);
  EXPECT_TRUE(Main::isGameOver) << "caught in it, even alive";
  // The flag was set just before the step, so finding it false shows that the blast cleared it.
  EXPECT_FALSE(s.player->nowMurder);
  EXPECT_TRUE(game_test::isPlaying(dynamic_cast<eng::AudioSource*>(s.main->audioSource.get()), s.main->se20));
  // Stepped on again before it is gone: it has gone off already.
  const Vector3 onTheMine = mine->transform().position();
  // Both moves take 8 frames, so they end at most 0.2 s after the blast, while the mine is still
  // there to be stepped on.
  stepTo(run, *student, onTheMine + Vector3(2, 0, 0));
  stepTo(run, *student, onTheMine);
  EXPECT_EQ(combat_scene::explosions(run), 1);
  run.runSeconds(0.4);
  EXPECT_FALSE(mineRef) << "gone 0.3 s after";
}

TEST(Explosives, TheBlastsReachAndPush) {
  struct Push {
    int atCentre;
    float distance;
    int push;
  };
  // The values fit a loss of 5 per metre with the fraction dropped at the end: 80 - 5 x 5.9 = 50.5
  // gives 50, and 70 - 5 x 2.9 = 55.5 gives 55.
  for (const Push& p : {Push{80, 0, 80}, Push{80, 2, 70}, Push{80, 5.9f, 50}, Push{70, 0, 70}, Push{70, 2.9f, 55}})
    EXPECT_EQ(game::blastPush(p.atCentre, p.distance), p.push) << p.atCentre << " at " << p.distance;

  GameRun run;
  combat_scene::Scene s = combat_scene::start(run);
  ASSERT_TRUE(s.main);
  struct Row {
    const char* explosive;
    float distance;
    bool reached;
  };
  // The mine rows lie 0.1 m either side of the limit, 2 m for the small one and 6 m for the big
  // one. The time bombs are tried just inside the same limits.
  const std::vector<Row> rows = {
      {"Mine", 1.9f, true},     {"Mine", 2.1f, false},     {"BigMine", 5.9f, true},
      {"BigMine", 6.1f, false}, {"TimeBomb", 1.9f, true},  {"BigTimeBomb", 5.9f, true},
  };
  const Vector3 centre = walkers::kField + Vector3(0, 0, 12);
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.explosive) + " at " + std::to_string(row.distance));
    Character* c = combat_scene::person(run, 10, 0, 0, 0, kHp);
    ASSERT_TRUE(c);
    c->transform().setPosition(centre + Vector3(row.distance, 0, 0));
    SceneObject* o = lying(run, row.explosive, centre);
    ASSERT_TRUE(o);
    // This undoes the raised start and any movement in the first frame. With a margin of only 0.1
    // m, a small shift could change the result.
    o->transform().setPosition(centre);
    if (auto* mine = o->getComponent<game::Mime>()) {
      // A mine is given its trigger and a finished safety time before Explore, while a time bomb
      // needs no preparation.
      mine->trigger = true;
      mine->safetyTimer = 0;
      mine->Explore();
    } else {
      o->getComponent<game::TimeBomb>()->Explore();  // struck: armed or not
    }
    // No frame runs between Explore and this check, so the damage has to be dealt within the call
    // itself.
    EXPECT_EQ(c->hp, row.reached ? kHp - 150 : kHp);
    run.runSeconds(0.4);
  }
}

TEST(Explosives, TheDeadAreThrownUp) {
  GameRun run;
  combat_scene::start(run);
  Character* body = combat_scene::person(run, 10, 0);
  ASSERT_TRUE(body);
  body->kill({0, 0, 1}, 0, 0);
  run.runSeconds(2);
  ASSERT_TRUE(body->isDead && body->playerHipmaster);
  auto* hips = body->playerHipmaster->getComponent<eng::Rigidbody>();
  // A kinematic body would not answer to an impulse, so the body must already be limp when the
  // bomb goes off.
  ASSERT_TRUE(hips && !hips->isKinematic());
  // At 1 m the push is 80 - 5 = 75, the impulse named below.
  SceneObject* bomb = lying(run, "TimeBomb", body->transform().position() + Vector3(1, 0, 0));
  ASSERT_TRUE(bomb);
  const float hpBefore = body->hp;
  bomb->getComponent<game::TimeBomb>()->Explore();
  EXPECT_GT(hips->velocity().y, 1) << "an upward impulse of about 75";
  EXPECT_EQ(body->hp, hpBefore);
}

TEST(Explosives, TimeBombsGoOffOnlyWhenArmedOrStruck) {
  GameRun run;
  combat_scene::start(run);
  const Vector3 at = walkers::kField + Vector3(0, 0, 12);
  SceneObject* armed = lying(run, "TimeBomb", at);
  // 10 m is well outside the 2 m reach, so the first bomb's blast cannot strike this one.
  SceneObject* unarmed = lying(run, "TimeBomb", at + Vector3(10, 0, 0));
  ASSERT_TRUE(armed && unarmed);
  const eng::ObjectRef armedRef = armed, unarmedRef = unarmed;
  armed->getComponent<game::TimeBomb>()->trigger = true;
  // The two waits enclose the 6 s fuse: nothing at 5.9 s, one blast by 6.1 s.
  run.runSeconds(5.9);
  EXPECT_EQ(combat_scene::explosions(run), 0);
  run.runSeconds(0.2);
  EXPECT_EQ(combat_scene::explosions(run), 1) << "6 s after arming";
  run.runSeconds(2);
  EXPECT_FALSE(armedRef);
  ASSERT_TRUE(unarmedRef) << "never armed, never off";

  // Struck twice before it is gone: one blast.
  auto* bomb = unarmed->getComponent<game::TimeBomb>();
  bomb->Explore();
  bomb->Explore();
  EXPECT_EQ(combat_scene::explosions(run), 2);
}

TEST(Explosives, ARocketPassesBombsAndReachesCars) {
  GameRun run;
  combat_scene::Scene s = combat_scene::start(run);
  ASSERT_TRUE(s.main);
  auto* traffic = run.find("/CarAI") ? run.find("/CarAI")->getComponent<game::CarAI>() : nullptr;
  ASSERT_TRUE(traffic);
  const Vector3 start = walkers::kField + Vector3(-6, 1, 10);
  Character* target = combat_scene::person(run, 10, 0, 0, 0, kHp);
  ASSERT_TRUE(target);
  // The target stands 8 m along the rocket's path and 1 m lower, because the rocket starts 1 m up.
  // That leaves 5 m between it and the bomb at 3 m.
  target->transform().setPosition(start + Vector3(8, -1, 0));
  SceneObject* nearCar = game::instantiateNamed("Car", start + Vector3(8, -1, 4), eng::Quaternion::identity());
  SceneObject* farCar = game::instantiateNamed("Car", start + Vector3(8, -1, -12), eng::Quaternion::identity());
  ASSERT_TRUE(nearCar && farCar);
  traffic->cars = {nearCar, farCar};
  SceneObject* bomb = lying(run, "TimeBomb", start + Vector3(3, -1, 0));
  ASSERT_TRUE(bomb);
  bomb->transform().setPosition(start + Vector3(3, 0, 0));  // on a shelf in the rocket's path
  // A kinematic body does not fall, so the bomb stays at the rocket's height.
  bomb->getComponent<eng::Rigidbody>()->setKinematic(true);
  const eng::ObjectRef bombRef = bomb;
  run.runFrames(2);

  // A yaw of 90 degrees turns the model from +z to +x, to agree with the flight direction set in
  // fw.
  SceneObject* rocketObject = game::instantiateNamed("Rocket", start, eng::Quaternion::euler(0, 90, 0));
  ASSERT_TRUE(rocketObject);
  auto* rocket = rocketObject->getComponent<game::Rocket>();
  rocket->fw = Vector3(1, 0, 0);
  rocket->owner = 2;
  const eng::ObjectRef rocketRef = rocketObject;
  // The wait ends at the first blast, the bomb's, so the rocket and the target can be checked
  // before the second one.
  ASSERT_TRUE(run.runUntil([&] { return combat_scene::explosions(run) > 0; }, 1));
  EXPECT_TRUE(rocketRef) << "it flies on past the bomb";
  EXPECT_EQ(target->hp, kHp) << "the bomb's 2 m do not reach 5 m away";
  ASSERT_TRUE(run.runUntil([&] { return !rocketRef; }, 1));
  EXPECT_EQ(combat_scene::explosions(run), 2);
  EXPECT_EQ(target->hp, kHp - 110);
  // The car's hp goes below zero, to -10, and is not held at 0. The other car, 12 m to the side,
  // keeps its 20.
  EXPECT_EQ(nearCar->getComponent<game::Car>()->hp, 20 - 30);
  EXPECT_EQ(farCar->getComponent<game::Car>()->hp, 20);
  run.runSeconds(0.4);
  EXPECT_FALSE(bombRef);
}

}  // namespace
