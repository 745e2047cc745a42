/*
 * Fills the engine's component registry with the game's component types by handing the one shared
 * registry to each module's register function in turn, and writes the saved data when the game
 * quits. The two functions share no state: registration is guarded by a static flag of its own,
 * and the quit save only combines two results.
 */
#include "game/manager/game_setup.h"

#include "engine/app/engine.h"
#include "engine/core/prefs.h"
#include "engine/scene/registry.h"
#include "game/body/bug_fix.h"
#include "game/character/character.h"
#include "game/character/lod_components.h"
#include "game/character/look_at.h"
#include "game/character/zone_sensor.h"
#include "game/combat/combat_components.h"
#include "game/combat/police_bullet.h"
#include "game/combat/time_bomb.h"
#include "game/manager/main.h"
#include "game/manager/main2.h"
#include "game/player/ball_strikes.h"
#include "game/player/player_controls.h"
#include "game/services/publisher_glue.h"
#include "game/services/save_data.h"
#include "game/testscenes/test_scenes.h"
#include "game/ui/language_components.h"
#include "game/world/world_records.h"
#include "game/world/world_effects.h"
#include "game/world/goat.h"
#include "game/world/vehicles.h"

namespace game {

void setupGame(eng::Engine&) {
  static bool registered = false;
  if (registered) return;
  // Set before the first registration, so a repeated call returns at the check above and no type
  // is added a second time.
  registered = true;
  auto& registry = eng::ComponentRegistry::instance();
  registerManagerComponents(registry);
  registerMain2(registry);
  registerCharacterComponents(registry);
  registerBodyComponents(registry);
  registerLookAt(registry);
  registerLodComponents(registry);
  registerLanguageComponents(registry);
  registerPublisherGlue(registry);
  registerWorldRecords(registry);
  registerWorldEffectComponents(registry);
  registerTownAndEffects(registry);
  registerVehicleComponents(registry);
  registerPlayerControls(registry);
  registerZoneSensor(registry);
  registerTimeBomb(registry);
  registerPoliceBullet(registry);
  registerBallStrikes(registry);
  registerCombatComponents(registry);
  registerGoat(registry);
  registerTestSceneComponents(registry);
}

bool saveOnQuit() {
  // Both saves run before their results are combined. Calling them inside the && would skip the
  // preferences whenever the store failed.
  const bool store = SaveData::saveOnQuit();
  const bool prefs = eng::prefs::save();
  return store && prefs;
}

}  // namespace game
