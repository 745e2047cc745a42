/*
 * Offers the player things within reach by filling the pickup fields of the player's Character. A
 * trigger sphere, attached by fitTo, reports what it touches; onTriggerStay filters and paces
 * these reports, offer sorts an object by its name into food, weapon, item or trigger, and
 * onTriggerExit withdraws the offer. The name tables are loaded once and copied into each sensor.
 * A pickup number is the index in its table plus that table's band, so the order of the tables
 * matters.
 */
#include "game/world/item_getter.h"

#include <algorithm>

#include "engine/app/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/sphere_collider.h"
#include "engine/scene/layers.h"
#include "engine/scene/object.h"
#include "game/character/character.h"
#include "game/manager/main.h"
#include "game/manager/table_file.h"
#include "game/world/buy.h"
#include "game/world/chair.h"
#include "game/world/medicine.h"
#include "game/world/suna.h"

namespace game {

namespace {

constexpr int kPlayer = 2;
// Foods count from 0, weapons from 100 and items from 200: the weapon at index 3 is offered as
// 103. A table of more than 100 foods or weapons would run into the next band.
constexpr int kWeaponBand = 100;
constexpr int kItemBand = 200;
constexpr const char* kSensorName = "ItemGetter";
// In front of the body, from the feet to the chest.
constexpr eng::Vector3 kSensorCentre{0, 0.6f, 0.35f};
constexpr float kSensorRadius = 0.6f;

struct PickupNames {
  std::vector<std::string> foods;
  std::vector<std::string> weapons;
  std::vector<std::string> items;
  std::vector<std::string> triggers;
  void fields(eng::FieldVisitor& v) {
    v("foods", foods);
    v("weapons", weapons);
    v("items", items);
    v("triggers", triggers);
  }
};

const PickupNames& pickupNames() {
  // A function-local static, so the file is read on the first call and later sensors reuse the
  // result.
  static const PickupNames names = [] {
    constexpr const char* file = "tables/pickup_names.json";
    auto t = readTableFile<PickupNames>(file);
    expectTableLength(file, "foods", t.foods, 56);
    expectTableLength(file, "weapons", t.weapons, 71);
    expectTableLength(file, "items", t.items, 50);
    expectTableLength(file, "triggers", t.triggers, 4);
    return t;
  }();
  return names;
}

// Gives the index of the first match, or -1 when the name is not in the table.
int positionOf(const std::vector<std::string>& table, const std::string& name) {
  const auto at = std::find(table.begin(), table.end(), name);
  return at == table.end() ? -1 : static_cast<int>(at - table.begin());
}

// The object when it carries a T, else none.
template <class T>
eng::ObjectRef objectWith(eng::SceneObject& o) {
  return o.getComponent<T>() ? eng::ObjectRef(&o) : eng::ObjectRef();
}

Character* playerRecord() { return Main::rosterCharacter(kPlayer); }

void clearAll(Character& p) {
  p.pickupItem = -1;
  p.pickupItemObj = {};
  p.pickupMed = {};
  p.pickupBuy = {};
  p.pickupChair = {};
  p.sunaObj = {};
  p.triggerItemObj = {};
}

}  // namespace

itemGetter::itemGetter() {
  const PickupNames& names = pickupNames();
  foods = names.foods;
  weapons = names.weapons;
  items = names.items;
  triggers = names.triggers;
}

void itemGetter::fields(eng::FieldVisitor& v) {
  v("foods", foods);
  v("weapons", weapons);
  v("items", items);
  v("triggers", triggers);
  v("timer", timer);
}

void itemGetter::onTriggerStay(eng::Collider& other) {
  Character* player = playerRecord();
  if (!player) return;
  // One timer serves all touching colliders: each call takes the frame time off it, and only the
  // collider whose call uses it up is considered.
  timer -= eng::engineTime().deltaTime;
  if (timer > 0) return;
  timer = kTick;
  // A standing offer is kept until it is withdrawn, so overlapping objects do not replace one
  // another. Trigger objects leave -1 here and can still give way to a pickup.
  if (player->pickupItem != -1) return;
  eng::SceneObject& o = other.gameObject();
  // What the player holds is never offered, nor anything on it (the layers on a held tray).
  for (const eng::SceneObject* held : {player->holdItem.get(), player->holdItem2.get()})
    if (held && o.transform().isChildOf(held->transform())) return;
  offer(*player, o);
}

// The first matching table wins, in the order below, and each branch clears the fields of the
// other kinds so that old references do not linger beside the new offer. A "Toy" tag bars a match
// as food or weapon but not as an item.
void itemGetter::offer(Character& p, eng::SceneObject& o) {
  const std::string& name = o.name();
  const bool toy = o.compareTag("Toy");
  if (name == "item") {
    p.triggerItemObj = {};
    p.pickupItem = kItemBand;
    p.pickupItemObj = &o;
    p.pickupMed = {};
    p.pickupBuy = objectWith<buy>(o);
    return;
  }
  if (int i = positionOf(foods, name); i >= 0 && !toy) {
    p.triggerItemObj = {};
    p.pickupItem = i;
    p.pickupItemObj = &o;
    p.pickupBuy = {};
    if (name == "medicine" && !p.pickupMed) p.pickupMed = objectWith<Medicine>(o);
    return;
  }
  // A weapon whose topmost object is the player is one already carried on the body, so it is not
  // offered.
  if (int i = positionOf(weapons, name);
      i >= 0 && !toy && &o.transform().root() != &p.gameObject().transform()) {
    p.triggerItemObj = {};
    p.pickupItem = kWeaponBand + i;
    p.pickupItemObj = &o;
    p.pickupMed = {};
    p.pickupBuy = {};
    return;
  }
  if (int i = positionOf(items, name); i >= 0) {
    p.triggerItemObj = {};
    p.pickupItem = kItemBand + i;
    p.pickupItemObj = &o;
    p.pickupMed = {};
    p.pickupBuy = {};
    if (name == "Chair" && !p.pickupChair) p.pickupChair = objectWith<chair>(o);
    return;
  }
  if (positionOf(triggers, name) >= 0) {
    // Goes in its own field with no pickup number, since it is something to use in place rather
    // than to take.
    p.triggerItemObj = &o;
    p.pickupItem = -1;
    p.pickupItemObj = {};
    p.pickupMed = {};
    p.pickupBuy = {};
    if (name == "gravel" && !p.sunaObj) p.sunaObj = objectWith<suna>(o);
  }
}

void itemGetter::onTriggerExit(eng::Collider& other) {
  Character* player = playerRecord();
  if (!player) return;
  Character& p = *player;
  const std::string& name = other.gameObject().name();
  if (name == "item") {
    p.triggerItemObj = {};
    p.pickupItem = -1;
    p.pickupItemObj = {};
    p.pickupMed = {};
    p.pickupBuy = {};
    return;
  }
  // Withdrawn only if the number matches: leaving food 5 while food 7 is on offer changes nothing.
  // The comparison is by kind, not by object.
  if (int i = positionOf(foods, name); i >= 0 && p.pickupItem == i) {
    p.pickupItem = -1;
    p.pickupItemObj = {};
    p.pickupMed = {};
    return;
  }
  const int weaponAt = positionOf(weapons, name);
  const int itemAt = positionOf(items, name);
  // Weapons and items must match the current offer in the same way, whereas leaving a trigger
  // object clears everything.
  if ((weaponAt >= 0 && p.pickupItem == kWeaponBand + weaponAt) || (itemAt >= 0 && p.pickupItem == kItemBand + itemAt) ||
      positionOf(triggers, name) >= 0)
    clearAll(p);
}

void itemGetter::fitTo(eng::SceneObject& player) {
  // The child's name marks a player already fitted, so a repeated call adds no second sensor.
  if (player.transform().find(kSensorName)) return;
  eng::SceneObject* sensor = player.scene().createObject(kSensorName, &player.transform());
  // Keeps the sphere out of raycasts that honour this layer, which it would otherwise block around
  // the player.
  sensor->setLayer(eng::kIgnoreRaycastLayer);
  auto* volume = sensor->addComponent<eng::SphereCollider>();
  volume->setTrigger(true);
  volume->setCenter(kSensorCentre);
  volume->setRadius(kSensorRadius);
  sensor->addComponent<itemGetter>();
}

}  // namespace game
