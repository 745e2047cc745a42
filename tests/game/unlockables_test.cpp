// The player's unlockable accessories: each button's toggles and swaps of
// worn things (which rely on a destroyed object being found until the end of
// its frame), hair and costume items, and the host's reward after a video.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/math/quaternion.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "game/character/character.h"
#include "game/combat_scene.h"
#include "game/game_fixture.h"
#include "game/manager/main.h"
#include "game/manager/scene_util.h"
#include "game/services/save_data.h"

namespace {

using eng::SceneObject;
using game::Character;
using game::Main;
using game::SaveData;
using game_test::GameRun;

// Every worn thing the buttons put on or take off, by exact name.
const std::vector<std::string> kWearables = {
    "Neko01",    "Neko02",    "Neko03",     "Headphone", "healthMask", "healthMask2", "healthMask3", "ribbon",
    "ribbon 1",  "ribbon 2",  "ribbon 3",   "ribbon 4",  "ribbon 5",   "ribbon 6",    "bigRibbon",   "Soldier_helmet",
    "Hairband",  "HairBand2", "XmasHat",    "PoliceCap", "nurseHat",   "CowboyHat",   "scarf",       "FoxEar",
    "witchCap"};

std::set<std::string> worn(Character& p) {
  std::set<std::string> out;
  for (const std::string& name : kWearables)
    if (Character::FindDeep2(&p.gameObject(), name)) out.insert(name);
  return out;
}

struct Player {
  Main* main = nullptr;
  Character* p = nullptr;
};

Player start(GameRun& run) {
  combat_scene::Scene s = combat_scene::start(run);
  return {s.main, s.player};
}

// Takes everything off and clears the numbers the buttons keep.
void undress(GameRun& run, Character& p) {
  for (const std::string& name : kWearables)
    while (SceneObject* o = Character::FindDeep2(&p.gameObject(), name)) {
      o->setName("taken off");  // still found until the frame ends
      run.scene().destroy(o);
    }
  run.runFrames(1);
  p.nekoMimi = 0;
  p.headphone = 0;
  p.ribbonObj = {};
}

TEST(Unlockables, PressSequencesToggleAndSwapWornThings) {
  GameRun run;
  Player s = start(run);
  ASSERT_TRUE(s.main && s.p && s.p->playerHead);
  struct Row {
    std::vector<int> presses;
    std::set<std::string> worn;
    int nekoMimi;
    int headphone;
  };
  const std::vector<Row> rows = {
      // Cat ears: with any on, a button only takes them off.
      {{3}, {"Neko02"}, 2, 0},
      {{3, 2}, {}, 0, 0},
      {{3, 2, 2}, {"Neko01"}, 1, 0},
      {{38, 3}, {}, 0, 0},
      // Headphones: another pair replaces them, the same pair takes them off.
      {{17}, {"Headphone"}, 0, 17},
      {{17, 18}, {"Headphone"}, 0, 18},
      {{17, 18, 18}, {}, 0, 0},
      {{16, 21}, {"Headphone"}, 0, 21},
      // Masks.
      {{47}, {"healthMask2"}, 0, 0},
      {{47, 47}, {}, 0, 0},
      {{47, 48}, {"healthMask3"}, 0, 0},
      {{47, 46}, {}, 0, 0},
      {{46}, {"healthMask"}, 0, 0},
      // Ribbons: a numbered one replaces another; the plain one only takes off.
      {{34}, {"ribbon 3"}, 0, 0},
      {{34, 34}, {}, 0, 0},
      {{34, 32}, {"ribbon 1"}, 0, 0},
      {{34, 31}, {}, 0, 0},
      {{31}, {"ribbon"}, 0, 0},
      {{31, 51}, {"ribbon", "bigRibbon"}, 0, 0},
      // Headwear that excludes other headwear.
      {{23}, {"Soldier_helmet"}, 0, 0},
      {{23, 30}, {"PoliceCap"}, 0, 0},
      {{30, 23}, {"Soldier_helmet"}, 0, 0},
      {{23, 50}, {"nurseHat"}, 0, 0},
      {{50, 30}, {"PoliceCap"}, 0, 0},
      {{24, 55, 56, 42, 57}, {"Hairband", "HairBand2", "FoxEar", "scarf", "witchCap"}, 0, 0},
      {{24, 55, 56, 42, 57, 24, 55, 56, 42, 57}, {}, 0, 0},
  };
  for (const Row& row : rows) {
    std::string what = "presses";
    for (int b : row.presses) {
      what += ' ';
      what += std::to_string(b);
    }
    undress(run, *s.p);
    for (int b : row.presses) {
      s.main->setLockItems(b);
      run.runFrames(1);  // what was taken off is gone
    }
    EXPECT_EQ(worn(*s.p), row.worn) << what;
    EXPECT_EQ(s.p->nekoMimi, row.nekoMimi) << what;
    EXPECT_EQ(s.p->headphone, row.headphone) << what;
    for (const std::string& name : row.worn) {
      SceneObject* o = Character::FindDeep2(&s.p->gameObject(), name);
      const SceneObject* bone = name == "scarf" ? s.p->playerNeck.get() : s.p->playerHead.get();
      EXPECT_EQ(o->transform().parent(), &bone->transform()) << what << ": " << name;
    }
    if (row.worn.count("ribbon 1")) {
      EXPECT_EQ(s.p->ribbonObj->name(), "ribbon 1") << what;
    }
    if (row.worn.count("bigRibbon")) {
      EXPECT_EQ(s.p->ribbonObj->name(), "bigRibbon") << what;
    }
  }
}

TEST(Unlockables, TheChristmasHatTakesOffTheOtherHeadwear) {
  GameRun run;
  Player s = start(run);
  ASSERT_TRUE(s.main && s.p && s.p->playerHead);
  // The list's "Hat" finds the nurse cap by containment.
  for (const char* hat : {"nurseHat", "hats/CowboyHat"}) {
    undress(run, *s.p);
    for (const std::string path : {"Soldier_helmet", "Hairband", hat}) {
      SceneObject* o = game::instantiateNamed(path, {}, eng::Quaternion::identity());
      ASSERT_TRUE(o) << path;
      s.p->AcceEquip(o);
    }
    ASSERT_EQ(worn(*s.p).size(), 3u) << hat;
    s.main->setLockItems(45);
    run.runFrames(1);
    EXPECT_EQ(worn(*s.p), (std::set<std::string>{"XmasHat"})) << hat;
  }
}

TEST(Unlockables, HairAndCostumeItems) {
  GameRun run;
  Player s = start(run);
  ASSERT_TRUE(s.main && s.p);
  Character& p = *s.p;
  const auto bodyMesh = [&] {
    const auto* skin = p.skinRender ? p.skinRender->getComponent<eng::SkinnedMeshRenderer>() : nullptr;
    return skin && skin->sharedMesh() ? skin->sharedMesh()->name : std::string();
  };
  ASSERT_EQ(p.sex, 0);
  ASSERT_EQ(p.model, 0);

  s.main->setLockItems(12);  // no button, still a costume
  EXPECT_EQ(p.cosNo, 21);
  s.main->setLockItems(4);
  EXPECT_EQ(p.hairNo, 17);
  s.main->setLockItems(68);
  EXPECT_EQ(p.hairNo, 46);

  // The long skirt stays under a later costume's colour.
  s.main->setLockItems(27);
  EXPECT_TRUE(p.isLongSkirt);
  EXPECT_EQ(p.cosNo, 25);
  const std::string longSkirt = bodyMesh();
  EXPECT_EQ(longSkirt, s.main->humanoidMeshes[10]);
  s.main->setLockItems(7);
  EXPECT_EQ(p.cosNo, 16);
  EXPECT_TRUE(p.isLongSkirt);
  EXPECT_EQ(bodyMesh(), longSkirt);

  // The bad girl's outfit: her mesh on a girl, nothing on a boy.
  s.main->setLockItems(52);
  EXPECT_EQ(p.cosNo, 41);
  EXPECT_EQ(bodyMesh(), s.main->badGirlMesh);
  p.cosNo = 3;
  p.sex = 1;
  const std::string before = bodyMesh();
  s.main->setLockItems(52);
  EXPECT_EQ(p.cosNo, 3);
  EXPECT_EQ(bodyMesh(), before);
}

TEST(Unlockables, AMissingTemplatePutsNothingOn) {
  GameRun run;
  Player s = start(run);
  ASSERT_TRUE(s.main && s.p);
  undress(run, *s.p);
  s.main->gameItems[12] = "no such helmet";
  run.log.clear();
  for (int i = 0; i < 2; ++i) {
    s.main->setLockItems(23);
    run.runFrames(1);
  }
  EXPECT_TRUE(worn(*s.p).empty());
  EXPECT_EQ(run.log.count("setLockItems: no template \"no such helmet\""), 1);
}

TEST(Unlockables, TheRewardUnlocksSavesAndWearsTheItem) {
  GameRun run;
  Player s = start(run);
  ASSERT_TRUE(s.main && s.p);
  undress(run, *s.p);
  constexpr int kFoxEar = 56;
  ASSERT_EQ(s.main->env1.lockItem[kFoxEar - 2], 0);
  ASSERT_GT(s.main->LockItems.size(), static_cast<std::size_t>(kFoxEar - 2));
  s.main->LockItems[kFoxEar - 2]->setActive(true);
  s.main->KakuninVAR = kFoxEar;
  Main::pause = true;
  s.main->SkinCallBack();
  EXPECT_FALSE(Main::pause);
  EXPECT_EQ(s.main->env1.lockItem[kFoxEar - 2], 1);
  EXPECT_FALSE(s.main->LockItems[kFoxEar - 2]->activeSelf());
  EXPECT_EQ(worn(*s.p), (std::set<std::string>{"FoxEar"}));
  SaveData::reopen();
  EXPECT_EQ(SaveData::GetClass("env1", game::envData{}).lockItem[kFoxEar - 2], 1);

  // A reward for no item unlocks nothing and still resumes the game.
  for (int v : {1, 69}) {
    s.main->KakuninVAR = v;
    Main::pause = true;
    run.log.clear();
    s.main->SkinCallBack();
    EXPECT_FALSE(Main::pause) << v;
    EXPECT_TRUE(run.log.contains("SkinCallBack: no accessory " + std::to_string(v))) << v;
  }
  int unlocked = 0;
  for (int slot : s.main->env1.lockItem) unlocked += slot;
  EXPECT_EQ(unlocked, 1);
}

}  // namespace
