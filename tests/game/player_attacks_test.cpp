// The player's X attacks: the injection, stab and burn of someone within
// reach, and the swings, shots and kicks that need nobody.
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/animator.h"
#include "engine/input/input.h"
#include "engine/math/quaternion.h"
#include "engine/scene/object.h"
#include "engine/ui/text.h"
#include "game/character/character.h"
#include "game/manager/main.h"
#include "game/player/action_rows.h"
#include "game/talk_scene.h"
#include "game/walkers.h"

namespace {

using game::Character;
using game::Main;
using game::RowOutcome;
using reaction_scene::Field;
using namespace talk_scene;

// Drives the X attacks by calling the action rows directly, so that the outcome of a single click
// can be read at once. Arena::setUp places the two characters and clears the state that would hold
// an attack back, clickX produces the click while the player is frozen, and attack offers it to
// the rows. That order matters, because the rows read the input as the last frame left it. Effects
// that take time, such as the stab, the fire and the bat's sweep, are then played out by running
// the game on.
constexpr const char* kX = "joystick button 2";

struct Arena {
  explicit Arena(float fps = 60) : f(1, fps) {}
  Field f;

  bool ready() const { return f.ready(); }
  Character& player() { return *f.player; }
  Character& victim() { return f.at(0); }

  // The player facing +z, the victim `metres` ahead of it, nobody held.
  void setUp(float metres, const char* item = nullptr) {
    f.putPlayer({0, 0, 0});
    Character& p = player();
    freeToTalk(p);
    p.transform().setRotation(eng::Quaternion::identity());
    p.isDakko = -1;
    p.timer4 = 0;
    // A high value puts off the player's housekeeping, which other tests bring on by setting this
    // timer to 0.
    p.timerFast = 1000;
    p.kickCombo = 0;
    p.isItemHave = -1;
    Main::isGunUse = false;
    Character& v = place(f, 0, {0, 0, metres}, 180);
    v.timer3 = 0;
    v.hp = v.hpMax = 100;
    hold(item);
    walkers::cameraNear(p);
    f.settle();
    p.lookableNearestNo = v.no;
  }
  eng::SceneObject* hold(const char* item) {
    player().holdItem = item ? f.run.scene().createObject(item) : nullptr;
    return player().holdItem.get();
  }
  eng::Animator* animator() { return player().anim ? player().anim->getComponent<eng::Animator>() : nullptr; }

