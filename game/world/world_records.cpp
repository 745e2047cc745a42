/*
 * Enters the world record classes in the component registry, each under a string spelled like the
 * class, mixed case included. Scene data gives a component's type as such a string, so renaming a
 * class here must not change its string. Mob is the one entry that also registers a method by
 * name.
 */
#include "game/world/world_records.h"

#include "engine/scene/object.h"
#include "engine/scene/registry.h"
#include "engine/scene/scene.h"
#include "game/manager/main.h"
#include "game/world/ball.h"
#include "game/world/ball2.h"
#include "game/world/base_ball.h"
#include "game/world/buy.h"
#include "game/world/cart.h"
#include "game/world/cat.h"
#include "game/world/chair.h"
#include "game/world/claw_crane.h"
#include "game/world/desk.h"
#include "game/world/fast_food.h"
#include "game/world/fire_works.h"
#include "game/world/fish.h"
#include "game/world/goal.h"
#include "game/world/house.h"
#include "game/world/item_getter.h"
#include "game/world/medicine.h"
#include "game/world/incinerator.h"
#include "game/world/mob.h"
#include "game/world/one_room.h"
#include "game/world/sliding_door.h"
#include "game/world/store.h"
#include "game/world/suna.h"
#include "game/world/swinging_door.h"
#include "game/world/syringe.h"
#include "game/world/ticket.h"
#include "game/world/tray.h"
#include "game/world/trump.h"

namespace game {

void registerWorldRecords(eng::ComponentRegistry& registry) {
  registry.add<chair>("chair");
  registry.add<desk>("desk");
  registry.add<OneRoom>("OneRoom");
  registry.add<house>("house");
  registry.add<trump>("trump");
  registry.add<FireWorks>("FireWorks");
  registry.add<baseBall>("baseBall");
  registry.add<ball2>("ball2");
  registry.add<Ticket>("Ticket");
  registry.add<tray>("tray");
  registry.add<Syringe>("Syringe");
  registry.add<Medicine>("Medicine");
  registry.add<suna>("suna");
  // The three door classes are separate types with separate names; the number is part of the name,
  // not a variant of one entry.
  registry.add<DoorOpen>("DoorOpen");
  registry.add<DoorOpen2>("DoorOpen2");
  registry.add<DoorOpen3>("DoorOpen3");
  registry.add<buy>("buy");
  registry.add<Store>("Store");
  registry.add<Cart>("Cart");
  registry.add<fastFood>("fastFood");
  registry.add<itemGetter>("itemGetter");
  registry.add<CrawTrigger>("CrawTrigger");
  registry.add<ball>("ball");
  registry.add<Goal>("Goal");
  registry.add<cat>("cat");
  registry.add<fish>("fish");
  registry.add<incinerator>("incinerator");
  // The cast fixes the signature to no arguments and no result, which picks one function should
  // NPCfire be overloaded, where a bare address would be ambiguous.
  registry.add<Mob>("Mob").method("NPCfire", static_cast<void (Mob::*)()>(&Mob::NPCfire));
}

}  // namespace game
