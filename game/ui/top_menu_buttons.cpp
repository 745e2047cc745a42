// The top menu (group 1): the ways into play (1, 12, 2, 16), the dressing
// buttons that edit the player's look before play, the body type, the hat,
// the figure turns, two start-up settings and three outside pages.
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/data/fields.h"
#include "engine/data/json_record.h"
#include "engine/host/host.h"
#include "engine/render/screen.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "game/character/character.h"
#include "game/character/walk_support.h"
#include "game/manager/main.h"
#include "game/manager/scene_util.h"

namespace game {

namespace {

constexpr float kTurnDegrees = 25;

// The outside pages of buttons 10, 11 and 17, from assets/project.json.
struct OutsidePages {
  // Just the id, to which openPage() adds the market prefix; the other two fields are used as
  // complete links.
  std::string storeId;
  std::string makerPage;
  std::string creditsPage;
  void fields(eng::FieldVisitor& v) {
    v("storeId", storeId);
    v("makerPage", makerPage);
    v("creditsPage", creditsPage);
  }
};

const OutsidePages& outsidePages() {
  // Read once, on first use. If the resource can't be read the fields stay empty, and openPage()
  // logs a warning instead of opening anything.
  static const OutsidePages pages = [] {
    OutsidePages p;
    if (const auto text = eng::readResourceText("project.json")) eng::fromJsonText(*text, p);
    return p;
  }();
  return pages;
}

void openPage(int button) {
  const OutsidePages& pages = outsidePages();
  std::string url;
  // The id is tested here because the prefix alone would make a non-empty link and pass the empty
  // test below.
  if (button == 10 && !pages.storeId.empty()) {
    url = "market://details?id=";
    url += pages.storeId;
  } else if (button == 11) {
    url = pages.makerPage;
  } else if (button == 17) {
    url = pages.creditsPage;
  }
  if (url.empty()) {
    eng::logWarning("top menu: no page for button " + std::to_string(button));
    return;
  }
  eng::host().openLink(url);
}

void greet(Character& player) {
  static constexpr const char* kGreetings[] = {"Greet", "Greet2", "Greet4", "Joy"};
  if (eng::Animator* a = animatorOf(player)) a->setTrigger(kGreetings[eng::gameRandom().range(0, 3)]);
}

// The top menu's costume steps (the setup menu has its own rules).
void costumeStep(const Main& main, Character& player, int step) {
  int& cos = player.cosNo;
  cos += step;
  const int naokoCount = static_cast<int>(main.naokoMaterials.size());
  if (step > 0) {
    if (player.sex == 0) {
      // Female costumes skip 13 to 29: forward 12 becomes 13 and then 30, and backward 30 becomes
      // 29 and then 12. The wrap tests follow, so if the model's last costume is below 30 the jump
      // ends at 0.
      if (cos == 13) cos = 30;
      if (player.model == 2 && cos >= naokoCount) cos = 0;
      if (player.model == 1 && cos > main.cosNoMax1) cos = 0;
      if (player.model == 0 && cos > main.cosNoMax) cos = 0;
    } else if (cos >= 11) {
      cos = 0;
    }
    return;
  }
  if (player.sex == 0) {
    if (cos < 0) {
      // A step back from 0 gives -1 and goes to the model's last costume. Models 0 and 1 hold that
      // number itself, while model 2 takes it from a count, so 5 materials end at 4.
      if (player.model == 0) cos = main.cosNoMax;
      if (player.model == 1) cos = main.cosNoMax1;
      if (player.model == 2) cos = naokoCount - 1;
    }
    if (cos == 29) cos = 12;
  } else if (cos < 0) {
    // Male costumes run from 0 to 10 in both directions here.
    cos = 10;
  }
}

void nextHat(Main& main, Character& player) {
  // Hat 0 means bareheaded and hat n is entry n - 1 of the list. With 3 hats the number goes 0, 1,
  // 2, 3 and then back to 0.
  if (++player.hatNo >= static_cast<int>(main.hats.size()) + 1) player.hatNo = 0;
  eng::SceneObject* body = &player.gameObject();
  eng::Scene& scene = main.gameObject().scene();
  // The helmet and any listed hat found on the body are removed before the new one is put on, so
  // hats don't pile up. This also runs for hat 0, which is how the last hat comes off.
  if (eng::SceneObject* helmet = main.FindDeep(body, "Soldier_helmet")) scene.destroy(helmet);
  for (const std::string& hat : main.hats)
    if (eng::SceneObject* worn = main.FindDeep(body, hat)) scene.destroy(worn);
  if (player.hatNo > 0) {
    const std::string path = "hats/" + main.hats[static_cast<std::size_t>(player.hatNo - 1)];
    if (eng::SceneObject* hat = instantiateNamed(path, {}, {}))
      player.AcceEquip(hat);
    else
      eng::logWarning("top menu: no hat template " + path);
  }
}

}  // namespace

// The four ways into play leave the switch by break and go on to the calls at the end. The other
// buttons return from their own case, so the menu stays as it is.
void Main::topMenuButtonClick(int b) {
  Character* player = cc.get();
  auto reapplyLook = [this] { startRoutine(ChangeElements(0).named("ChangeElements")); };
  auto reattachRibbon = [player] {
    if (eng::SceneObject* ribbon = player->ribbonObj.get()) player->AcceEquip(ribbon);
  };
  const bool female = player && player->sex == 0;
  switch (b) {
    case 1:
      loadGameMode = 0;
      // Modes 0 and 1 each set noZombie, so a value left from an earlier choice doesn't carry
      // over; modes 2 and 3 keep the current one.
      noZombie = false;
      break;
    case 12:
      loadGameMode = 1;
      noZombie = true;
      break;
    case 2:
      loadGameMode = 2;
      break;
    case 16:
      loadGameMode = 3;
      break;
    case 4:
    case 15:
      if (!player) return;
      costumeStep(*this, *player, b == 15 ? 1 : -1);
      reapplyLook();
      greet(*player);
      return;
    case 5:
      if (!player) return;
      if (++player->hairColor > (female ? 12 : 4)) player->hairColor = 0;
      reapplyLook();
      return;
    case 6:
    case 7:
      if (!player) return;
      player->hairNo += b == 7 ? 1 : -1;
      if (female) {
        // Female hair runs 1 to 16, then 32 and 33. Forward, 16 becomes 17 and then 32, and 33
        // becomes 34 and then 1; backward, 1 becomes 0 and then 33, and 32 becomes 31 and then 16.
        if (b == 7 && player->hairNo == 17) player->hairNo = 32;
        if (b == 7 && player->hairNo >= 34) player->hairNo = 1;
        if (b == 6 && player->hairNo <= 0) player->hairNo = 33;
        if (b == 6 && player->hairNo == 31) player->hairNo = 16;
      } else {
        if (player->hairNo >= 5) player->hairNo = 0;
        if (player->hairNo < 0) player->hairNo = 3;
      }
      reattachRibbon();
      reapplyLook();
      return;
    case 8:
      if (!player) return;
      if (++player->eyeColor > (female ? 12 : 7)) player->eyeColor = 0;
      reapplyLook();
      return;
    case 9:
      if (!player) return;
      if (++player->megane > 5) player->megane = 0;
      reapplyLook();
      return;
    case 10:
    case 11:
    case 17:
      openPage(b);
      return;
    case 13:
    case 14:
      if (player) player->transform().rotate(eng::Vector3::up(), b == 13 ? kTurnDegrees : -kTurnDegrees);
      return;
    case 18:
      changeBodyType();
      return;
    case 19:
      playSound(se22);
      if (player) nextHat(*this, *player);
      return;
    case 20: {
      int& max = env1.studentMax;
      // Steps -1, 10, 20, 30, 40 and back to -1, where -1 is the caption's ALL. Any other stored
      // value matches neither test and stays unchanged.
      if (max == -1 || max == 10 || max == 20 || max == 30) max = max == -1 ? 10 : max + 10;
      else if (max == 40) max = -1;
      setButton();
      return;
    }
    case 21:
      playSound(se22);
      env1.landScape = !env1.landScape;
      // The flag is flipped first, so the screen and the caption set by setButton() both follow
      // the new side.
      eng::currentScreen().setOrientation(env1.landScape ? eng::ScreenOrientation::LandscapeLeft
                                                         : eng::ScreenOrientation::LandscapeRight);
      setButton();
      return;
    default:
      return;
  }
  // Reached by buttons 1, 12, 2 and 16 alone, with loadGameMode already set for what follows.
  allWindowFalse();
  afterLookingAd();
}

}  // namespace game
