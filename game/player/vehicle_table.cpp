/*
 * Reads the vehicle rows from the JSON asset on the first vehicleTable() call and keeps them for
 * the process; kind() returns pointers into that one kept table.
 */
#include "game/player/vehicle_table.h"

#include <cstddef>

#include "game/manager/table_file.h"

namespace game {

const VehicleKind* VehicleTable::kind(int kind) const {
  if (kind < 0 || static_cast<std::size_t>(kind) >= kinds.size()) return nullptr;
  return &kinds[static_cast<std::size_t>(kind)];
}

const VehicleTable& vehicleTable() {
  static const VehicleTable table = [] {
    const char* file = "tables/vehicles.json";
    auto t = readTableFile<VehicleTable>(file);
    expectTableLength(file, "kinds", t.kinds, kVehicleKinds);
    return t;
  }();
  return table;
}

}  // namespace game
