/*
 * Passes the native advertisement request straight on to the host.
 */
#include "game/services/advertising_system.h"

#include "engine/host/host.h"

namespace game {

void AdvertisingSystem::ADShowNative() { eng::host().call("ADShowNative"); }

}  // namespace game
