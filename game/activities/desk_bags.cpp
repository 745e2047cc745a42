/*
 * Puts a carried school bag down on the character's own desk: the object's name picks a fixed
 * pose, the bag becomes a child of the desk, and the caller's slot and item number are cleared
 * together.
 */
#include "game/activities/desk_bags.h"

#include <string_view>

#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/object.h"
#include "game/character/character.h"

namespace game {

namespace {

struct BagPlace {
  std::string_view name;
  eng::Vector3 position;
  eng::Vector3 rotation;  // Euler degrees
};

constexpr BagPlace kBagPlaces[] = {
    {"bag", {0.39f, 0.055f, 0.0018f}, {0, 90, 0}},
    {"bag2", {0.3168f, 0.2237f, 0.004f}, {-86.1f, 92.26f, -90.85f}},
    {"bag3", {0.368f, 0.379f, 0.004f}, {-86.1f, 92.26f, -90.85f}},
};

}  // namespace

bool putBagOnDesk(Character& c, eng::ObjectRef& slot, int& itemNo) {
  if (!slot || !c.myDesk) return false;
  for (const BagPlace& place : kBagPlaces) {
    if (slot->name() != place.name) continue;
    eng::Transform& bag = slot->transform();
    // Parented first, because the pose set next is relative to the desk.
    bag.setParent(&c.myDesk->transform(), false);
    bag.setLocalPosition(place.position);
    bag.setLocalRotation(eng::Quaternion::euler(place.rotation));
    // It rests on the desk: a falling body would slide off the top.
    if (auto* body = slot->getComponent<eng::Rigidbody>()) body->setKinematic(true);
    // Cleared last: the steps above reach the bag through this handle.
    slot = {};
    itemNo = -1;
    return true;
  }
  return false;
}

}  // namespace game
