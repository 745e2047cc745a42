#include "game/world/world_records.h"

#include "engine/scene/object.h"
#include "engine/scene/registry.h"
#include "engine/scene/scene.h"
#include "game/manager/main.h"
#include "game/world/ball2.h"
#include "game/world/base_ball.h"
#include "game/world/buy.h"
#include "game/world/cart.h"
#include "game/world/chair.h"
#include "game/world/desk.h"
#include "game/world/fast_food.h"
#include "game/world/fire_works.h"
#include "game/world/house.h"
#include "game/world/item_getter.h"
#include "game/world/medicine.h"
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

void house::onStart() {
  if (eng::SceneObject* o = gameObject().scene().find("/Main")) main = o->getComponent<Main>();
  first = true;
}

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
  registry.add<DoorOpen>("DoorOpen");
  registry.add<DoorOpen2>("DoorOpen2");
  registry.add<DoorOpen3>("DoorOpen3");
  registry.add<buy>("buy");
  registry.add<Store>("Store");
  registry.add<Cart>("Cart");
  registry.add<fastFood>("fastFood");
  registry.add<itemGetter>("itemGetter");
}

}  // namespace game
