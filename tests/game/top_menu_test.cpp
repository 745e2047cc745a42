// The top menu's dressing, body-type, hat, turn, setting and page buttons.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/render/screen.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "game/character/character.h"
#include "game/manager/main.h"
#include "game/reaction_scene.h"
#include "game/walkers.h"

namespace {

using game::Character;
using game::Main;
using reaction_scene::Field;

// First argument of onButtonClick in these tests; the button numbers below are the ones used
// together with it.
constexpr int kTop = 1;

// player() looks up roster slot 2 on each call, because the body-type button can put another
// character there. A reference taken before that press must not be used after it. Check f.ready()
// first, since the lookup is dereferenced without a test.
struct Menu {
  Field f{0};
  Character& player() { return *Main::rosterCharacter(2); }
  void press(int b, int times = 1) {
    for (int i = 0; i < times; ++i) f.m->onButtonClick(kTop, b);
  }
};

TEST(TopMenu, HairStylesStepThroughTheirCycles) {
  Menu m;
  ASSERT_TRUE(m.f.ready());
  Character& p = m.player();
  p.sex = 0;
  p.hairNo = 1;
  std::vector<int> forward;
  for (int i = 0; i < 18; ++i) {
    m.press(7);
    forward.push_back(p.hairNo);
  }
  // Eighteen presses make one full cycle for sex 0: 1 to 16, a jump to 32 and 33, then back to 1.
  const std::vector<int> expected = {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 32, 33, 1};
  EXPECT_EQ(forward, expected);
  const struct {
    int sex, from, button, to;
  } rows[] = {{0, 32, 6, 16}, {0, 1, 6, 33}, {1, 0, 6, 3}, {1, 4, 7, 0}};
  for (const auto& r : rows) {
    p.sex = r.sex;
    p.hairNo = r.from;
    m.press(r.button);
    EXPECT_EQ(p.hairNo, r.to) << "sex " << r.sex << " from " << r.from;
  }
}

TEST(TopMenu, CostumesSkipThirteenAndWrap) {
  Menu m;
  ASSERT_TRUE(m.f.ready());
  Character& p = m.player();
  p.sex = 0;
  p.model = 0;
  p.cosNo = 12;
  m.press(15);
  // The step to 13 lands on 30 instead, and the step back from 30 would be 29, which is turned
  // into 12, so the gap closes in both directions.
  EXPECT_EQ(p.cosNo, 30);
  m.press(4);
  EXPECT_EQ(p.cosNo, 12) << "29 on the way back is 12";
  p.model = 2;
  const int naokos = static_cast<int>(m.f.m->naokoMaterials.size());
  // Model 2 cycles through as many costumes as there are naokoMaterials. With only one, the first
  // and last would be the same and the wrap would prove nothing.
  ASSERT_GT(naokos, 1);
  p.cosNo = naokos - 1;
  m.press(15);
  EXPECT_EQ(p.cosNo, 0);
  m.press(4);
  EXPECT_EQ(p.cosNo, naokos - 1);
  p.sex = 1;
  p.model = 0;
  p.cosNo = 0;
  m.press(4);
  // Sex 1 with model 0 has its own range, 0 to 10, and wraps at both ends.
  EXPECT_EQ(p.cosNo, 10);
  m.press(15);
  EXPECT_EQ(p.cosNo, 0);
}

TEST(TopMenu, TheNextHatReplacesTheWornOne) {
  Menu m;
  ASSERT_TRUE(m.f.ready());
  Character& p = m.player();
  ASSERT_EQ(m.f.m->hats.size(), 15u);
  p.hatNo = 0;
  m.press(19);
  EXPECT_EQ(p.hatNo, 1);
  // The hat objects are looked up only after a frame, so that the new hat is in place and the old
  // one has been removed.
  m.f.run.runFrames(1);
  EXPECT_NE(m.f.m->FindDeep(&p.gameObject(), "ArmyHat"), nullptr);
  m.press(19);
  m.f.run.runFrames(1);
  EXPECT_EQ(p.hatNo, 2);
  EXPECT_EQ(m.f.m->FindDeep(&p.gameObject(), "ArmyHat"), nullptr);
  EXPECT_NE(m.f.m->FindDeep(&p.gameObject(), "CapHat"), nullptr);
  // Only the number is changed here; the cap is still on the head. The press must wrap 15 to 0 and
  // also take off the hat that is really worn.
  p.hatNo = 15;
  m.press(19);
  m.f.run.runFrames(1);
  EXPECT_EQ(p.hatNo, 0);
  EXPECT_EQ(m.f.m->FindDeep(&p.gameObject(), "CapHat"), nullptr);
  EXPECT_TRUE(m.f.run.log.contains("finddeep:Notfound name="));
}

TEST(TopMenu, BodyTypesCycleAndKeepMoneyAndHunger) {
  Menu m;
  ASSERT_TRUE(m.f.ready());
  const int sex0 = m.player().sex, model0 = m.player().model;
  // Five presses go once round the body types, so the sex and model at the end must equal those
  // saved here.
  for (int step = 0; step < 5; ++step) {
    SCOPED_TRACE(step);
    Character& before = m.player();
    before.money = 1234;
    before.hungry = 42;
    // A costume other than 0, so that the reset to 0 after the change can be seen.
    before.cosNo = 5;
    const eng::Vector3 at = before.transform().position();
    m.press(18);
    m.f.run.runFrames(2);
    Character* now = Main::rosterCharacter(2);
    ASSERT_NE(now, nullptr);
    ASSERT_EQ(Main::ch[2].get(), &now->gameObject());
    EXPECT_EQ(now->money, 1234);
    EXPECT_NEAR(now->hungry, 42, 0.01f);
    EXPECT_EQ(now->cosNo, 0);
    EXPECT_EQ(m.f.m->env1.cosNo, 0);
    EXPECT_GE(now->hp, 50);
    EXPECT_LE(now->hp, 100);
    EXPECT_FLOAT_EQ(now->hp, now->hpMax);
    EXPECT_EQ(now->sex, m.f.m->env1.sex);
    EXPECT_LT(eng::Vector3::distance(now->transform().position(), at), 0.5f);
  }
  EXPECT_EQ(m.player().sex, sex0);
  EXPECT_EQ(m.player().model, model0);
}

TEST(TopMenu, TurnsOrientationAndStudentCount) {
  Menu m;
  ASSERT_TRUE(m.f.ready());
  Character& p = m.player();
  p.transform().setEulerAngles({0, 0, 0});
  m.press(13);
  EXPECT_NEAR(p.transform().eulerAngles().y, 25, 0.01f);
  // Two turns of 25 degrees the other way lead from 25 to -25, which reads back as 335.
  m.press(14, 2);
  EXPECT_NEAR(p.transform().eulerAngles().y, 335, 0.01f);

  const bool land = m.f.m->env1.landScape;
  m.press(21);
  EXPECT_EQ(m.f.m->env1.landScape, !land);
  // `land` is the value before the press: a landscape flag that was on gives LandscapeRight, and
  // one that was off gives LandscapeLeft.
  EXPECT_EQ(eng::currentScreen().orientation(),
            land ? eng::ScreenOrientation::LandscapeRight : eng::ScreenOrientation::LandscapeLeft);

  std::vector<int> counts;
  m.f.m->env1.studentMax = -1;
  for (int i = 0; i < 5; ++i) {
    m.press(20);
    counts.push_back(m.f.m->env1.studentMax);
  }
  EXPECT_EQ(counts, (std::vector<int>{10, 20, 30, 40, -1}));
  // 25 is not one of the steps -1, 10, 20, 30 and 40, and the button leaves such a value
  // unchanged.
  m.f.m->env1.studentMax = 25;
  m.press(20);
  EXPECT_EQ(m.f.m->env1.studentMax, 25);
}

TEST(TopMenu, ThePageButtonsOpenTheirLinks) {
  Menu m;
  ASSERT_TRUE(m.f.ready());
  m.press(10);
  m.press(11);
  m.press(17);
  EXPECT_TRUE(m.f.run.log.contains("host: open link market://details?id="));
  EXPECT_TRUE(m.f.run.log.contains("host: open link https://"));
  // The two checks above look at the log of all three presses together. This one shows that none
  // of the three buttons ended in the line for a missing page.
  EXPECT_FALSE(m.f.run.log.contains("top menu: no page for button"));
}

}  // namespace
