// The flamegun's flame shot and the wand's spell ball on the real school:
// flight, rest, burning, thawing, and what each kind of spell does to whom.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/anim/animator.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collider.h"
#include "engine/render/material.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "game/character/character.h"
#include "game/character/walk_support.h"
#include "game/combat/fire_bullet.h"
#include "game/combat/magic.h"
#include "game/combat_scene.h"
#include "game/game_fixture.h"
#include "game/manager/main.h"
#include "game/manager/scene_util.h"
#include "game/walkers.h"

namespace {

using eng::SceneObject;
using eng::Vector3;
using game::Character;
using game::FireBullet;
using game::Main;
using game_test::GameRun;

// High enough that no plain hit here kills: the hardest, 135 times 1.3, takes only 175.5.
constexpr float kHp = 1000;
// getDamage2 itself strengthens every hit by this much.
constexpr float kHitFactor = 1.3f;
// Magic points come back a little each frame.
constexpr float kRegen = 0.1f;

// Direction and shooter are set by hand, as no gun fires this flame. Owner 2 is the player's
// number: the spell tests below see s.player pay for balls with the same owner. The result is null
// when the object or its component is missing, so callers assert it.
FireBullet* flame(const Vector3& at, const Vector3& fw) {
  SceneObject* o = game::instantiateNamed("FireBullet", at, eng::Quaternion::identity());
  auto* f = o ? o->getComponent<FireBullet>() : nullptr;
  if (f) {
    f->fw = fw;
    f->owner = 2;
  }
  return f;
}

// A flame already at rest at `at`.
FireBullet* restingFlame(GameRun& run, const Vector3& at) {
  FireBullet* f = flame(at, {1, 0, 0});
  // Flight ends once timer has run down, so the flame lies where it was created and the direction
  // passed above does not matter.
  if (f) f->timer = 0;
  run.runFrames(1);
  return f;
}

Vector3 chest(const Character& c) { return c.transform().position() + Vector3(0, 1.1f, 0); }
// Out of everybody's reach, for a spell handed its contact by hand.
Vector3 aloft(const Character& c) { return c.transform().position() + Vector3(0, 6, 0); }

// The collider on a body's bone, by the bone's name.
eng::Collider* boneCollider(Character& c, const std::string& bone) {
  SceneObject* o = c.gameObject().findDeepExact(bone);
  return o ? o->getComponent<eng::Collider>() : nullptr;
}

TEST(FlameShot, FliesFifteenMetresThroughThePlayerAndStopsAtAWall) {
  GameRun run;
  combat_scene::Scene s = combat_scene::start(run);
  ASSERT_TRUE(s.player);
  s.player->hp = s.player->hpMax = kHp;
  // One metre behind the chest on the line of flight, so the shot has to pass through its own
  // shooter to cover its 15 m.
  const Vector3 from = chest(*s.player) - Vector3(0, 0, 1);
  FireBullet* shot = flame(from, {0, 0, 1});
  ASSERT_TRUE(shot);
  const eng::ObjectRef shotRef = &shot->gameObject();
  run.runSeconds(1.2);
  // The reference turns false once the object is destroyed, so it is checked before the raw
  // pointer is used again.
  ASSERT_TRUE(shotRef);
  EXPECT_NEAR((shot->transform().position() - from).magnitude(), 15, 0.3f);
  EXPECT_FALSE(s.player->isDead) << "the flame flies through its shooter";

  // A wall 4 m ahead of a second shot.
  SceneObject* wall = run.scene().createObject("wall");
  // This lane lies 3 m to the side of the first, which keeps the player out of the second shot's
  // way.
  wall->transform().setPosition(from + Vector3(3, 0, 4));
  wall->addComponent<eng::BoxCollider>()->setSize(Vector3(2, 3, 0.3f));
  run.runFrames(2);
  FireBullet* stopped = flame(from + Vector3(3, 0, 0), {0, 0, 1});
  run.runSeconds(1.2);
  EXPECT_LE(stopped->timer, 0);
  // Together with the next check this puts the flame between 3 and 4 m from its start, well short
  // of the 15 m it covers unhindered.
  EXPECT_LT(stopped->transform().position().z, wall->transform().position().z) << "it lies at the wall";
  EXPECT_GT(stopped->transform().position().z, from.z + 3) << "it flew until the wall";
}

TEST(FlameShot, AtRestItBurnsWhoeverWalksInThePlayerIncluded) {
  GameRun run;
  combat_scene::Scene s = combat_scene::start(run);
  Character* student = combat_scene::person(run, 10, 6, 0, 0, kHp);
  ASSERT_TRUE(s.player && student);
  const Vector3 spot = walkers::kField + Vector3(6, 1, 6);
  // The flame is at rest before the student is moved in, so the burning comes from lying fire and
  // not from a shot in flight.
  FireBullet* f = restingFlame(run, spot);
  ASSERT_TRUE(f);
  // Only the change counts: blood already in the scene must not fail the test.
  const int bloodBefore = static_cast<int>(combat_scene::named(run, "Blood").size());
  student->transform().setPosition(spot - Vector3(0, 1, 0));
  run.runFrames(4);
  EXPECT_TRUE(student->isDead);
  EXPECT_TRUE(student->freeze);
  EXPECT_EQ(static_cast<int>(combat_scene::named(run, "Blood").size()), bloodBefore) << "it burns without blood";
  run.runSeconds(11);
  const auto* skin = student->skinRender ? student->skinRender->getComponent<eng::SkinnedMeshRenderer>() : nullptr;
  ASSERT_TRUE(skin && !skin->materials.empty());
  EXPECT_EQ(skin->materials[0], eng::findMaterial(s.main->black)) << "charred after the jolts";

  // The same flame, now over 11 s old but within its 30 s, must still burn. The player's death
  // also ends the game.
  s.player->transform().setPosition(spot - Vector3(0, 1, 0));
  run.runFrames(4);
  EXPECT_TRUE(s.player->isDead);
  EXPECT_TRUE(Main::isGameOver);
}

TEST(FlameShot, ThawsTheIcedLeavesRidersAloneAndGoesOutAtThirtySeconds) {
  GameRun run;
  combat_scene::start(run);
  Character* iced = combat_scene::person(run, 10, 6, 0, 0, kHp);
  Character* rider = combat_scene::person(run, 11, 10, 0, 0, kHp);
  ASSERT_TRUE(iced && rider);
  // Being iced is set up in three parts, the flag, the freeze and a stopped animator, and the
  // flame is expected to undo all three.
  iced->isIced = true;
  iced->freeze = true;
  ASSERT_TRUE(game::animatorOf(*iced));
  game::animatorOf(*iced)->speed = 0;
  rider->isMobile = true;

  FireBullet* f = flame(chest(*iced) - Vector3(0, 0, 2), {0, 0, 1});
  FireBullet* g = flame(chest(*rider) - Vector3(0, 0, 2), {0, 0, 1});
  ASSERT_TRUE(f && g);
  // timer2 is the whole life and timer only the flight: a flame at rest has used up timer but
  // burns on until timer2 runs out.
  EXPECT_EQ(f->timer2, FireBullet::kLifeSeconds);
  run.runSeconds(0.5);
  EXPECT_FALSE(iced->isIced);
  EXPECT_FALSE(iced->freeze);
  EXPECT_FALSE(iced->isDead) << "thawed, not burnt";
  ASSERT_TRUE(game::animatorOf(*iced));
  EXPECT_EQ(game::animatorOf(*iced)->speed, 1);
  EXPECT_FALSE(rider->isDead) << "a rider is left alone";
  run.runSeconds(1);
  EXPECT_EQ(combat_scene::balloon(*iced), "Thank you!");

  const eng::ObjectRef flameRef = &f->gameObject();
  f->timer2 = 0.5f;  // the rest of its 30 s
  // With 0.5 s left the flame must still exist after 0.4 s and be gone after 0.6 s, which pins the
  // end of its life without a wait of 30 s.
  run.runSeconds(0.4);
  EXPECT_TRUE(flameRef);
  run.runSeconds(0.2);
  EXPECT_FALSE(flameRef);
}

// ---- spells ----

struct SpellCase {
  const char* label;
  int type;
  // Scales the damage: level 1.5 turns 90 into 135 and 40 into 60.
  float casterLevel;
  // Stays at 1 in these cases; the lift test is where the victim's level makes a difference.
  float victimLevel;
  float damage;  // before getDamage2's own factor; 0: none
  bool spent;    // the ball can act no more
};

TEST(Spells, EachKindDoesItsOwnThingOnce) {
  const SpellCase cases[] = {
      {"strong", 1, 1, 1, 90, true},      {"strong with the cap", 1, 1.5f, 1, 135, true},
      {"piercing", 2, 1, 1, 40, false},   {"piercing with the cap", 2, 1.5f, 1, 60, false},
      {"no such kind", 7, 1, 1, 0, false},
  };
  for (const SpellCase& c : cases) {
    SCOPED_TRACE(c.label);
    GameRun run;
    combat_scene::Scene s = combat_scene::start(run);
    Character* victim = combat_scene::person(run, 10, 4, 0, 0, kHp);
    ASSERT_TRUE(s.player && victim);
    s.player->mp = 50;
    s.player->magicLevel = c.casterLevel;
    victim->magicLevel = c.victimLevel;
    // At 6 m up the ball is out of reach, so the calls to onTriggerEnter below are its only
    // contacts with the victim.
    SceneObject* ball = game::instantiateNamed("Effect23", aloft(*victim), eng::Quaternion::identity());
    auto* spell = ball->getComponent<game::magic>();
    spell->owner = 2;
    spell->timer = 30;
    spell->type = c.type;
    run.runFrames(1);
    eng::Collider* arm = boneCollider(*victim, "LeftArm");
    ASSERT_TRUE(arm);
    spell->onTriggerEnter(*arm);
    // For the strong spell at level 1.5: 135 times 1.3 is 175.5, so health drops from 1000 to
    // 824.5.
    EXPECT_NEAR(victim->hp, kHp - c.damage * kHitFactor, 0.01f);
    // A contact costs 10 points, here 50 down to 40, even for kind 7, which does no damage.
    EXPECT_NEAR(s.player->mp, 40, kRegen);
    EXPECT_EQ(!spell->flag, c.spent);
    // A second touch once the victim's hit guard has run out.
    victim->timer3 = 0;
    // A spent ball neither hurts nor charges again, while the piercing one does both: at level 1
    // the victim is down to 1000 - 2 * 52 = 896 and the caster to 30 points.
    spell->onTriggerEnter(*arm);
    EXPECT_NEAR(victim->hp, kHp - (c.spent ? 1 : 2) * c.damage * kHitFactor, 0.01f);
    EXPECT_NEAR(s.player->mp, c.spent ? 40 : 30, kRegen);
  }
}

TEST(Spells, PointsGoOnAGuardedHitAndAPoorCasterPassesFree) {
  GameRun run;
  combat_scene::Scene s = combat_scene::start(run);
  Character* victim = combat_scene::person(run, 10, 4, 0, 0, kHp);
  ASSERT_TRUE(s.player && victim);
  SceneObject* ball = game::instantiateNamed("Effect23", aloft(*victim), eng::Quaternion::identity());
  auto* spell = ball->getComponent<game::magic>();
  spell->owner = 2;
  spell->timer = 30;
  // The piercing kind is not spent by a hit, so one ball serves for all the contacts below.
  spell->type = 2;
  run.runFrames(1);
  eng::Collider* arm = boneCollider(*victim, "LeftArm");
  ASSERT_TRUE(arm);
  s.player->mp = 25;
  victim->timer3 = 0.4f;  // just hit
  spell->onTriggerEnter(*arm);
  EXPECT_EQ(victim->hp, kHp) << "the guard turns the hit away";
  EXPECT_NEAR(s.player->mp, 15, kRegen) << "and the points are spent all the same";
  // One point short of the price. The guard is cleared too, so only the lack of points can explain
  // an unhurt victim.
  s.player->mp = 9;
  victim->timer3 = 0;
  spell->onTriggerEnter(*arm);
  EXPECT_EQ(victim->hp, kHp);
  EXPECT_NEAR(s.player->mp, 9, kRegen) << "under 10 points the spell passes at no cost";

  // Nor does a spell act for a caster who is not a living character.
  s.player->mp = 50;
  s.player->isDead = true;
  // The points suffice and the guard is still at 0, so the caster's death is the one thing left to
  // stop the spell.
  spell->onTriggerEnter(*arm);
  EXPECT_EQ(victim->hp, kHp);
  EXPECT_NEAR(s.player->mp, 50, kRegen);
}

TEST(Spells, AFlyingSpellStrikesTheStudentItDriftsInto) {
  GameRun run;
  combat_scene::Scene s = combat_scene::start(run);
  Character* victim = combat_scene::person(run, 10, 4, 0, 0, kHp);
  ASSERT_TRUE(s.player && victim);
  s.player->mp = 50;
  // The ball starts 1.2 m from the chest and no contact is handed to it: its own flight has to
  // bring about the hit.
  SceneObject* ball =
      game::instantiateNamed("Effect23", chest(*victim) - Vector3(0, 0, 1.2f), eng::Quaternion::identity());
  auto* spell = ball->getComponent<game::magic>();
  spell->owner = 2;
  spell->timer = 30;
  spell->type = 1;
  ASSERT_TRUE(run.runUntil([&] { return victim->hp < kHp; }, 2));
  EXPECT_FALSE(spell->flag);
  // Points regained on the way widen the tolerance to 0.5, still far less than the 10 a second hit
  // would take.
  EXPECT_NEAR(s.player->mp, 40, 5 * kRegen) << "one hit paid for, over a second of flight";
}

TEST(Spells, TheLiftRaisesItsVictimFrameByFrameAndLetsItFall) {
  struct Case {
    float victimLevel;
    float top;
  };
  // The height is 8 m times the victim's level: 1 gives 8 and 1.5 gives 12.
  for (const Case& c : {Case{1, 8}, Case{1.5f, 12}}) {
    SCOPED_TRACE(c.top);
    GameRun run;
    combat_scene::Scene s = combat_scene::start(run);
    Character* victim = combat_scene::person(run, 10, 4, 0, 0, kHp);
    ASSERT_TRUE(s.player && victim);
    victim->magicLevel = c.victimLevel;
    s.player->mp = 50;
    SceneObject* ball = game::instantiateNamed("Effect23", aloft(*victim), eng::Quaternion::identity());
    auto* spell = ball->getComponent<game::magic>();
    spell->owner = 2;
    spell->timer = 30;
    spell->type = 0;
    run.runFrames(1);
    // Rise and fall are both measured from this height, so it is read before the contact.
    const float ground = victim->transform().position().y;
    spell->onTriggerEnter(*boneCollider(*victim, "LeftArm"));
    EXPECT_FALSE(spell->flag);
    EXPECT_TRUE(victim->freeze);
    EXPECT_FALSE(victim->isNoRagDoll) << "limp while it rises";
    // Rounded to the nearest whole number, because a plain cast would lose a frame whenever the
    // division came out a hair too small.
    const int frames = static_cast<int>(std::lround(c.top / game::magic::kLiftPerFrame));
    run.runFrames(frames);
    EXPECT_NEAR(victim->transform().position().y - ground, c.top, 0.01f);
    run.runFrames(2);
    // Measured the frame after the top, when it has begun to fall.
    EXPECT_NEAR(victim->dropPositionY, ground + c.top, 0.3f) << "the fall is measured from the top";
    SceneObject* hips = victim->playerHipmaster.get();
    ASSERT_TRUE(hips);
    EXPECT_GT(hips->transform().position().y, ground + c.top - 2) << "the limp body went up with it";
    run.runSeconds(3);
    EXPECT_LT(victim->transform().position().y, ground + 1) << "and it came down";
  }
}

}  // namespace
