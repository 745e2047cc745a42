#pragma once
// Registers the melee hitbox `attack`, the firearm record `weapon`, the
// knock-back receiver `getAttacked`, the `Rocket`, the bullets `bullet`,
// `bullet2`, `NPCbullet`, the grapple `Wire`, the flame shot `FireBullet`, the
// spell ball `magic` and the flame `fire` under those names, and the
// character's firearm methods (game/combat/firearms.h).
namespace eng {
class ComponentRegistry;
}  // namespace eng

namespace game {

void registerCombatComponents(eng::ComponentRegistry& registry);

}  // namespace game
