#pragma once
// The character's firearm methods called by name: "itemPickup" (the delayed
// pick-up into the hand) and "NPCfire" (an armed character's delayed shot).
namespace eng {
class ComponentRegistry;
}  // namespace eng

namespace game {

// Adds them to the Character registration; run after it.
void registerFirearms(eng::ComponentRegistry& registry);

}  // namespace game
