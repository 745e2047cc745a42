#include "game/world/car_ai.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/data/fields.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "game/manager/main.h"
#include "game/manager/scene_util.h"
#include "game/world/way_points.h"

namespace game {

namespace {
constexpr float kTimerAtCreation = 0.1f;
constexpr int kCarOdds = 5000;  // of 10000: a "Car", else a "Car2"
}  // namespace

void CarAI::fields(eng::FieldVisitor& v) {
  v("main", main);
  v("pt", pt);
  v("my", my);
  v("cars", cars);
  v("carMax", carMax);
  v("timer", timer);
  v("cross", cross);
}

void CarAI::onCreate() {
  eng::Scene& scene = gameObject().scene();
  my = scene.find("/CarAI");
  eng::SceneObject* manager = scene.find("/Main");
  main = manager ? manager->getComponent<Main>() : nullptr;
  if (!main) return;
  timer = kTimerAtCreation;
  random.setSeed(eng::gameRandom().nextU32());
  carMax = main->env1.cars;
  cars.assign(static_cast<std::size_t>(std::max(carMax, 0)), {});
  eng::Transform* parent = my ? &my->transform() : &transform();
  for (eng::ObjectRef& car : cars) {
    const char* kind = random.range(0, 9999) < kCarOdds ? "Car" : "Car2";
    if (eng::SceneObject* made = scene.instantiate(kind, parent)) {
      made->setName(withoutClone(made->name()));
      car = made;
    }
  }
}

bool CarAI::routeReady() {
  const std::string fault = wayPointFault("CarAI", "route", pt, kRoutePoints, true);
  if (fault.empty()) return true;
  if (!routeFaultLogged_) eng::logWarning(fault);
  routeFaultLogged_ = true;
  return false;
}

eng::SceneObject* CarAI::point(int number) const {
  if (number < 0 || number >= static_cast<int>(pt.size())) return nullptr;
  return pt[static_cast<std::size_t>(number)].get();
}

}  // namespace game
