#pragma once
// Letting go of a carried item.
#include "engine/scene/handle.h"

namespace eng {
class SceneObject;
using ObjectRef = Ref<SceneObject>;
}  // namespace eng

namespace game {

// The item in a carrying slot is let go where it is: taken off the body (its
// world pose kept), given back to physics so it falls, and the slot emptied
// (`item` none, `itemNo` -1). An empty slot is only cleared.
void releaseItem(eng::ObjectRef& item, int& itemNo);

}  // namespace game
