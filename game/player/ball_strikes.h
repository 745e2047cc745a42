#pragma once
// The three play balls of the school yard struck by a character: the kick,
// the punch and the second kick, run by name a moment after the striking
// animation fired (Character::kick, punch, kick2).
namespace eng {
class ComponentRegistry;
}

namespace game {

// Makes "kick", "punch", "kick2" and the unarmed attack's "punchSound"
// callable by name on a Character.
void registerBallStrikes(eng::ComponentRegistry& registry);

}  // namespace game
