#pragma once
// Registers the melee hitbox `attack`, the firearm record `weapon`, the
// knock-back receiver `getAttacked` and the `Rocket` under those names.
namespace eng {
class ComponentRegistry;
}  // namespace eng

namespace game {

void registerCombatComponents(eng::ComponentRegistry& registry);

}  // namespace game
