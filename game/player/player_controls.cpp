/*
 * Passes one component registry to each group's registration function in turn, so a single call
 * makes the controls and the scene behaviours known.
 */
#include "game/player/player_controls.h"

#include "game/player/joypad.h"
#include "game/player/joystick.h"
#include "game/player/touch_event_handler.h"
#include "game/player/tps_camera.h"

namespace game {

void registerPlayerControls(eng::ComponentRegistry& registry) {
  registerTouchSurfaces(registry);
  registerJoysticks(registry);
  registerJoypad(registry);
  registerTpsCamera(registry);
  registerSceneBehaviours(registry);
}

}  // namespace game
