// The armed helicopter's gun, rockets and time bombs, fired with X from the
// riding row, and the weapon chosen with B.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "game/combat/bullet.h"
#include "game/combat/rocket.h"
#include "game/combat/time_bomb.h"
#include "game/garage.h"

namespace {

using game::Character;
using game::Main;
using garage::Garage;

constexpr int kHelicopter = 4;
// Press and release must use this same name, or the button would stay down.
constexpr const char* kX = "joystick button 2";

// The player already mounted in the helicopter. The constructor stops early when the garage is not
// ready, so each test has to assert ready() before it relies on the mount.
struct Cockpit : Garage {
  Cockpit() {
    if (!ready()) return;
    standBeside(kHelicopter, 10);
    mount(kHelicopter);
  }
  // The input is global and outlives the fixture. A test that ends with X held, or stops at a
  // failed assert, would otherwise pass the held button on to the next one.
  ~Cockpit() { eng::input().releaseButton(kX); }
  Character& p() { return player(); }
  template <class T>
  std::size_t count() {
    return f.run.scene().findAllComponents<T>().size();
  }
  // X pressed and let go: the frame of the release is the click.
  void clickX() {
    // The press takes one frame and the release another, so each call moves the game on by two
    // frames.
    eng::input().pressButton(kX);
    f.run.runFrames(1);
    eng::input().releaseButton(kX);
    f.run.runFrames(1);
  }
};

TEST(HeliWeapons, MountingArmsTheHelicopterWithTheGunSelected) {
  Cockpit c;
  ASSERT_TRUE(c.ready());
  // weaponNo is 0 for the gun, 1 for the rocket and 2 for the bomb. The gun counts down reload,
  // the other two magazine.
  EXPECT_EQ(c.p().weaponNo, 0);
  EXPECT_EQ(c.p().reload, 300);
  EXPECT_EQ(c.p().magazine, 10);
  ASSERT_TRUE(c.p().gunfire);
  EXPECT_EQ(c.p().gunfire->name(), "gunFire");
}

// Held X fires at most one bullet each 0.3 s, and nothing once the gun is
// empty, though rockets are left; the rocket then fires.
TEST(HeliWeapons, HeldXFiresTheGunEveryThreeTenthsUntilItIsEmpty) {
  Cockpit c;
  ASSERT_TRUE(c.ready());
  Character& p = c.p();
  // Three bullets let the gun run dry well inside the loop: at 18 or 19 frames apart the third
  // leaves about 38 frames after the first, and the remaining frames show that nothing more is
  // fired.
  p.reload = 3;
  eng::input().pressButton(kX);
  std::vector<int> shots;
  int last = p.reload;
  for (int frame = 0; frame < 90; ++frame) {
    c.f.run.runFrames(1);
    if (p.reload != last) {
      shots.push_back(frame);
      EXPECT_TRUE(p.nowSwing) << "a visible attack";
    }
    // last still holds the count of the frame before, so two bullets in one frame would fail here.
    EXPECT_GE(p.reload, last - 1) << "one bullet per frame at most";
    last = p.reload;
  }
  ASSERT_EQ(shots.size(), 3u);
  EXPECT_EQ(p.reload, 0);
  for (std::size_t i = 1; i < shots.size(); ++i) {
    // At 60 frames a second 0.3 s is 18 frames; a nineteenth is allowed for rounding in the summed
    // frame times.
    EXPECT_GE(shots[i] - shots[i - 1], 18) << "0.3 s apart";
    EXPECT_LE(shots[i] - shots[i - 1], 19);
  }
  EXPECT_EQ(p.magazine, 10);
  // X is let go and a frame run while the gun is still selected, so this release cannot count as
  // the rocket's click.
  eng::input().releaseButton(kX);
  c.f.run.runFrames(1);

  c.clickPad("PadB");
  EXPECT_EQ(p.weaponNo, 1);
  c.clickX();
  EXPECT_EQ(p.magazine, 9);
}

TEST(HeliWeapons, BulletsStartScatteredAboutTheMuzzleButFlyParallel) {
  Cockpit c;
  ASSERT_TRUE(c.ready());
  Character& p = c.p();
  const eng::Transform& muzzle = p.gunfire->transform();
  float widest = 0;
  // heliFire() is called directly and no frame runs between the shots. The 0.3 s wait for held X
  // plays no part, and each bullet is measured before it has moved.
  for (int i = 0; i < 20; ++i) {
    const std::vector<game::bullet*> before = c.f.run.scene().findAllComponents<game::bullet>();
    p.heliFire();
    const std::vector<game::bullet*> after = c.f.run.scene().findAllComponents<game::bullet>();
    ASSERT_EQ(after.size(), before.size() + 1);
    // The new bullet is the one not in the earlier list, so the test does not depend on the order
    // in which the scene returns them.
    game::bullet* b = nullptr;
    for (game::bullet* candidate : after)
      if (std::find(before.begin(), before.end(), candidate) == before.end()) b = candidate;
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->owner, p.no);
    EXPECT_FLOAT_EQ(b->damage, 50);
    EXPECT_FLOAT_EQ(b->speed, 60);
    // The direction is exactly the muzzle's although the start is shifted, which is what keeps the
    // paths parallel.
    EXPECT_NEAR(eng::Vector3::distance(b->fw, muzzle.forward()), 0, 1e-5f);
    const eng::Vector3 off = b->transform().position() - muzzle.position();
    for (float axis : {off.x, off.y, off.z}) {
      EXPECT_LE(std::abs(axis), 0.5f + 1e-4f);
      widest = std::max(widest, std::abs(axis));
    }
  }
  EXPECT_EQ(p.reload, 280);
  // Without this check bullets that all start at the muzzle would pass the half-metre limit too.
  EXPECT_GT(widest, 0.1f) << "scattered, not all at the muzzle";
}

