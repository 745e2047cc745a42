#pragma once
// Blood: a puddle left where a character bleeds. It spreads for 4 to 7 s
// (widening, never thickening), drifts a little while it spreads, lasts
// 900 s and is wiped away at once by a carried broom or deck brush touching
// its trigger volume (objects named exactly "Broom" or "deckbrush").
#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace game {

class Blood : public eng::Behaviour {
 public:
  float timer2 = 900;  // seconds of life left
  float timer = 6;     // seconds of spreading left (drawn on the first step)
  float speed = 1;     // spreading factor, falling while the puddle spreads
  eng::Vector3 vec;    // drift, metres per second

  void fields(eng::FieldVisitor& v) override;
  void onStart() override;
  void onFrame() override;
  void onTriggerEnter(eng::Collider& other) override;
};

}  // namespace game
