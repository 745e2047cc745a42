// The confirm dialog (group 3), which asks whether to go back to the top
// menu (mode 1) or to watch a video for a locked accessory (mode 2), and the
// accessory buttons of the top menu (group 8), which put an unlocked
// accessory on or ask for a locked one.
#include <string>

#include "engine/app/engine.h"
#include "engine/core/log.h"
#include "engine/host/host.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/ui/text.h"
#include "game/manager/main.h"
#include "game/manager/scene_util.h"

namespace game {

namespace {

constexpr int kBackToTopMenu = 1;
constexpr int kWatchVideo = 2;

}  // namespace

void Main::kakuninButtonClick(int b) {
  if (b == 1) {
    eng::logMessage(std::to_string(KakuninMode));
    if (KakuninMode == kBackToTopMenu) {
      envSave();
      gameObject().scene().engine().requestSceneReload();
      return;
    }
    if (KakuninMode == kWatchVideo) {
      eng::host().call("VideoAD");
      eng::logMessage("解锁皮肤道具");
      KakuninMode = 0;
      SetActive(canvas, "Kakunin", false);
      return;
    }
  }
  KakuninMode = 0;
  SetActive(canvas, "Kakunin", false);
  pause = false;
}

bool Main::accessoryButtonClick(int lockItemNo) {
  // The dispatcher plays no click for this group: the handler does.
  if (lockItemNo < 2 || lockItemNo - 2 >= static_cast<int>(env1.lockItem.size())) {
    playSound(se22);
    return false;
  }
  const int slot = env1.lockItem[static_cast<std::size_t>(lockItemNo - 2)];
  std::string line = "unlock:b=";
  line += std::to_string(lockItemNo);
  line += " lockItem=";
  line += std::to_string(slot);
  eng::logMessage(line);
  if (slot == 1) {
    playSound(se22);
    setLockItems(lockItemNo);
  } else if (slot == 0) {
    playSound(se22);
    SetActive(canvas, "Kakunin", true);
    eng::logMessage("videoad");
    if (auto* question = componentAt<eng::Text>(gameObject().scene().find("/Canvas/Kakunin/Text")))
      question->text = English ? "You can get the item\nif you watch a ad video" : "看视频就能得到道具\n\n看吗?";
    KakuninMode = kWatchVideo;
    KakuninVAR = lockItemNo;
  }
  // Any other value comes only from a damaged save: the button stays silent.
  return true;
}

}  // namespace game
