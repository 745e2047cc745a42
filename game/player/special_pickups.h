#pragma once
// What the pick-up rows share: who else holds the object the pickup sensor
// reports. The player may take a cart out of someone's hands, but never
// picks up what another character holds: it can only steal it.

namespace eng {
class SceneObject;
}  // namespace eng

namespace game {

class Character;

// The roster number of the first character of the roster, other than
// `player` (entries gone skipped), that holds `o` in its hand or its stowed
// slot; -1 when nobody does or `o` is none.
int holderOf(const Character& player, const eng::SceneObject* o);

// The reported object exists, is not a shop marker ("item") nor café food
// (tag "CafeFood"), and someone else holds it.
bool heldBySomeoneElse(const Character& player);

// The reported object into the right hand: "SitDown" off, "Pickup" fired,
// the hand slot set (isItemHave the reported item number) and the object
// attached by name 0.5 s later.
void pickupTail(Character& player);

// The Chinese item name of the object offered goes to the log, once while
// the same object stays offered.
void logPickupName(eng::SceneObject& o);

}  // namespace game
