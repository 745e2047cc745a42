#pragma once
// Characters' bodies as contacts see them: the topmost object of a touched
// collider is named "npc" (ordinary characters), "Sakura" or "Naoko" (the
// two special characters), or one of the player's five bodies
// ("f02_h_tomoka", "f05_h_satomi", "m01_h_satosi", "p_Naoko", "p_Sakura").
// The touched collider's own name is the body part hit. Projectiles fly
// through the water and pool volumes.
#include <string_view>

namespace eng {
class SceneObject;
}  // namespace eng

namespace game {

class Character;

// Whether `name` is one of the eight body-root names.
bool isBodyRootName(std::string_view name);
// Whether it is one of the player's five.
bool isPlayerBodyName(std::string_view name);
// "swimCollider", "waterCollider", "poolInTrigger", "poolNavMesh".
bool isWaterVolumeName(std::string_view name);

// The character whose body `part` (any object of it) belongs to: the
// Character on its topmost object. None for an object outside every body,
// and none for a root named as a body that carries no Character (a figure
// without a record is nobody's body).
Character* bodyCharacterOf(eng::SceneObject& part);

}  // namespace game
