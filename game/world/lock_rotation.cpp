/*
 * Reads the world rotation once at creation and writes that same value back every late frame.
 */
#include "game/world/lock_rotation.h"

#include "engine/scene/object.h"

namespace game {

void LockRotation::onCreate() { rotation = transform().rotation(); }

void LockRotation::onLateFrame() { transform().setRotation(rotation); }

}  // namespace game
