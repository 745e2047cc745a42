#pragma once
// Giving a carried object back to the world: off the body, solid and falling.
namespace eng {
class SceneObject;
}  // namespace eng

namespace game {

// The object loses its parent, its rigid body turns dynamic with gravity and
// its colliders stop being triggers, so it drops where it was carried.
void releaseIntoWorld(eng::SceneObject& item);

}  // namespace game
