#pragma once
// itemGetter: the player's pickup sensor, a trigger volume in front of the
// player's body (made when the player is wired; only the player carries
// one). A few times a second it names what the player touches by the item
// numbers of its tables (assets/tables/pickup_names.json): food i is i,
// weapon or tool i is 100 + i, item, seat or fixture i is 200 + i; a shop
// marker "item" is always 200; the zone names are reported as a zone. It
// writes the candidate into the player's record (pickupItem and
// pickupItemObj, with pickupMed, pickupBuy, pickupChair, triggerItemObj and
// sunaObj where they apply) and never picks anything up.
//
// Ticks: every body in the volume counts the one shared `timer` down by the
// physics step; only the count that runs it out (reset to 0.2 s) looks, so
// three bodies tick three times as often as one. A candidate stays until it
// leaves the volume; what the player holds or carries on its own body is
// never offered, nor a "Toy" as a food or weapon.
#include <string>
#include <vector>

#include "engine/data/fields.h"
#include "engine/scene/component.h"

namespace eng {
class SceneObject;
}  // namespace eng

namespace game {

class Character;

class itemGetter : public eng::Behaviour {
 public:
  itemGetter();

  std::vector<std::string> foods;     // 56
  std::vector<std::string> weapons;   // 71
  std::vector<std::string> items;     // 50
  std::vector<std::string> triggers;  // 4
  float timer = 0.2f;

  void fields(eng::FieldVisitor& v) override;
  void onStart() override { timer = kTick; }
  void onTriggerStay(eng::Collider& other) override;
  void onTriggerExit(eng::Collider& other) override;

  // The sensor on the player's body `player`, made once.
  static void fitTo(eng::SceneObject& player);

  static constexpr float kTick = 0.2f;

 private:
  void offer(Character& player, eng::SceneObject& o);
};

}  // namespace game
