#pragma once
// What the hits and the deaths share: the blood burst of a character's `ps`
// template, the push given to a limp body's hip and torso bones, and the
// English or Chinese form of a line.
#include <string>

#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

namespace game {

class Character;

// A copy of the character's blood-burst template at `pos`, gone after 3 s.
void bloodBurst(Character& c, eng::Vector3 pos, eng::Quaternion rot);

// One impulse on the rigid body of the hip bone and one on that of the torso
// bone, each only where the bone and its rigid body exist.
void pushBones(Character& c, eng::Vector3 impulse);

// The line in the language shown: English or Chinese.
const char* inLanguage(const char* english, const char* chinese);

}  // namespace game
