#pragma once
// The clothes store's choice of a new costume, a plain function of the
// ticket and the draws so it can be checked draw by draw.
#include "game/activities/free_time_decision.h"

namespace game {

class Main;

// The costume a ticket numbered `ticketNo` buys: a numbered ticket the
// store's costume for that number and body model (Main::getTicket2CosNo);
// ticket 0 a random one, for a male draw(0, 10), for a female draw(0, 47)
// drawn again while it lies in 13..29.
int ticketCostume(const Main& m, int ticketNo, int sex, int model, const FreeTimeDraw& draw);

}  // namespace game
