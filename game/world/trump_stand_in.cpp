#include "engine/core/log.h"
#include "engine/scene/object.h"
#include "game/manager/main.h"
#include "game/world/trump.h"

namespace game {

// Until the card game is written, ending it only puts the table and the
// manager back out of the game; the players' goodbyes and the cards come with it.
void trump::endGame() {
  static bool logged = false;
  if (!logged) eng::logMessage("trump.endGame: the card game's ending is a stand-in");
  logged = true;
  state = 0;
  if (Main* m = gameObject().getComponent<Main>()) m->MiniGameMode = 0;
}

}  // namespace game
