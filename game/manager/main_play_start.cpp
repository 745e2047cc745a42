// Leaving the top menu for play: the first hints, the player placed, the HUD
// shown, the settings saved and the population routine started; and the
// binding of the school objects the day needs at each play start.
#include <string>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/render/light.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/ui/image.h"
#include "game/manager/main.h"
#include "game/manager/scene_util.h"
#include "game/services/installation_ids.h"

namespace game {
namespace {

// Silent outside play counts 1 to 3, and the same check keeps playCount - 1 inside the three
// balloons: count 2 shows entry 1. In English the balloon comes at count 1 only, the message at
// all three.
void showFirstPlayHints(Character& player, int playCount) {
  if (playCount < 1 || playCount > 3) return;
  if (Main::English) {
    player.showMessage("A hint of how to play is displayed when you press HELP");
    if (playCount == 1) player.showTalkText("Hello");
    return;
  }
  player.showMessage("当你按下HELP时，你会看到一个游戏提示。");
  static const char* const kBalloons[] = {"表扬的话，关系就会变好", "用礼物提高好感度!", "我的教室在2楼\n座位在最前面的右边吗?"};
  player.showTalkText(kBalloons[playCount - 1]);
}

}  // namespace

// A missing player skips only the placing and the hints; the menu switch, the save and the
// population routine still run. Clearing pause and isTopMenu does not start the clock yet: onFrame
// also waits for loadComplete3, which finishPopulation sets at the routine's end.
void Main::afterLookingAd() {
  if (Character* player = rosterCharacter(playerNo)) {
    showFirstPlayHints(*player, env1.playCount);
    // onCreate has already counted this run, so a stored count of 0 reads 1 here and picks SpawnP;
    // 2 or more picks home. Without the marker the player keeps its position and is only turned.
    if (eng::SceneObject* start = findRequired(env1.playCount > 1 ? "WayPoint/home" : "WayPoint/SpawnP"))
      player->transform().setPosition(start->transform().position());
    player->transform().setEulerAngles({0, 100, 0});
  }
  // The canvas draws as a screen overlay in every mode here.
  SetActive(canvas.get(), "TopMenu", false);
  SetActive(canvas.get(), "Game", true);
  pause = false;
  isTopMenu = false;
  setVRmode();
  envSave();
  startRoutine(StartSpawns().named("StartSpawns"));
}

// StartSpawns calls this before its first spawn. Seats, toilets and tagged lists are overwritten,
// not added to, so nothing from an earlier play start stays in them.
void Main::gameInit() {
  eng::Scene& scene = gameObject().scene();
  trumpGame = {};
  for (eng::Component* c : gameObject().getComponents<eng::Component>())
    if (c->typeName() == "trump") trumpGame = c;

  SmartPhoneFrame = findRequired("/Canvas/Game/SmartPhone");
  ScopeFrame = findRequired("/Canvas/Game/Scope");
  for (eng::SceneObject* frame : {SmartPhoneFrame.get(), ScopeFrame.get()})
    if (auto* image = componentAt<eng::Image>(frame)) image->setEnabled(false);

  for (std::size_t i = 0; i < FreeSeats.size(); ++i) {
    sittingSeat[i] = -1;
    FreeSeats[i] = -1;
    freeSeat[i] = scene.find("/School/FreeSeat/Chair (" + std::to_string(i) + ")");
  }
  Toilet01 = -1;
  Toilet02 = -1;
  Toilet01Pos = scene.find("/School/Toilet/Toilet01");
  Toilet02Pos = scene.find("/School/Toilet/Toilet02");

  auto tagged = [&scene](const char* tag) {
    std::vector<eng::ObjectRef> out;
    for (eng::SceneObject* o : scene.findAllWithTag(tag)) out.emplace_back(o);
    return out;
  };
  CafeChair = tagged("CafeChair");
  CafeFood = tagged("CafeFood");
  CafeFood2 = tagged("CafeFood3");
  lights = tagged("LIGHT");
  LightFlag = true;
  LightOff();

  constexpr std::size_t kClassroomClocks = 6;
  // Both lists get their full length before the search, so they hold six entries even when
  // /CLASSROOMS is absent; places without a clock hand stay empty.
  ClockLong2.assign(kClassroomClocks, {});
  ClockShort2.assign(kClassroomClocks, {});
  std::size_t longHands = 0;
  std::size_t shortHands = 0;
  eng::SceneObject* classrooms = scene.find("/CLASSROOMS");
  if (!classrooms) return;
  // Rooms and clocks can share a name, so the children are walked and compared. Long and short
  // hands are counted apart, in child order, and hands beyond the sixth are ignored.
  for (eng::Transform* room : classrooms->transform().children()) {
    if (room->gameObject().name() != "CLASSROOM2") continue;
    for (eng::Transform* clock : room->children()) {
      if (clock->gameObject().name() != "clock01") continue;
      for (eng::Transform* hand : clock->children()) {
        const std::string& name = hand->gameObject().name();
        if (name == "long" && longHands < kClassroomClocks) ClockLong2[longHands++] = &hand->gameObject();
        if (name == "short" && shortHands < kClassroomClocks) ClockShort2[shortHands++] = &hand->gameObject();
      }
    }
  }
}

// Draws two characters independently from the game's seeded generator, so both can be the same
// character and the result depends on the last seed.
std::string Main::getUniqueStr() {
  std::string tag;
  for (int i = 0; i < 2; ++i)
    tag += kInstallationTagAlphabet[eng::gameRandom().index(kInstallationTagAlphabet.size())];
  return tag;
}

// Settings are saved where they change; quitting has nothing left to do.
void Main::onQuit() {}

}  // namespace game
