// The setup menu's captions written from the settings, and the picture they
// select: the render resolution of each quality, the sun's shadows against
// the blob shadow, the outline shaders and the snow cover.
#include <gtest/gtest.h>

#include <string>

#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "engine/scene/object.h"
#include "engine/ui/text.h"
#include "game/canvas_session.h"
#include "game/game_fixture.h"
#include "game/ui/language_manager.h"

namespace {

using game::Main;
using game_test::CanvasSession;
using game_test::GameRun;

// The path is relative to the canvas and names the button, whose caption sits in a child called
// Text. No step is checked, so the path must lead to such a button.
std::string captionOf(GameRun& run, const std::string& path) {
  return run.find("/Canvas/" + path)->transform().find("Text")->gameObject().getComponent<eng::Text>()->text;
}

eng::Light& sunOf(Main& main) { return *main.sun->getComponent<eng::Light>(); }

// The shadow object itself stays. Whether it is seen depends on its renderer being enabled.
bool blobShadowShows(Main& main) { return main.shadow->getComponent<eng::Renderer>()->enabled; }

// Gives every test a loaded school with a started canvas session, the language table read in and
// the four panels whose captions are compared switched on.
class SettingsApplyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(run.loaded());
    s = game_test::startCanvasSession(run);
    Main::loadMultiLang();
    for (const char* panel : {"SetupMenu", "Chat", "Ghost", "TopMenu"}) Main::SetActive(Main::canvas, panel, true);
  }
  // The language is static and one test changes it. TearDown also runs after a failed ASSERT, so
  // the next test finds Chinese again.
  void TearDown() override { game::LanguageManager::mLanguage = game::Language::Chinese; }
  std::string caption(const std::string& path) { return captionOf(run, path); }

  GameRun run;
  CanvasSession s;
};

TEST_F(SettingsApplyTest, CaptionsFollowTheSettingsInEnglishAndChinese) {
  game::envData& env = s.main->env1;
  env.cars = 5;
  env.flyMode = 1;
  env.uniform = 3;
  env.uniform2 = 4;
  env.quality = 2;
  env.polMax = 3;
  env.ghostMax = 7;
  env.cameraSpeed = 0.7f;
  env.autoTalk = true;
  env.hairPsysics = false;
  env.shadow = true;
  env.fpsMode = 1;
  Main::ZombieSpawn = 2;
  s.main->noZombie = true;
  s.main->UImode = 1;
  struct Case {
    const char* button;
    const char* english;
    const char* chinese;
  };
  // Rows with the same text twice are captions that the English switch does not change. Button57
  // shows noZombie the other way round, so true reads as OFF, and the space at the end of its
  // Chinese text counts in the comparison.
  const Case cases[] = {
      {"Button56", "车辆 5", "车辆 5"},
      {"Button60", "Jump", "跳跃"},
      {"Button54", "Girls\nBlazer2", "女子\n西装2"},
      {"Button55", "Boys\nS/W mix", "男子\n夏冬混合"},
      {"Button43", "High\nQuality", "高画质"},
      {"Button49", "Police 3", "警察 3人"},
      {"Button50", "Ghost 7", "幽灵 7人"},
      {"Button36", "Camera Rotate\nSpeed = 0.7", "相机旋转\n速度 = 0.7"},
      {"Button42", "AutoTalk On", "自动攻击 开"},
      {"Button58", "Hair Psysics\nOff", "发物理\n关"},
      {"Button46", "Shadow On", "阴影 开"},
      {"Button57", "Zombie OFF", "僵尸 关 "},
      {"Button21", "僵尸 2/h", "僵尸 2/h"},
      {"Button61", "帧数 开", "帧数 开"},
      {"Button59", "界面:1", "界面:1"},
      {"Button17", "背景音乐:100%", "背景音乐:100%"},
  };
  // English comes first, so the Chinese captions are the ones left standing for the check after
  // the loop.
  for (bool english : {true, false}) {
    Main::English = english;
    s.main->setButton();
    for (const Case& c : cases)
      EXPECT_EQ(caption(std::string("SetupMenu/") + c.button), english ? c.english : c.chinese) << c.button;
  }
  // A value without a caption leaves the caption as it is.
  env.cars = 4;
  env.uniform = 12;
  // The texts expected next are those of the Chinese pass, made from 5 cars and uniform 3.
  s.main->setButton();
  EXPECT_EQ(caption("SetupMenu/Button56"), "车辆 5");
  EXPECT_EQ(caption("SetupMenu/Button54"), "女子\n西装2");
}

