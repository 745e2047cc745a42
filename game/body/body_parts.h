#pragma once
// Small helpers the body code shares: template copies, and array reads that
// never run past the end of an asset array.
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/handle.h"
#include "engine/data/fields.h"
#include "engine/scene/object.h"
#include "game/manager/scene_util.h"

namespace game {

class Character;
class Main;

// A copy of the template at `path` under `parent`, "(Clone)" taken off its
// name, at local position zero with no rotation; nullptr (the scene logs)
// when there is no such template.
eng::SceneObject* placeTemplate(eng::Scene& scene, const std::string& path, eng::Transform* parent);

// Entry `index` of an asset array, the index brought into the array with one
// log line naming `what` when it lies outside; "" for an empty array.
const std::string& clampedEntry(const std::vector<std::string>& entries, int index, std::string_view what);

// The arm band on the character's bone "LeftArm" in `body` (made once from
// "Tavinel/ArmBand", then reused), shown with the material of the
// character's club (the council's for 101 and 102). nullptr when the body
// has no such bone or the band no renderer.
eng::SceneObject* wearArmBand(Character& r, eng::SceneObject* body);

// The bone of a carrier an attach row names: "head", "torso", "leftHand",
// anything else the right hand; nullptr when it is not bound.
eng::SceneObject* carrierBone(const Character& c, std::string_view bone);

// The manager of a character, found by "/Main" once and kept.
Main* managerOf(Character& character);

}  // namespace game
