/*
 * Hides the cursor again on each frame, so showing it elsewhere lasts only until this next runs.
 */
#include "game/player/mouse_lock.h"

#include "engine/input/input.h"

namespace game {

void MouseLock::onFrame() { eng::input().setCursorVisible(false); }

}  // namespace game
