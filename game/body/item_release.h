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

// What putting an item down sets off, by its exact name (letter case
// included): "TimeBomb" and "BigTimeBomb" arm the bomb, "Mine" and "BigMine"
// the mine, "FireWorks" lights a 5 s fuse (again at every release). Any other
// name, or a missing component, arms nothing.
void armOnRelease(eng::SceneObject& item);
// The same for the bombs and mines alone (a blow that strikes one).
void armExplosive(eng::SceneObject& item);

// Off the body, its world pose kept, and the first of its colliders found in
// the order box, capsule, sphere made solid; the others keep their flag.
void detachFirstColliderSolid(eng::SceneObject& item);

// The item in a carrying slot is released as above and the slot emptied
// (`item` none, `itemNo` -1). An empty slot is only cleared.
void releaseItem(eng::ObjectRef& item, int& itemNo);

}  // namespace game
