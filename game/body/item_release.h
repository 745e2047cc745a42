#pragma once
// Giving a carried object back to the world: off the body, solid and falling.
#include "engine/scene/handle.h"

namespace eng {
class SceneObject;
using ObjectRef = Ref<SceneObject>;
}  // namespace eng

namespace game {

// The object loses its parent (its world pose kept), its rigid body turns
// dynamic with gravity and its colliders stop being triggers, so it drops
// where it was carried.
void releaseIntoWorld(eng::SceneObject& item);

// The item in a carrying slot is released as above and the slot emptied
// (`item` none, `itemNo` -1). An empty slot is only cleared.
void releaseItem(eng::ObjectRef& item, int& itemNo);

}  // namespace game