  // X clicked (let go) in this frame, the player's own frame held off: the
  // test runs the rows itself.
  void clickX() {
    // The click is the release, so it takes two frames, one with the button down and one with it
    // up. The flag is cleared at the end whatever it was before, so a player frozen earlier comes
    // out free.
    player().freeze = true;
    eng::input().pressButton(kX);
    f.run.runFrames(1);
    eng::input().releaseButton(kX);
    f.run.runFrames(1);
    player().freeze = false;
  }
  // Rows 14 to 19 as the handler walks them; the first that takes the frame wins.
  RowOutcome attack(int target, float distance) {
    // Target and distance are taken as given and not measured, so the caller must pass numbers
    // that match its setUp.
    game::ActionFrame frame{player(), *f.m, target, distance};
    for (game::ActionRow row : {game::injectionRow, game::stabRow, game::lighterRow, game::swingRow, game::gunRow,
                                game::kickRow}) {
      const RowOutcome outcome = row(frame);
      if (outcome != RowOutcome::notApplicable) return outcome;
    }
    return RowOutcome::notApplicable;
  }
  std::string prompt() {
    auto* text = player().ActionText ? player().ActionText->getComponent<eng::Text>() : nullptr;
    return text ? text->text : "<none>";
  }
};

TEST(PlayerAttacks, TheStabLandsAfterItsFullTimeAtAnyFrameRate) {
  for (float fps : {30.0f, 60.0f}) {
    SCOPED_TRACE(fps);
    Arena a(fps);
    ASSERT_TRUE(a.ready());
    a.setUp(0.5f, "Knife");
    Character& v = a.victim();
    a.clickX();
    EXPECT_EQ(a.attack(v.no, 0.5f), RowOutcome::endFrame);
    EXPECT_TRUE(a.player().freeze);
    EXPECT_TRUE(v.freeze);
    // Nothing at 3.1 s and damage by 3.35 s: the hit has to fall within that quarter second at
    // both frame rates.
    a.f.run.runSeconds(3.1);
    EXPECT_FLOAT_EQ(v.hp, 100);
    EXPECT_TRUE(v.freeze);
    a.f.run.runSeconds(0.25);
    EXPECT_LT(v.hp, 100);
    EXPECT_FALSE(a.player().freeze);
  }
}

TEST(PlayerAttacks, AStabCutShortFreesBoth) {
  Arena a;
  ASSERT_TRUE(a.ready());
  enum Cut { victimKilled, playerStopped };
  for (Cut cut : {victimKilled, playerStopped}) {
    SCOPED_TRACE(cut);
    a.setUp(0.5f, "Knife");
    Character& v = a.victim();
    a.clickX();
    ASSERT_EQ(a.attack(v.no, 0.5f), RowOutcome::endFrame);
    // Well short of the 3.1 s at which the stab has still not landed, so the cut comes in the
    // middle of it.
    a.f.run.runSeconds(1);
    if (cut == victimKilled)
      v.isDead = true;
    else
      a.player().stopAllRoutines();
    a.f.run.runFrames(1);
    EXPECT_FALSE(a.player().freeze);
    EXPECT_FALSE(v.freeze);
    // The same victim serves the next round, so the death is taken back here.
    v.isDead = false;
  }
}

TEST(PlayerAttacks, OnlyTargetsStrictlyWithinAMetreAndNeverTheCarriedOne) {
  Arena a;
  ASSERT_TRUE(a.ready());
  for (const char* item : {"Knife", "Lighter"}) {
    SCOPED_TRACE(item);
    a.setUp(1.0f, item);
    a.clickX();
    // Exactly 1.0 must already be out of reach. The outcome is left unchecked, because with nobody
    // in reach the swing row can still take a click made with the Knife.
    a.attack(a.victim().no, 1.0f);
    EXPECT_FALSE(a.victim().freeze);
    EXPECT_FALSE(a.player().freeze);
    a.setUp(0.5f, item);
    // Holds the number of the carried character, with -1 for nobody. It has to follow setUp, which
    // writes -1.
    a.player().isDakko = a.victim().no;
    a.clickX();
    a.attack(a.victim().no, 0.5f);
    EXPECT_FALSE(a.victim().freeze);
  }
}

TEST(PlayerAttacks, TheLighterThawsTheFrozenAndBurnsTheRest) {
  Arena a;
  ASSERT_TRUE(a.ready());
  a.setUp(0.5f, "Lighter");
  Character& v = a.victim();
  v.isIced = true;
  v.freeze = true;
  a.f.run.runFrames(1);
  // No click has been made yet: the frame is taken just to show the prompt, and the thaw waits for
  // the click below.
  EXPECT_EQ(a.attack(v.no, 0.5f), RowOutcome::endFrame);
  EXPECT_EQ(a.prompt(), "(X)Burn");
  a.clickX();
  a.attack(v.no, 0.5f);
  EXPECT_FALSE(v.isIced);
  EXPECT_FALSE(v.freeze);
  EXPECT_FLOAT_EQ(a.player().timer4, 0.6f);

  // Also puts timer4 back to 0, so the 0.6 left by the thaw doesn't stand in the way of the second
  // click.
  a.setUp(0.5f, "Lighter");
  a.clickX();
  a.attack(v.no, 0.5f);
  ASSERT_TRUE(v.playerHipmaster);
  EXPECT_TRUE(v.playerHipmaster->transform().find("Eff_Fire_Fix"));
  EXPECT_TRUE(v.freeze);
  a.f.run.runSeconds(15.2);
  // Also passes when the hip object itself is gone by then; the first half keeps the lookup off a
  // null reference.
  EXPECT_FALSE(v.playerHipmaster && v.playerHipmaster->transform().find("Eff_Fire_Fix"));
}

TEST(PlayerAttacks, SwingsByTheHeldWeapon) {
  Arena a;
  ASSERT_TRUE(a.ready());
  // The last column is the value expected in nowSwing. It doesn't follow from the trigger: Flail
  // and trashbox share Swing3 but differ in the mark, and the Knife is marked without firing any
  // of the four triggers.
  const struct {
    const char* item;
    const char* trigger;
    bool marked;
  } cases[] = {{"Flail", "Swing3", true},   {"trashbox", "Swing3", false}, {"Axe", "Swing", true},
               {"Shovel", "Swing", false},  {"katana", "Swing2", true},    {"Bat", "HitterHitting", false},
               {"Knife", nullptr, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.item);
    a.setUp(5, c.item);  // nobody within reach
    // Flail leaves this true, and trashbox, next in the table, must be seen to leave it false.
    a.player().nowSwing = false;
    a.clickX();
    EXPECT_EQ(a.attack(-1, 0), RowOutcome::endFrame);
    eng::Animator* animator = a.animator();
    ASSERT_TRUE(animator);
    if (c.trigger) {
      // No frame has run since the attack, so the fired trigger is still pending and reads as
      // true.
      EXPECT_TRUE(animator->getBool(c.trigger));
      animator->resetTrigger(c.trigger);
    }
    for (const char* other : {"Swing", "Swing2", "Swing3", "HitterHitting"})
      EXPECT_FALSE(animator->getBool(other)) << other;  // the one fired was reset above
    EXPECT_EQ(a.player().nowSwing, c.marked);
    EXPECT_TRUE(a.f.m->inAttack);
    EXPECT_FLOAT_EQ(a.player().timer4, 1.5f);
  }
}

TEST(PlayerAttacks, TwoKicksThenAHalberdSwingGiveTheScythe) {
  Arena a;
  ASSERT_TRUE(a.ready());
  a.setUp(5);
  for (int kick = 0; kick < 2; ++kick) {
    a.player().timer4 = 0;
    a.clickX();
    EXPECT_EQ(a.attack(-1, 0), RowOutcome::endFrame);
    EXPECT_TRUE(a.animator()->getBool("Kick"));
    a.animator()->resetTrigger("Kick");
  }
  // Only the item is changed here; a new setUp would set kickCombo to 0 and lose the two kicks.
  a.hold("Halberd");
  a.player().timer4 = 0;
  a.clickX();
  a.attack(-1, 0);
  EXPECT_TRUE(a.animator()->getBool("kama"));
  EXPECT_EQ(a.player().kickCombo, 0);
}

TEST(PlayerAttacks, TheBatSweepsOnlyWhileAPitchIsOnItsWay) {
  Arena a;
  ASSERT_TRUE(a.ready());
  eng::SceneObject* bat = a.f.m->bat0.get();
  ASSERT_TRUE(bat);
  for (int phase : {0, 1}) {
    SCOPED_TRACE(phase);
    a.setUp(5, "Bat");
    a.f.m->stateBaseBall = phase;
    // A known start, so that the same angles can be expected in both rounds.
    bat->transform().setLocalRotation(eng::Quaternion::euler(0, 180, 0));
    a.clickX();
    a.attack(-1, 0);
    EXPECT_EQ(a.f.m->stateBaseBall, phase == 1 ? 2 : 0);
    a.f.run.runSeconds(0.65);
    const float yaw = bat->transform().localRotation().eulerAngles().y;
    EXPECT_NEAR(yaw, phase == 1 ? 90 : 180, 3);  // halfway through the sweep
    // At 1.35 s in all the bat is back at 180, where it began; in phase 0 it never left.
    a.f.run.runSeconds(0.7);
    EXPECT_NEAR(bat->transform().localRotation().eulerAngles().y, 180, 0.5f);
  }
}

TEST(PlayerAttacks, TheKickByHeldItemAndTheStrikeSoundAfterIt) {
  Arena a;
  ASSERT_TRUE(a.ready());
  // The hand is empty for -2 and holds a cup for the other numbers. So -1 with a cup must not
  // kick, although -1 with an empty hand does, as the two-kick test relies on.
  const struct {
    int itemNo;
    bool kicks;
  } cases[] = {{-2, true}, {5, true}, {104, false}, {110, true}, {120, false}, {125, true}, {-1, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.itemNo);
    a.setUp(5, c.itemNo == -2 ? nullptr : "cup");
    a.player().isItemHave = c.itemNo;
    a.clickX();
    EXPECT_EQ(a.attack(-1, 0) == RowOutcome::endFrame, c.kicks);
    EXPECT_EQ(a.animator()->getBool("Kick"), c.kicks);
    a.animator()->resetTrigger("Kick");
  }
  // Three in a row: the third spins where the content gate allows it.
  a.setUp(5);
  for (int kick = 1; kick <= 3; ++kick) {
    a.player().timer4 = 0;
    a.clickX();
    a.attack(-1, 0);
  }
  // Compared with the gate's own answer, so the test holds whether the gate is open or shut.
  EXPECT_EQ(a.animator()->getBool("Kick2"), a.f.m->caniOS());
}

TEST(PlayerAttacks, TheUziFiresWhileHeldTheOthersPerClick) {
  Arena a;
  ASSERT_TRUE(a.ready());
  const struct {
    const char* gun;
    float pause;
  } cases[] = {{"UZI", 0.3f}, {"Ak-47", 0.6f}, {"Pistol", 1.3f}, {"Shotgun", 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.gun);
    // Compared as a string, since == on two char pointers would compare addresses.
    const bool uzi = std::string(c.gun) == "UZI";
    a.setUp(5, c.gun);
    a.player().reload = 30;
    // Held down, frame after frame: only the UZI fires, once per pause.
    a.player().freeze = true;
    eng::input().pressButton(kX);
    for (int shot = 0; shot < 2; ++shot) {
      a.f.run.runFrames(1);
      // Cleared after the frame, so what keeps the other guns silent is the missing click and not
      // a pause still running.
      a.player().timer4 = 0;
      EXPECT_EQ(a.attack(-1, 0) == RowOutcome::endFrame, uzi);
      if (uzi) {
        EXPECT_FLOAT_EQ(a.player().timer4, c.pause);
      }
    }
    eng::input().releaseButton(kX);
    a.f.run.runFrames(1);
    a.player().freeze = false;
    if (uzi) continue;
    a.player().timer4 = 0;
    a.clickX();
    EXPECT_EQ(a.attack(-1, 0), RowOutcome::endFrame);
    EXPECT_FLOAT_EQ(a.player().timer4, c.pause);
  }
}

}  // namespace
