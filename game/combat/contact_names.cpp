/*
 * Classifies touched objects by exact, case-sensitive name against fixed lists, and finds the
 * Character at the root of a touched part.
 */
#include "game/combat/contact_names.h"

#include <array>

#include "engine/scene/object.h"
#include "game/character/character.h"

namespace game {

namespace {

constexpr std::array<std::string_view, 5> kPlayerBodies = {"f02_h_tomoka", "f05_h_satomi", "m01_h_satosi",
                                                           "p_Naoko", "p_Sakura"};

}  // namespace

bool isPlayerBodyName(std::string_view name) {
  for (std::string_view body : kPlayerBodies)
    if (name == body) return true;
  return false;
}

bool isBodyRootName(std::string_view name) {
  return name == "npc" || name == "Sakura" || name == "Naoko" || isPlayerBodyName(name);
}

bool isWaterVolumeName(std::string_view name) {
  return name == "swimCollider" || name == "waterCollider" || name == "poolInTrigger" || name == "poolNavMesh";
}

// Climbs to the root first, so a bone deep in the skeleton and the root itself give the same
// Character.
Character* bodyCharacterOf(eng::SceneObject& part) {
  return part.transform().root().gameObject().getComponent<Character>();
}

}  // namespace game
