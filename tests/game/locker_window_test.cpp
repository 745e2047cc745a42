// The window at the player's own locker (row 5): each button's cycle, the
// door, the window closed by A or by walking away, the costume shown after
// the turn.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/math/quaternion.h"
#include "engine/scene/object.h"
#include "game/character/character.h"
#include "game/manager/main.h"
#include "game/resting_scene.h"

namespace {

using game::Character;
using game::Main;
using game::RowOutcome;
using resting_scene::Rest;

constexpr int kLockerWindowRow = 5;

struct Locker : Rest {
  eng::SceneObject* door = nullptr;

  // The player 0.5 m from its locker with the window open through row 56.
  bool open(int sex = 0) {
    putPlayerAt(p().myLocker, {0.5f, 0, 0});
    p().sex = sex;
    press({'A'});
    door = p().gameObject().scene().find(sex == 1 ? std::string("/SCHOOL_ALL/Menslockers/locker1/door")
                                                  : "/SCHOOL_ALL/lockers/locker" + std::to_string(p().no + 1) +
                                                        "/door");
    return p().lockerWindow && door;
  }
  // X is read from the gamepad only: released in a frame with the player's own frame held off.
  RowOutcome pressX() {
    p().freeze = true;
    eng::input().pressButton("joystick button 2");
    f.run.runFrames(1);
    eng::input().releaseButton("joystick button 2");
    f.run.runFrames(1);
    const RowOutcome outcome = walk(kLockerWindowRow);
    f.run.runFrames(1);  // the release read once, as a frame reads it
    p().freeze = false;
    return outcome;
  }
  RowOutcome pressPad(char pad) { return pad == 'X' ? pressX() : press({pad}, kLockerWindowRow); }
  bool panelShown() { return p().PanelImage && p().PanelImage->activeSelf(); }
};

TEST(LockerWindow, TheLockerOpensItsDoorAndTheWindowAndAClosesBoth) {
  Locker l;
  ASSERT_TRUE(l.ready() && l.p().myLocker);
  l.putPlayerAt(l.p().myLocker, {0.5f, 0, 0});
  l.walk();
  EXPECT_EQ(l.line1(), "(A)Open MyLocker");
  ASSERT_TRUE(l.open());
  EXPECT_TRUE(l.panelShown());
  EXPECT_NEAR(l.door->transform().localPosition().z, 0.523f, 1e-4f);
  game::ActionFrame frame{l.p(), l.m()};
  EXPECT_EQ(game::lockerWindowRow(frame), RowOutcome::goOn);  // no button: the window gate after it holds the frame
  EXPECT_EQ(l.line1(), "(A)Cancel (B)Costume (X)HairColor\n (Y)EyeColor (R)HairStyle (L)EyeGlasses");
  EXPECT_EQ(l.pressPad('A'), RowOutcome::endFrame);
  EXPECT_FALSE(l.p().lockerWindow);
  EXPECT_FALSE(l.panelShown());
  EXPECT_NEAR(l.door->transform().localPosition().z, 0, 1e-4f);
}

TEST(LockerWindow, EachButtonStepsItsLookThroughItsCycle) {
  Locker l;
  ASSERT_TRUE(l.ready() && l.p().myLocker);
  const int naoko = static_cast<int>(l.m().naokoMaterials.size());
  const struct {
    const char* what;
    int sex;
    int model;
    char pad;
    int start;
    std::vector<int> steps;
  } cycles[] = {
      {"costume", 0, 0, 'B', 11, {12, 30, 31}},
      {"costume", 0, 0, 'B', l.m().cosNoMax, {0}},
      {"costume", 0, 1, 'B', l.m().cosNoMax1 - 1, {l.m().cosNoMax1, 0}},
      {"costume", 0, 2, 'B', naoko - 2, {naoko - 1, 0}},
      {"costume", 1, 0, 'B', 9, {10, 0}},
      {"hair colour", 0, 0, 'X', 11, {12, 0}},
      {"hair colour", 1, 0, 'X', 3, {4, 0}},
      {"eye colour", 0, 0, 'Y', 12, {0}},
      {"eye colour", 1, 0, 'Y', 6, {7, 0}},
      {"glasses", 0, 0, 'L', 3, {4, 0}},
      {"hair style", 0, 0, 'R', 15, {16, 32, 33, 1}},
      {"hair style", 1, 0, 'R', 2, {3, 0}},
  };
  for (const auto& c : cycles) {
    SCOPED_TRACE(std::string(c.what) + (c.sex ? " male" : " female") + " model " + std::to_string(c.model));
    ASSERT_TRUE(l.open(c.sex));
    l.p().model = c.model;
    Character& p = l.p();
    int& value = c.pad == 'B' ? p.cosNo : c.pad == 'X' ? p.hairColor : c.pad == 'Y' ? p.eyeColor
                                                     : c.pad == 'L' ? p.megane : p.hairNo;
    value = c.start;
    for (int expected : c.steps) {
      EXPECT_EQ(l.pressPad(c.pad), RowOutcome::endFrame);
      EXPECT_EQ(value, expected);
      EXPECT_TRUE(p.lockerWindow);  // it stays open to step on
    }
    l.pressPad('A');
  }
}

TEST(LockerWindow, WalkingAwayClosesTheWindowAndTheDoor) {
  Locker l;
  ASSERT_TRUE(l.ready() && l.p().myLocker);
  ASSERT_TRUE(l.open());
  l.putPlayerAt(l.p().myLocker, {1.4f, 0, 0});
  l.p().lockerWindow = true;
  l.walk(kLockerWindowRow);
  EXPECT_TRUE(l.p().lockerWindow);
  l.putPlayerAt(l.p().myLocker, {1.6f, 0, 0});
  l.p().lockerWindow = true;
  EXPECT_EQ(l.walk(kLockerWindowRow), RowOutcome::endFrame);
  EXPECT_FALSE(l.p().lockerWindow);
  EXPECT_FALSE(l.panelShown());
  EXPECT_NEAR(l.door->transform().localPosition().z, 0, 1e-4f);
  EXPECT_LT(eng::Quaternion::angle(l.door->transform().localRotation(), eng::Quaternion::identity()), 0.01f);
}

TEST(LockerWindow, TheNewCostumeShowsAfterTheTurnTheGlassesAtOnce) {
  Locker l;
  ASSERT_TRUE(l.ready() && l.p().myLocker);
  ASSERT_TRUE(l.open());
  l.m().setupHair(l.p().no, l.p().hairNo, l.p().rev, l.p().hairColor, l.p().eyeColor, 0, l.p().cosNo);
  ASSERT_FALSE(l.p().myMegane);
  // The record's glasses differ from the shown look: the rebuild after B shows them.
  l.p().megane = 1;
  l.pressPad('B');
  l.f.run.runSeconds(1.3);
  EXPECT_FALSE(l.p().myMegane);
  l.f.run.runSeconds(0.2);
  EXPECT_TRUE(l.p().myMegane);

  l.m().setupHair(l.p().no, l.p().hairNo, l.p().rev, l.p().hairColor, l.p().eyeColor, 0, l.p().cosNo);
  l.p().megane = 0;
  l.pressPad('L');
  l.f.run.runFrames(2);
  EXPECT_TRUE(l.p().myMegane);
}

}  // namespace
