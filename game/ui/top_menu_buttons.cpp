// The top menu's ways into play: a new game (1), a new game without zombies
// (12), and loading slot 1 (2) or 2 (16). Each closes the windows and leaves
// the top menu; the other top-menu buttons come with the dressing screen.
#include "game/manager/main.h"

namespace game {

void Main::topMenuButtonClick(int b) {
  switch (b) {
    case 1:
      loadGameMode = 0;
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
    default:
      return;
  }
  allWindowFalse();
  afterLookingAd();
}

}  // namespace game
