#pragma once
// Cart: the basket of the shopping cart. A loose object of one of the
// `target` names that falls into the basket's trigger volume is caught: its
// body stops moving by itself, its collider becomes a trigger and it rides
// in the cart near `center` (within 0.2 m on each axis). Never caught: the
// cart's own parts, café food and toys, what the player holds, and anything
// on a person's body.
#include <string>
#include <vector>

#include "engine/data/fields.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace game {

class Main;

class Cart : public eng::Behaviour {
 public:
  std::vector<std::string> target = {"Donuts",   "Neko01",    "Neko02", "lowball",       "BigMine",         "BigTimeBomb",
                                     "RocketLauncher", "Anbumask", "cart",   "UZI",           "Ak-47",           "sball",
                                     "bball",    "tyawan",    "ThrowingKnife", "Mk98",    "ArmyHat",         "CapHat",
                                     "Anbumask2", "choco",    "ClothTicket",   "ClothUndoTicket"};
  eng::ObjectRef center;
  eng::Ref<Main> main;

  void fields(eng::FieldVisitor& v) override;
  void onStart() override;
  void onTriggerEnter(eng::Collider& other) override;

  // The first object named `name` among `root` and all its descendants
  // (hidden ones included), depth-first; nullptr for none.
  static eng::SceneObject* FindDeep2(eng::SceneObject* root, const std::string& name);
};

}  // namespace game
