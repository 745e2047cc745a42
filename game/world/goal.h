#pragma once
// Goal: the trigger volume of a basketball hoop. A loose "bball" (one nobody
// holds: it has no parent) dropping through it cheers the player, whoever
// threw it: the clip se40, the jump, "Yeah!", +10 emotion (at most 100) with
// its floating text, and the onlookers' reaction.
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace eng {
class Collider;
}  // namespace eng

namespace game {

class Main;

class Goal : public eng::Behaviour {
 public:
  eng::Ref<Main> main;

  void onStart() override;
  void onTriggerEnter(eng::Collider& other) override;
};

}  // namespace game
