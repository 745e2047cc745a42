// The HUD buttons (group 0). Each button is one case; the windows they open
// pause the game, and a press while a pausing window is open closes it.
#include "engine/scene/object.h"
#include "game/manager/main.h"

namespace game {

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
    case 8:  // the room chat
      openOnlinePanel(true);
      break;
    case 9:  // the other players
      openOnlinePanel(false);
      break;
    default:
      break;
  }
}

}  // namespace game
