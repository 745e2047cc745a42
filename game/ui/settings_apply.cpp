// The setup menu's captions from the live settings, and the picture the
// settings select: the render resolution of the quality, the sun's shadows
// (or the blob shadow instead), the outline shaders of the characters and the
// snow on the scenery.
#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/ui/text.h"
#include "game/manager/main.h"
#include "game/manager/scene_util.h"
#include "game/ui/language_manager.h"
#include "game/ui/settings_captions.h"

namespace game {

namespace {

// Low quality draws at most this many pixels wide.
constexpr float kLowQualityWidth = 1024;

// The caption of a button of a panel: the "Text" of its child path.
void setCaption(eng::SceneObject& panel, const std::string& element, const std::string& text) {
  // The path is relative to the panel, so "Button36" leads to "Button36/Text". Without that child
  // or its Text component the call does nothing.
  eng::Transform* label = panel.transform().find(element + "/Text");
  if (!label) return;
  if (auto* t = label->gameObject().getComponent<eng::Text>()) t->text = text;
}

// A null text means the setting's value has no entry in its caption table; the button then keeps
// the caption it had.
void setButtonCaption(eng::SceneObject& panel, int button, const std::string* text) {
  if (text) setCaption(panel, "Button" + std::to_string(button), *text);
}

std::string oneDecimal(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", value);
  return text;
}

std::string joined(const char* head, int value, const char* tail = "") {
  std::string text = head;
  text += std::to_string(value);
  text += tail;
  return text;
}

void setShaders(const std::vector<std::string>& names, std::string_view shader) {
  for (const std::string& name : names)
    if (eng::MaterialHandle m = eng::findMaterial(name)) m->shader = std::string(shader);
}

}  // namespace

// Refreshes each panel on its own and skips one that isn't found. It also writes settings: low
// quality clears the shadow and outline, and an English menu moves chat room 1 to 0. A caller that
// saves should therefore call this before envSave().
void Main::setButton() {
  eng::Scene& scene = gameObject().scene();
  const SettingsCaptions& t = settingsCaptions();
  const bool english = English;
  // Button 23 sets both English and Spanish for Spanish play, so that language picks the English
  // captions here too.
  auto pick = [english](const std::string& en, const std::string& zh) { return english ? en : zh; };

  if (eng::SceneObject* hud = scene.find("/Canvas/Game"))
    if (eng::Transform* chatButton = hud->transform().find("Button8"))
      chatButton->gameObject().setActive(env1.chatOnOff && UImode == 0);

  // The resolution and the sun's shadows are set inside this block as well, so this method leaves
  // them alone when the setup menu isn't found.
  if (eng::SceneObject* menu = scene.find("/Canvas/SetupMenu")) {
    // Takes the text for the on or off state in the menu's language and passes it through TL()
    // when the table entry asks for it. A button without an entry keeps its text.
    auto toggle = [&](int button, bool on) {
      const ToggleCaption* c = t.toggle(button);
      if (!c) return;
      const std::string text = on ? pick(c->englishOn, c->chineseOn) : pick(c->englishOff, c->chineseOff);
      setCaption(*menu, "Button" + std::to_string(button), c->translate ? TL(text) : text);
    };
    setButtonCaption(*menu, 56, SettingsCaptions::byValue(t.carCounts, t.carCaptions, env1.cars));
    setButtonCaption(*menu, 17, SettingsCaptions::byValue(t.volumes, t.musicCaptions, env1.vol1));
    setButtonCaption(*menu, 52, SettingsCaptions::byValue(t.volumes, t.effectCaptions, env1.vol2));
    toggle(61, env1.fpsMode != 0);
    toggle(60, env1.flyMode != 0);
    setButtonCaption(*menu, 59, SettingsCaptions::at(t.uiModeCaptions, UImode));
    toggle(58, env1.hairPsysics);
    toggle(25, env1.axis != 0);
    toggle(26, vr != 0);
    toggle(13, BloodOk);
    toggle(37, env1.BloodOK2);
    toggle(51, env1.chatOnOff);
    setButtonCaption(*menu, 21, SettingsCaptions::at(t.zombieCaptions, ZombieSpawn));
    setCaption(*menu, "Button36", (english ? "Camera Rotate\nSpeed = " : "相机旋转\n速度 = ") + oneDecimal(env1.cameraSpeed));
    toggle(38, env1.Fps);
    toggle(42, env1.autoTalk);
    toggle(45, env1.autoCam);
    // Keeps the caption lookup and the branch below in range: a stored 5 counts as 2 and a stored
    // -1 as 0. The setting itself isn't changed here.
    const int quality = std::clamp(env1.quality, 0, 2);
    setButtonCaption(*menu, 43, SettingsCaptions::at(english ? t.qualityEnglish : t.qualityChinese, quality));
    setCaption(*menu, "Button49", english ? joined("Police ", env1.polMax) : joined("警察 ", env1.polMax, "人"));
    setCaption(*menu, "Button50", english ? joined("Ghost ", env1.ghostMax) : joined("幽灵 ", env1.ghostMax, "人"));
    setButtonCaption(*menu, 54,
                     SettingsCaptions::at(english ? t.girlsUniformEnglish : t.girlsUniformChinese, env1.uniform));
    setButtonCaption(*menu, 55, SettingsCaptions::at(english ? t.boysUniformEnglish : t.boysUniformChinese, env1.uniform2));

    // The two higher qualities draw at the resolution there is; low quality
    // at most 1024 wide, without the sun's shadows and outlines.
    eng::Screen& screen = eng::currentScreen();
    auto* light = componentAt<eng::Light>(sun);
    if (quality == 0) {
      eng::logMessage("low");
      // These are the settings themselves, so a later return to a higher quality doesn't bring
      // them back; each has to be switched on again.
      env1.shadow = false;
      env1.outline = false;
      // Needed because the flag has just been cleared. The higher qualities don't swap shaders
      // here, which is why button 53 calls setOutline() itself.
      setOutline();
      // A screen of 2048 by 1536 gives a scale of 0.5 and is drawn at 1024 by 768. At 800 wide the
      // ratio 1.28 is capped to 1, and the test below skips the call.
      const float scale = std::min(kLowQualityWidth / static_cast<float>(screen.width()), 1.0f);
      if (static_cast<float>(screen.width()) * scale < static_cast<float>(screen.width()))
        screen.setResolution(static_cast<int>(static_cast<float>(screen.width()) * scale),
                             static_cast<int>(static_cast<float>(screen.height()) * scale), true);
    } else {
      eng::logMessage(quality == 2 ? "high" : "middle");
      screen.setResolution(screen.width(), screen.height(), true);
    }
    // The captions of buttons 53 and 46 wait until after the quality branch, which may just have
    // turned both settings off; set earlier, they could show the old state.
    toggle(53, env1.outline);
    // The sun's shadow replaces the blob under the player.
    setRendererEnabled(shadow, !env1.shadow);
    if (light) light->shadows = env1.shadow ? eng::LightShadows::Hard : eng::LightShadows::None;
    toggle(46, env1.shadow);
    toggle(57, noZombie);
  }

  if (eng::SceneObject* chat = scene.find("/Canvas/Chat")) {
    // Room 1 has no English caption on this panel, so the setting itself moves to 0, shown as
    // "World". The ghost panel below then reads 0 as well.
    if (english && env1.chatRoomNo == 1) env1.chatRoomNo = 0;
    // Rooms 2 to 4 are shown one lower, so room 3 reads "Room.2".
    const int room = env1.chatRoomNo;
    std::string caption;
    if (english)
      caption = room >= 2 && room <= 4 ? joined("Room.", room - 1) : "World";
    else
      caption = room == 1 ? "房间" : room >= 2 && room <= 4 ? joined("房间", room - 1) : "全世界";
    setCaption(*chat, "Button (2)", caption);
  }

  if (eng::SceneObject* ghost = scene.find("/Canvas/Ghost")) {
    const bool englishPlates = LanguageManager::mLanguage == Language::English;
    setCaption(*ghost, "Button", englishPlates ? "Position Update" : "位置更新");
    const int room = env1.chatRoomNo;
    std::string caption;
    if (room == 1)
      caption = english && englishPlates ? "Japan" : "日本";
    else if (room >= 2 && room <= 4)
      caption = joined(english ? "Room." : "房间", room - 1);
    else
      caption = english ? "World" : "全世界";
    setCaption(*ghost, "Button (1)", caption);
  }

  if (eng::SceneObject* top = scene.find("/Canvas/TopMenu")) {
    setCaption(*top, "Button21", env1.landScape ? pick("LandScape\nLeft", "背景\n左") : pick("LandScape\nRight", "背景\n右"));
    // A limit of -1 reads as ALL; any other value is shown with 4 added, so 10 reads 14.
    setCaption(*top, "Button20", env1.studentMax == -1 ? pick("Students\nALL", "学生数\n全员")
                                                       : pick("Students\n", "学生数\n") + std::to_string(env1.studentMax + 4));
    // The body's caption follows the stored language, not the menus' one.
    const bool englishBody = LanguageManager::mLanguage == Language::English;
    std::string body;
    // Any sex other than 0 and any model outside 0 to 3 reads as Boy, which leaves just models 2
    // and 3 for the last branch.
    if (env1.sex != 0 || env1.model < 0 || env1.model > 3)
      body = englishBody ? "Boy" : "男孩";
    else if (env1.model == 0)
      body = englishBody ? "Girl1" : "女孩1";
    else if (env1.model == 1)
      body = englishBody ? "Girl2" : "女孩2";
    else
      body = env1.model == 2 ? "Naoko" : "Sakura";
    setCaption(*top, "Button18", body);
  }
}

void Main::setOutline() {
  const std::string_view chosen = env1.outline ? eng::Shaders::kToonOutline : eng::Shaders::kToonPlain;
  if (Character* player = rosterCharacter(playerNo))
    for (const eng::ObjectRef* hair : {&player->myHair2, &player->myHair3})
      if (auto* renderer = componentAt<eng::Renderer>(*hair))
        if (eng::MaterialHandle m = renderer->material()) m->shader = std::string(chosen);
  for (const std::vector<std::string>* list :
       {&hairMaterials, &costuneMaterials, &maleCos, &NakahairMaterials, &hair01, &hair02, &hair03, &hair04, &hair05,
        &hair06, &hair07, &hair08, &hair09, &hair10, &hair11})
    setShaders(*list, chosen);
  // Faces get the outline shader in both states, and the maleHairFace materials move between two
  // outline shaders, so neither list takes the plain one.
  setShaders(faceMaterials, eng::Shaders::kToonOutline);
  setShaders(maleHairFace, env1.outline ? eng::Shaders::kToonHairOutline : eng::Shaders::kToonOutline);
}

void Main::setSnow(float amount) {
  snowAmount = amount;
  for (const std::string& name : snowMaterials) {
    eng::MaterialHandle m = eng::findMaterial(name);
    if (!m) continue;
    // Any non-zero amount selects the snow shader and then sets its parameter. Exactly 0 puts the
    // material on kDiffuse whatever it had before, so snowMaterials should name materials whose
    // bare look is diffuse.
    if (amount != 0) {
      m->shader = std::string(eng::Shaders::kSnow);
      m->setFloat(eng::Shaders::kSnowAmount, amount);
    } else {
      m->shader = std::string(eng::Shaders::kDiffuse);
    }
  }
}

}  // namespace game
