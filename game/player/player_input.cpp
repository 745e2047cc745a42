/*
 * Passes the component registry to three registrars in turn: touch surfaces first, then joysticks,
 * then the joypad.
 */
#include "game/player/player_input.h"

#include "game/player/joypad.h"
#include "game/player/joystick.h"
#include "game/player/touch_event_handler.h"

namespace game {

void registerTouchControls(eng::ComponentRegistry& registry) {
  registerTouchSurfaces(registry);
  registerJoysticks(registry);
  registerJoypad(registry);
}

}  // namespace game
