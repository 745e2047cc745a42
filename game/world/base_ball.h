#pragma once
// baseBall: the ball of the batting game ("/baseball_stadium01/baseball",
// the manager's baseBall). The pitcher sets `speed` (metres per second, the
// ball's velocity) when it throws. For now it only records that velocity: the
// flight, the bat and the count come with the ball games, and until then a
// pitched ball stays where it was thrown from.
#include "engine/data/fields.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace game {

class baseBall : public eng::Behaviour {
 public:
  eng::Vector3 speed;

  void fields(eng::FieldVisitor& v) override { v("speed", speed); }
};

}  // namespace game
