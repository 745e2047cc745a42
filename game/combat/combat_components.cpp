/*
 * Gathers the combat registrations into one call, handing the same registry to each module's own
 * register function in turn. A new combat component needs its header and its call added here to be
 * registered along with the others.
 */
#include "game/combat/combat_components.h"

#include "game/combat/attack.h"
#include "game/combat/bullet.h"
#include "game/combat/bullet2.h"
#include "game/combat/fire.h"
#include "game/combat/fire_bullet.h"
#include "game/combat/firearms.h"
#include "game/combat/get_attacked.h"
#include "game/combat/magic.h"
#include "game/combat/npc_bullet.h"
#include "game/combat/rocket.h"
#include "game/combat/weapon.h"
#include "game/combat/wire.h"

namespace game {

void registerCombatComponents(eng::ComponentRegistry& registry) {
  registerAttack(registry);
  registerWeapon(registry);
  registerGetAttacked(registry);
  registerRocket(registry);
  registerBullet(registry);
  registerBullet2(registry);
  registerNPCbullet(registry);
  registerWire(registry);
  registerFirearms(registry);
  registerFireBullet(registry);
  registerMagic(registry);
  registerFire(registry);
}

}  // namespace game