TEST_F(SettingsApplyTest, ThreeCaptionsGoThroughTheSpanishLookup) {
  s.main->env1.BloodOK2 = true;
  s.main->env1.chatOnOff = false;
  Main::BloodOk = true;
  // Spanish is a second flag on top of English, and both are set for it. With Spanish alone
  // cleared, the captions fall back to English.
  Main::English = Main::Spanish = true;
  s.main->setButton();
  EXPECT_EQ(caption("SetupMenu/Button13"), "Sangre Sí");
  EXPECT_EQ(caption("SetupMenu/Button37"), "Sangre en la ropa\nSí");
  EXPECT_EQ(caption("SetupMenu/Button51"), "Chat No");
  EXPECT_EQ(caption("SetupMenu/Button42"), "AutoTalk Off") << "the others stay English";
  Main::Spanish = false;
  s.main->setButton();
  EXPECT_EQ(caption("SetupMenu/Button13"), "BloodOK");
}

TEST_F(SettingsApplyTest, LowQualityDrawsAtMost1024WideWithoutShadowsOrOutline) {
  eng::Screen& screen = eng::currentScreen();
  game::envData& env = s.main->env1;
  struct Case {
    int quality;
    int width, height;  // before
    int afterWidth, afterHeight;
    const char* logged;
  };
  // Low quality brings the width down to 1024 and keeps the proportions: 1280x720 is scaled by 0.8
  // to 1024x576, and 2048x1152 is halved. A width of 800 is already below the limit and is not
  // enlarged. Going up to middle does not bring back the size that low took away.
  const Case cases[] = {
      {0, 1280, 720, 1024, 576, "low"},
      {1, 1024, 576, 1024, 576, "middle"},  // from low: kept
      {0, 800, 450, 800, 450, "low"},
      {0, 2048, 1152, 1024, 576, "low"},
      {2, 1280, 720, 1280, 720, "high"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.logged + std::to_string(c.width));
    // The size is set anew in each pass because the one before may have reduced it.
    screen.setResolution(c.width, c.height, false);
    env.quality = c.quality;
    // Both start switched on, so when they are off after a low pass it was setButton that cleared
    // them.
    env.shadow = env.outline = true;
    // Emptied so that the quality's word can only come from the call below.
    run.log.clear();
    s.main->setButton();
    EXPECT_TRUE(run.log.contains(c.logged));
    EXPECT_EQ(screen.width(), c.afterWidth);
    EXPECT_EQ(screen.height(), c.afterHeight);
    const bool low = c.quality == 0;
    EXPECT_EQ(env.shadow, !low);
    EXPECT_EQ(env.outline, !low);
    // Exactly one kind of shadow is in use: the blob under low quality, the sun's hard shadows
    // otherwise.
    EXPECT_EQ(blobShadowShows(*s.main), low);
    EXPECT_EQ(sunOf(*s.main).shadows, low ? eng::LightShadows::None : eng::LightShadows::Hard);
    EXPECT_EQ(caption("SetupMenu/Button53"), low ? "轮廓 关" : "轮廓 开");
  }
}

TEST_F(SettingsApplyTest, RoomAndTopMenuCaptions) {
  game::envData& env = s.main->env1;
  env.chatRoomNo = 1;
  Main::English = true;
  s.main->setButton();
  // In English, room 1 is moved to room 0, the World room. The setting itself changes, not just
  // its caption.
  EXPECT_EQ(env.chatRoomNo, 0);
  EXPECT_EQ(caption("Chat/Button (2)"), "World");
  // The caption counts one lower than the setting, so room 3 reads Room.2.
  env.chatRoomNo = 3;
  // The caption shows four more than the setting, 14 for 10.
  env.studentMax = 10;
  env.sex = 0;
  // Models count from 0 and captions from 1, so model 1 reads as 2.
  env.model = 1;
  s.main->setButton();
  EXPECT_EQ(caption("Chat/Button (2)"), "Room.2");
  EXPECT_EQ(caption("Ghost/Button (1)"), "Room.2");
  EXPECT_EQ(caption("TopMenu/Button20"), "Students\n14");
  // The body's caption and the ghost button follow the stored language.
  EXPECT_EQ(caption("TopMenu/Button18"), "女孩2");
  EXPECT_EQ(caption("Ghost/Button"), "位置更新");
  // The two language switches now point opposite ways, so each caption below shows which of them
  // it follows: the body and ghost buttons take the stored language, the room captions take
  // Main::English.
  game::LanguageManager::mLanguage = game::Language::English;
  Main::English = false;
  env.chatRoomNo = 1;
  s.main->setButton();
  EXPECT_EQ(caption("TopMenu/Button18"), "Girl2");
  EXPECT_EQ(caption("Ghost/Button"), "Position Update");
  EXPECT_EQ(caption("Chat/Button (2)"), "房间");
  EXPECT_EQ(caption("Ghost/Button (1)"), "日本");
}

