#pragma once
// The vehicle table: for each vehicle kind (0 bicycle, 1 scooter, 2 boat,
// 3 jeep, 4 armed helicopter, 5 car, 6 motorcycle, 7 convertible) what
// mounting binds and places, read once per process from
// assets/tables/vehicles.json. The values fit the vehicle models of the
// school scene (tools/gen_school.py); a replacement model needs its own row.
//
// Positions are metres and rotations Euler degrees (engine/math/quaternion.h),
// both local to the vehicle's own object. `parts` name the turning parts the
// locomotion spins: `field` is the rider's record field that is bound (one of
// BikePedal, BikeHandle, BikeZenrin, BikeKourin, CarZenrinL, CarZenrinR,
// CarKourinL, CarKourinR), `name` what is looked for inside the vehicle (name
// containment). `loop` is the manager's clip field that plays as the engine
// loop ("se25", "se35"), empty for none.
#include <string>
#include <vector>

#include "engine/data/fields.h"
#include "engine/math/vector.h"

namespace game {

struct VehiclePose {
  eng::Vector3 position;
  eng::Vector3 rotation;

  void fields(eng::FieldVisitor& v) {
    v("position", position);
    v("rotation", rotation);
  }
};

struct VehiclePart {
  std::string field;
  std::string name;

  void fields(eng::FieldVisitor& v) {
    v("field", field);
    v("name", name);
  }
};

// Where the rider's IK targets rest: the grips (with rotation), the body
// ("gravity"), the head's look-at point and the feet.
struct VehicleMarkers {
  VehiclePose rightGrip;
  VehiclePose leftGrip;
  eng::Vector3 gravity;
  eng::Vector3 lookAt;
  eng::Vector3 rightFoot;
  eng::Vector3 leftFoot;

  void fields(eng::FieldVisitor& v) {
    v("rightGrip", rightGrip);
    v("leftGrip", leftGrip);
    v("gravity", gravity);
    v("lookAt", lookAt);
    v("rightFoot", rightFoot);
    v("leftFoot", leftFoot);
  }
};

// The companion's seat: its pose in the vehicle, whether it takes the seated
// pose (the animator's "SitDown", the record's isSitdown), whether its
// routines stop, whether its navigation agent is switched off.
struct PassengerSeat {
  eng::Vector3 position;
  eng::Vector3 rotation;
  bool sitDown = false;
  bool isSitdown = false;
  bool routinesStopped = true;
  bool agentOff = false;

  void fields(eng::FieldVisitor& v) {
    v("position", position);
    v("rotation", rotation);
    v("sitDown", sitDown);
    v("isSitdown", isSitdown);
    v("routinesStopped", routinesStopped);
    v("agentOff", agentOff);
  }
};

struct VehicleKind {
  std::string vehicle;  // what it is, for the reader
  std::string loop;
  bool fallsWhileRidden = false;
  bool riderSits = false;
  std::vector<VehiclePart> parts;
  VehicleMarkers markers;
  PassengerSeat passenger;

  void fields(eng::FieldVisitor& v) {
    v("vehicle", vehicle);
    v("loop", loop);
    v("fallsWhileRidden", fallsWhileRidden);
    v("riderSits", riderSits);
    v("parts", parts);
    v("markers", markers);
    v("passenger", passenger);
  }
};

struct VehicleTable {
  std::vector<VehicleKind> kinds;

  // The row of `kind`, nullptr outside the table.
  const VehicleKind* kind(int kind) const;

  void fields(eng::FieldVisitor& v) { v("kinds", kinds); }
};

inline constexpr int kVehicleKinds = 8;

const VehicleTable& vehicleTable();

}  // namespace game
