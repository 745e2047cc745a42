#include "game/manager/game_setup.h"

#include "engine/app/engine.h"
#include "engine/core/prefs.h"
#include "engine/scene/registry.h"
#include "game/character/character.h"
#include "game/manager/main.h"
#include "game/services/save_data.h"
#include "game/ui/language_components.h"
#include "game/world/world_effects.h"

namespace game {

void setupGame(eng::Engine&) {
  static bool registered = false;
  if (registered) return;
  registered = true;
  auto& registry = eng::ComponentRegistry::instance();
  registerManagerComponents(registry);
  registerCharacterComponents(registry);
  registerLanguageComponents(registry);
  registerWorldEffectComponents(registry);
}

void saveOnQuit() {
  SaveData::saveOnQuit();
  eng::prefs::save();
}

}  // namespace game
