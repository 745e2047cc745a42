// The town generator and the small effects that templates and scenes carry.
#include "engine/scene/registry.h"
#include "game/world/atlas.h"
#include "game/world/auto_city.h"
#include "game/world/world_effects.h"

namespace game {

void registerTownAndEffects(eng::ComponentRegistry& registry) {
  registry.add<AutoCity>("AutoCity");
  registry.add<bikeTear>("bikeTear");
  registry.add<atlas>("atlas");
}

}  // namespace game
