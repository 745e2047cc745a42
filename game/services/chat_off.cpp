#include "game/manager/main.h"

namespace game {

// Stops polling the chat, the other players and the commands.
void Main::chatOff() {
  stopRoutine(chatRoutine);
  stopRoutine(ghostRoutine);
  stopRoutine(cmdRoutine);
}

}  // namespace game
