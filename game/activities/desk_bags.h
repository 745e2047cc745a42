#pragma once
// School bags put down on the student's own desk, each kind of bag at its own
// place on the desk top.
#include "engine/scene/handle.h"

namespace eng {
class SceneObject;
using ObjectRef = Ref<SceneObject>;
}  // namespace eng

namespace game {

class Character;

// When `slot` holds a "bag", "bag2" or "bag3" and the character has a desk,
// the bag is parented to the desk at its place, held still there, and the slot
// is emptied (`itemNo` -1). False when nothing was put down.
bool putBagOnDesk(Character& c, eng::ObjectRef& slot, int& itemNo);

}  // namespace game
