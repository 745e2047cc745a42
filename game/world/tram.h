#pragma once
// tram: the tram on "/Tram", shuttling in a straight line between route
// points 2 and 13 of "/CarAI" at 3 m/s (scaled by Main::speed2 and
// Main::speed4). Every 0.1 s it checks whether it is within 0.6 m of its end
// point and then heads for the other one at once: it never waits and never
// turns. Without "/Main", "/CarAI" or a whole route it stands.
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace game {

class CarAI;
class Main;

class tram : public eng::Behaviour {
 public:
  static constexpr int kNorthEnd = 2;
  static constexpr int kSouthEnd = 13;

  eng::Ref<Main> main;
  eng::Ref<CarAI> cars;  // the traffic manager, for its route points
  float timer = 0;       // to the next arrival check
  float speed = 0;       // m/s
  int next = 0;          // the end point driven to: 13 or 2
  float brake = 1;       // speed factor; never changes

  void fields(eng::FieldVisitor& v) override;
  void onStart() override;
  void onFrame() override;

 private:
  bool bound_ = false;  // the manager and a whole route were found at the start
};

}  // namespace game
