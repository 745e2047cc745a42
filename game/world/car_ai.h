#pragma once
// CarAI: the town's traffic manager on "/CarAI". It owns the 16 route points
// (`pt`, set in the scene, index = route point number) and the route graph,
// and creates the cars as its own children when the scene comes up: as many
// as the saved setting envData.cars (read once, in its creation step; "/Main"
// comes first in the scene, so the settings are read by then), each a "Car"
// or a "Car2" at even odds. Every draw of the traffic comes from `random`.
// It does nothing per frame; the cars and the tram read its points.
//
// The route graph: three successor slots per route point (slots 3i .. 3i+2
// of point i), -1 an empty slot. A car draws a slot, not a successor, so the
// slot order is part of the traffic's behaviour.
#include <array>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace eng {
class SceneObject;
using ObjectRef = Ref<SceneObject>;
}  // namespace eng

namespace game {

class Main;

class CarAI : public eng::Behaviour {
 public:
  static constexpr int kRoutePoints = 16;
  static constexpr int kSlotsPerPoint = 3;
  static constexpr std::array<int, kRoutePoints * kSlotsPerPoint> kRouteGraph{
      1,  7,  -1, 2,  6,  0, 3, 5,  1,  4,  2,  -1, 5,  11, 3,  6,  10, 2,  7,  1,  -1, 8,  0,  -1,
      9,  15, 7,  10, 14, 8, 11, 13, 5, 12, 4,  10, 13, 11, -1, 14, 10, 12, 15, 9,  13, 8,  14, -1};

  eng::Ref<Main> main;             // the game manager ("/Main")
  std::vector<eng::ObjectRef> pt;  // the route points, by number
  eng::ObjectRef my;               // "/CarAI" itself, the cars' parent
  std::vector<eng::ObjectRef> cars;  // the cars made at creation, carMax long
  int carMax = 10;                 // replaced by envData.cars at creation
  float timer = 0;                 // 0.1 from creation; nothing reads it
  std::array<int, kRoutePoints * kSlotsPerPoint> cross = kRouteGraph;
  // The traffic's own draws (the kinds of car, the cars' ways and speeds),
  // seeded from the game's source at creation: however many cars drive, the
  // draws of the people in the world stay the same.
  eng::Random random;

  void fields(eng::FieldVisitor& v) override;
  void onCreate() override;

  // True when `pt` holds the 16 route points, all present. Otherwise false,
  // and the first call that finds the fault logs it ("CarAI: needs 16 route
  // points, has N" or "CarAI: route point N is missing"), so that every car
  // and the tram can ask without repeating the line.
  bool routeReady();
  // Route point `number`, or nullptr when there is none (any more).
  eng::SceneObject* point(int number) const;

 private:
  bool routeFaultLogged_ = false;
};

}  // namespace game
