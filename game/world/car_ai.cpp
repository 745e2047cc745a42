/*
 * Exposes two lists of object references as fields and registers the component as "CarAI".
 */
#include "game/world/car_ai.h"

#include "engine/data/fields.h"
#include "engine/scene/registry.h"

namespace game {

void CarAI::fields(eng::FieldVisitor& v) {
  v("pt", pt);
  v("cars", cars);
}

void registerCarAI(eng::ComponentRegistry& registry) { registry.add<CarAI>("CarAI"); }

}  // namespace game
