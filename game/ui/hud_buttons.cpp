// The HUD buttons (group 0). Each button is one case; the windows they open
// pause the game, and a press while a pausing window is open closes it.
#include <vector>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/ui/text.h"
#include "game/character/character.h"
#include "game/manager/main.h"
#include "game/manager/scene_util.h"

namespace game {

namespace {

// "/bus/seat": riders stand on the bus floor, not at its origin on the road.
const eng::Vector3 kBusSeat{0, 0.28f, 0};
constexpr int kBusCompanion = 3;

void board(Character& rider, eng::SceneObject& bus) {
  rider.isBus = true;
  rider.busName = "bus";
  rider.transform().setParent(&bus.transform());
  rider.transform().setLocalPosition(kBusSeat);
}

}  // namespace

// A window that pauses the game: a press while any pausing window is open
// closes it instead.
bool Main::togglePausingWindow(const char* panel) {
  if (pause) {
    pause = false;
    allWindowFalse();
    return false;
  }
  pause = true;
  allWindowFalse();
  SetActive(canvas, panel, true);
  return true;
}

void Main::hudButtonClick(int b) {
  switch (b) {
    case 1:  // the setup menu
      if (pause) {
        if (Character* player = cc.get()) player->UpdateStatusName();
        envSave();
        allWindowFalse();
        pause = false;
      } else {
        pause = true;
        allWindowFalse();
        SetActive(canvas, "SetupMenu", true);
        showSpeed();
        setButton();
      }
      break;
    case 2:  // back to the top menu, after a question
      allWindowFalse();
      SetActive(canvas, "Kakunin", true);
      pause = true;
      KakuninMode = 1;
      if (auto* question = componentAt<eng::Text>(gameObject().scene().find("/Canvas/Kakunin/Text")))
        question->text = English ? "Are you sure?\ngo back to TopMenu?" : "要返回菜单吗?";
      break;
    case 4:
      if (togglePausingWindow("Mission")) setMissionLang();
      break;
    case 5:
      rideTheBus();
      break;
    case 6: {
      allWindowFalse();
      const std::vector<std::string>& tips = iOS ? (Spanish ? HelpSpa_iOS : English ? helpE_iOS : help_iOS)
                                                 : (Spanish ? HelpSpa : English ? helpE : help);
      if (Character* player = cc.get(); player && !tips.empty()) player->showMessage(eng::gameRandom().pick(tips));
      break;
    }
    case 7:
      togglePausingWindow("SmartPhone");
      break;
    case 8:  // the room chat
      openOnlinePanel(true);
      break;
    case 9:  // the other players
      openOnlinePanel(false);
      break;
    case 10:
      togglePausingWindow("Move");
      break;
    default:
      break;
  }
}

}  // namespace game

namespace game {

// The player gets on the bus wherever it is, with roster 3 as company when
// that one can come.
void Main::rideTheBus() {
  eng::SceneObject* vehicle = bus.get();
  Character* player = cc.get();
  if (!vehicle || !player) {
    eng::logWarning("hud: no bus to ride");
    return;
  }
  Character* companion = rosterCharacter(kBusCompanion);
  if (companion && !companion->isDead && isHumanKind(companion->type)) {
    board(*companion, *vehicle);
    companion->rideRangeX = 1.2f;
    companion->rideRangeZ = 5;
    companion->rideFloorY = 0.28f;
    companion->state = static_cast<int>(Character::st::mobile);
    companion->newGoal();
  }
  board(*player, *vehicle);
}

}  // namespace game
