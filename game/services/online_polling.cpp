// The routines that poll the game's web server for the room chat, the other
// players' positions and the commands sent to this player. Created at
// start-up and started by the chat and ghost buttons; until the web client
// exists each ends at once.
#include "game/manager/main.h"

namespace game {

eng::Routine Main::ChatUpdate() { co_return; }
eng::Routine Main::UserUpdate() { co_return; }
eng::Routine Main::CmdUpdate() { co_return; }

}  // namespace game
