#include "game/combat/time_bomb.h"

#include "engine/scene/registry.h"

namespace game {

void registerTimeBomb(eng::ComponentRegistry& registry) { registry.add<TimeBomb>("TimeBomb"); }

}  // namespace game
