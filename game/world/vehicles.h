#pragma once
// Registration of the town's self-driving vehicles: the traffic manager and
// its cars, the tram and the bus.
namespace eng {
class ComponentRegistry;
}

namespace game {

void registerVehicleComponents(eng::ComponentRegistry& registry);

}  // namespace game
