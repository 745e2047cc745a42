// The player's injection: what each medicine does to the target, when it
// refuses to act, and the syringe left empty whatever follows.
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/animator.h"
#include "engine/scene/object.h"
#include "game/character/character.h"
#include "game/manager/main.h"
#include "game/talk_scene.h"
#include "game/walkers.h"
#include "game/world/syringe.h"

namespace {

using game::Character;
using game::Main;
using reaction_scene::Field;
using namespace talk_scene;

// Sets up one injection at a time: a player at the origin with a syringe in hand and a target half
// a metre away, whose health, needs and sleep are reset. A test calls setUp, adjusts the target,
// then calls inject, which starts the player's SyringeAttack routine; running the game forward
// lets the waits inside that routine pass before results are read. The field is shared by a test's
// successive cases, so flags that setUp leaves alone, such as isDead, isIced and freeze, have to
// be cleared by the test itself.
struct Injection {
  Field f{1};
  game::Syringe* syringe = nullptr;

  // The player holding a syringe of `medicine`, the target beside it.
  Character& setUp(int medicine, bool filled = true) {
    f.putPlayer({0, 0, 0});
    Character& p = *f.player;
    freeToTalk(p);
    Character& t = place(f, 0, {0, 0, 0.5f}, 180);
    t.timer3 = 0;
    t.hp = t.hpMax = 100;
    t.urine = t.hungry = 0;
    t.sleep = false;
    eng::SceneObject* held = f.run.scene().instantiate("syringe", p.transform().position(), eng::Quaternion::identity());
    p.holdItem = held;
    syringe = held ? held->getComponent<game::Syringe>() : nullptr;
    walkers::cameraNear(p);
    f.settle();
    // setUp returns a value, so it cannot use ASSERT; a syringe that failed to load stays null and
    // the tests assert on it.
    if (syringe) {
      syringe->empty = !filled;
      syringe->no = medicine;
      syringe->mname = "Potion";
    }
    return t;
  }
  void inject(int no2) { f.player->startRoutine(f.player->SyringeAttack(no2)); }
};

TEST(SyringeAction, EachMedicineActsAfterItsWait) {
  Injection s;
  ASSERT_TRUE(s.f.ready());
  const struct {
    int medicine;
    bool dead;
    double seconds;  // after the 1.6 s plunge
    const char* what;
  } cases[] = {
      {0, false, 10.2, "poison"},   {1, true, 5.7, "revive"},    {1, false, 6, "revive the living"},
      {2, false, 5.2, "sleep"},     {4, false, 5.2, "diuretic"}, {4, true, 5.2, "diuretic on the dead"},
      {6, false, 5.2, "hunger"},    {7, true, 0.1, "full heal"}, {8, false, 0.1, "freeze"},
      {9, false, 0.1, "petrify"},   {10, false, 6, "unknown"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Character& t = s.setUp(c.medicine);
    ASSERT_TRUE(s.syringe);
    t.isDead = c.dead;
    // A heal shows only if something is missing: from 10 of 100 the rise to 100 can be seen.
    if (c.medicine == 7) t.hp = 10;
    s.inject(t.no);
    // Checked before a frame has run, so starting the routine must empty the syringe at once, not
    // after the plunge.
    EXPECT_TRUE(s.syringe->empty);
    // Just past the 1.6 s plunge. Each case's own wait comes on top, so poison is judged at 1.7 +
    // 10.2 = 11.9 s.
    s.f.run.runSeconds(1.7);
    EXPECT_EQ(balloon(*s.f.player), "I injected Potion");
    s.f.run.runSeconds(c.seconds);
    switch (c.medicine) {
      case 0: EXPECT_LT(t.hp, 100); break;
      case 1: EXPECT_FALSE(t.isDead); break;
      case 2: EXPECT_TRUE(t.sleep); EXPECT_NEAR(t.sleepTimer, 300, 1); break;
      case 4: EXPECT_NEAR(t.urine, c.dead ? 0 : 50, 0.5f); break;
      case 6: EXPECT_FLOAT_EQ(t.hungry, 100); break;
      case 7: EXPECT_FLOAT_EQ(t.hp, 100); EXPECT_TRUE(t.isDead); break;
      case 8: EXPECT_TRUE(t.isIced && t.freeze && !t.isRocked); break;
      case 9: EXPECT_TRUE(t.isRocked && t.freeze && !t.isIced); break;
      default: EXPECT_FLOAT_EQ(t.hp, 100); EXPECT_FALSE(t.freeze); break;
    }
    t.isDead = false;
    t.isIced = t.isRocked = t.freeze = false;
    t.sleep = false;
  }
}

TEST(SyringeAction, AnEmptySyringeDoesNothing) {
  Injection s;
  ASSERT_TRUE(s.f.ready());
  Character& t = s.setUp(7, false);
  ASSERT_TRUE(s.syringe);
  t.hp = 10;
  s.inject(t.no);
  s.f.run.runSeconds(2);
  EXPECT_NE(balloon(*s.f.player), "I injected Potion");
  EXPECT_FLOAT_EQ(t.hp, 10);
}

TEST(SyringeAction, PoisonNeedsTheContentGate) {
  Injection s;
  ASSERT_TRUE(s.f.ready());
  Character& t = s.setUp(0);
  Main::iOS = true;  // the gated platform, no plays yet
  s.f.m->env1.playCount = 0;
  ASSERT_FALSE(s.f.m->caniOS());
  s.inject(t.no);
  // Longer than the 11.9 s after which ungated poison has cost health, so an untouched 100 means
  // refused, not late.
  s.f.run.runSeconds(12);
  // The flag is static and would outlive this test, turning the gate on for later ones.
  Main::iOS = false;
  EXPECT_FLOAT_EQ(t.hp, 100);
  EXPECT_TRUE(s.syringe->empty);
}

}  // namespace

namespace {

// Ice and stone hold the target still, even one whose body lay limp when the
// cover set: coming to rest on the ground it does not stand up and walk off.
TEST(SyringeAction, IceAndStoneHoldTheTargetStill) {
  Injection s;
  ASSERT_TRUE(s.f.ready());
  for (bool limp : {false, true}) {
    for (int medicine : {8, 9}) {
      SCOPED_TRACE(std::to_string(medicine) + (limp ? " limp" : " standing"));
      Character& t = s.setUp(medicine);
      if (limp) s.f.player->restoreRagDoll(t.no, false, false);
      s.inject(t.no);
      s.f.run.runSeconds(1.7);
      ASSERT_TRUE(t.isIced || t.isRocked);
      s.f.run.runSeconds(2);
      EXPECT_TRUE(t.freeze);
      EXPECT_TRUE(medicine == 8 ? t.isIced : t.isRocked);
      // Cleared between rounds because setUp does not do it: ice left from medicine 8 would
      // satisfy the assertion for medicine 9 before stone had set.
      t.isIced = t.isRocked = t.freeze = false;
      s.f.player->restoreRagDoll(t.no, true, true);
    }
  }
}

}  // namespace