TEST_F(SettingsApplyTest, SnowAndOutlineSetTheShadersOfTheirLists) {
  Main& m = *s.main;
  ASSERT_FALSE(m.snowMaterials.empty());
  const eng::MaterialHandle ground = eng::findMaterial(m.snowMaterials.front());
  m.setSnow(0.3f);
  const std::string onceShader = ground->shader;
  const float once = ground->getFloat(eng::Shaders::kSnowAmount);
  // The same amount a second time must change nothing: the shader stays the snow one and the
  // amount stays 0.3 instead of adding up.
  m.setSnow(0.3f);
  EXPECT_EQ(ground->shader, onceShader);
  EXPECT_EQ(ground->shader, eng::Shaders::kSnow);
  EXPECT_FLOAT_EQ(ground->getFloat(eng::Shaders::kSnowAmount), once);
  EXPECT_FLOAT_EQ(once, 0.3f);
  EXPECT_FLOAT_EQ(m.snowAmount, 0.3f);
  // No snow means the plain diffuse shader, not the snow shader with an amount of 0.
  m.setSnow(0);
  EXPECT_EQ(ground->shader, eng::Shaders::kDiffuse);

  ASSERT_FALSE(m.hairMaterials.empty());
  ASSERT_FALSE(m.faceMaterials.empty());
  ASSERT_FALSE(m.maleHairFace.empty());
  // The first material speaks for its whole list.
  const auto shaderOf = [](const std::vector<std::string>& list) { return eng::findMaterial(list.front())->shader; };
  for (bool outline : {true, false}) {
    m.env1.outline = outline;
    m.setOutline();
    EXPECT_EQ(shaderOf(m.hairMaterials), outline ? eng::Shaders::kToonOutline : eng::Shaders::kToonPlain);
    EXPECT_EQ(shaderOf(m.costuneMaterials), outline ? eng::Shaders::kToonOutline : eng::Shaders::kToonPlain);
    // Faces keep their outline whatever the setting. The male hair and face list changes, but it
    // falls back to the ordinary outline shader and not to the plain one.
    EXPECT_EQ(shaderOf(m.faceMaterials), eng::Shaders::kToonOutline);
    EXPECT_EQ(shaderOf(m.maleHairFace), outline ? eng::Shaders::kToonHairOutline : eng::Shaders::kToonOutline);
  }
}

TEST(SettingsApplyRestart, ASecondStartAppliesTheSavedQualityShadowAndOutline) {
  {
    GameRun first;
    ASSERT_TRUE(first.loaded());
    CanvasSession s = game_test::startCanvasSession(first);
    s.main->env1.quality = 2;
    s.main->env1.shadow = true;
    s.main->env1.outline = true;
    ASSERT_TRUE(s.main->envSave());
    first.keepData();
  }
  GameRun second(1, 60, "School", false);
  ASSERT_TRUE(second.loaded());
  // setButton is not called by this test, so everything checked below has to be applied by the
  // start-up itself.
  second.startUp();
  Main& m = *second.main();
  EXPECT_TRUE(second.log.contains("high"));
  EXPECT_EQ(sunOf(m).shadows, eng::LightShadows::Hard);
  EXPECT_FALSE(blobShadowShows(m));
  EXPECT_EQ(eng::findMaterial(m.hairMaterials.front())->shader, eng::Shaders::kToonOutline);
  EXPECT_EQ(captionOf(second, "SetupMenu/Button43"), "高画质");
}

}  // namespace
