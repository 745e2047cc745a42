#pragma once
// esa: the goat's sensing trigger, a child of "/goat". A wandering goat
// notices feed, a carried thing with a child collider named "esa", when that
// collider enters: the feed (the collider's parent) becomes the goat's target.
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace eng {
class Collider;
}  // namespace eng

namespace game {

class Goat;

class esa : public eng::Behaviour {
 public:
  eng::Ref<Goat> goat;

  void onStart() override;
  void onTriggerEnter(eng::Collider& other) override;
};

}  // namespace game
