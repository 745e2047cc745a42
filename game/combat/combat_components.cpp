#include "game/combat/combat_components.h"

#include "game/combat/attack.h"
#include "game/combat/get_attacked.h"
#include "game/combat/rocket.h"
#include "game/combat/weapon.h"

namespace game {

void registerCombatComponents(eng::ComponentRegistry& registry) {
  registerAttack(registry);
  registerWeapon(registry);
  registerGetAttacked(registry);
  registerRocket(registry);
}

}  // namespace game
