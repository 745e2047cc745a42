/*
 * Pairs the four vehicle component classes with the type names the registry keeps for them, each
 * name spelled exactly like its class.
 */
#include "game/world/vehicles.h"

#include "engine/scene/registry.h"
#include "game/world/bus.h"
#include "game/world/car.h"
#include "game/world/car_ai.h"
#include "game/world/tram.h"

namespace game {

void registerVehicleComponents(eng::ComponentRegistry& registry) {
  registry.add<CarAI>("CarAI");
  registry.add<Car>("Car");
  registry.add<tram>("tram");
  registry.add<bus>("bus");
}

}  // namespace game
