#include "game/manager/game_setup.h"

#include "engine/app/engine.h"
#include "engine/core/prefs.h"
#include "engine/scene/registry.h"
#include "game/character/character.h"
#include "game/manager/main.h"
#include "game/services/save_data.h"
#include "game/ui/language_components.h"

namespace game {

void setupGame(eng::Engine&) {
  static bool registered = false;
  if (registered) return;
  registered = true;
  auto& registry = eng::ComponentRegistry::instance();
  registerManagerComponents(registry);
  registerCharacterComponents(registry);
  registerLanguageComponents(registry);
}

bool saveOnQuit() {
  const bool store = SaveData::saveOnQuit();
  const bool prefs = eng::prefs::save();
  return store && prefs;
}

}  // namespace game
