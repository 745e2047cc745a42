/*
 * Takes hits on a car by lowering hp, and registers the component by name.
 */
#include "game/world/car.h"

#include "engine/core/log.h"
#include "engine/data/fields.h"
#include "engine/scene/registry.h"

namespace game {

void Car::fields(eng::FieldVisitor& v) { v("hp", hp); }

void Car::fire(eng::Vector3, float pow) {
  // Shared by all cars, so the notice is logged once.
  static bool noted = false;
  if (!noted) {
    noted = true;
    eng::logMessage("a hit car only loses health (no traffic yet)");
  }
  hp -= pow;
}

void registerCar(eng::ComponentRegistry& registry) { registry.add<Car>("Car"); }

}  // namespace game