// Rockets and bombs each need their own press, 1.5 s apart, and use up the
// one count of ten between them.
TEST(HeliWeapons, RocketsAndBombsNeedFreshPressesAndShareTheMagazine) {
  Cockpit c;
  ASSERT_TRUE(c.ready());
  Character& p = c.p();
  p.weaponNo = 1;
  p.magazine = 2;
  c.clickX();
  EXPECT_EQ(p.magazine, 1);
  EXPECT_EQ(c.count<game::Rocket>(), 1u);
  eng::input().pressButton(kX);
  // Two seconds is longer than the 1.5 s pause, so it is the missing fresh press that stops the
  // second rocket, not the pause.
  c.f.run.runSeconds(2);
  EXPECT_EQ(p.magazine, 1) << "holding X fires no second rocket";
  eng::input().releaseButton(kX);
  c.f.run.runFrames(1);
  EXPECT_EQ(p.magazine, 0) << "the release after the pause is a fresh press";

  p.magazine = 2;
  p.weaponNo = 2;
  // Waits out the pause after the last rocket, so that it cannot hold back the first bomb.
  c.f.run.runSeconds(1.6);
  c.clickX();
  EXPECT_EQ(p.magazine, 1);
  std::vector<game::TimeBomb*> bombs = c.f.run.scene().findAllComponents<game::TimeBomb>();
  ASSERT_EQ(bombs.size(), 1u);
  EXPECT_TRUE(bombs[0]->trigger) << "armed as it drops";
  // The rockets may have left this flag set. Cleared here, it can only be raised again by the
  // clicks that follow, the second bomb among them.
  p.nowSwing = false;
  c.f.run.runSeconds(1);
  c.clickX();
  EXPECT_EQ(p.magazine, 1) << "within 1.5 s of the last";
  // A refused click does not start the pause anew. The last bomb is now about 1 + 0.5 s and four
  // frames old, some 1.57 s, so the next click drops one; counted from the refused click it would
  // be only about 0.5 s.
  c.f.run.runSeconds(0.5);
  c.clickX();
  EXPECT_EQ(p.magazine, 0);
  EXPECT_FALSE(p.nowSwing) << "a dropped bomb is no visible attack";
  // The pause is over by the next click, so only the empty magazine can refuse it and the bombs
  // stay at two.
  c.f.run.runSeconds(1.6);
  c.clickX();
  EXPECT_EQ(p.magazine, 0);
  EXPECT_EQ(c.count<game::TimeBomb>(), 2u);
  // With the 1.6 s and the two frames of the click before, the younger bomb is now over 6.2 s old,
  // past its 6 s.
  c.f.run.runSeconds(4.6);
  for (const game::TimeBomb* bomb : c.f.run.scene().findAllComponents<game::TimeBomb>())
    EXPECT_FALSE(bomb->trigger) << "both went off 6 s after they dropped";
}

TEST(HeliWeapons, BCyclesTheWeaponAndThePromptNamesItFromTheNextFrame) {
  Cockpit c;
  ASSERT_TRUE(c.ready());
  c.f.run.runFrames(1);
  EXPECT_EQ(c.getOffLine(), "(A)Get Off (L)Down (R)Up (B)Gun");
  // The names follow weaponNo 1, 2 and back to 0, so the last round covers the wrap from bomb to
  // gun.
  for (const char* next : {"Rocket", "Bomb", "Gun"}) {
    SCOPED_TRACE(next);
    const std::string before = c.getOffLine();
    c.clickPad("PadB");
    EXPECT_EQ(c.getOffLine(), before) << "the frame of the press";
    c.f.run.runFrames(1);
    EXPECT_EQ(c.getOffLine(), std::string("(A)Get Off (L)Down (R)Up (B)") + next);
  }
  Main::English = false;
  c.f.run.runFrames(1);
  EXPECT_EQ(c.getOffLine(), "(A)下来 (L)下降 (R)上升 (B)枪");
}

TEST(HeliWeapons, WithTheContentGateClosedItOnlyOffersGettingOff) {
  Cockpit c;
  ASSERT_TRUE(c.ready());
  Main::iOS = true;
  // Checked first, since the rest of the test means nothing while the gate is open.
  ASSERT_FALSE(c.f.m->caniOS());
  eng::input().pressButton(kX);
  // A second of held X would be time for several bullets at 0.3 s each, so an unchanged 300 shows
  // that the gun is shut off.
  c.f.run.runSeconds(1);
  EXPECT_EQ(c.p().reload, 300);
  EXPECT_EQ(c.getOffLine(), "(A)Get Off");
  c.clickPad("PadB");
  EXPECT_EQ(c.p().weaponNo, 0);
}

}  // namespace
