#pragma once
// What the bullets share: the straight flight with its life running down,
// and when they strike, the "Explosion" puff left 0.2 back along the shot and
// a window ("win", "bigWin") shattered by a shot.
#include <string>

#include "engine/math/vector.h"

namespace eng {
class Behaviour;
class SceneObject;
}  // namespace eng

namespace game {

class Main;

// One frame of a straight flight on the engine's frame time: the projectile
// moves along fw at metresPerSecond and lifeLeft runs down; when it is spent
// the projectile is destroyed and the answer is false.
bool flyStraight(eng::Behaviour& projectile, const eng::Vector3& fw, float metresPerSecond, float& lifeLeft);

// A copy of "Explosion" 0.2 back from the projectile along its forward, with
// its rotation, gone after `lifeSeconds`; a negative life takes the copy's
// particle duration. The copy, or nullptr when the template is missing.
eng::SceneObject* projectileHitEffect(eng::SceneObject& projectile, float lifeSeconds);

// Whether the name is a window a bullet breaks: "win" or "bigWin".
bool isWindowName(const std::string& name);

// The window falls to shards run on `shot` (so they end with it): 20 for
// "bigWin", 6 for any other; it goes dark and the manager's breaking glass
// (se42) sounds.
void shatterWindow(eng::Behaviour& shot, eng::SceneObject& window, Main* main);

}  // namespace game
