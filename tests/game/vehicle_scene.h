#pragma once
// The tram and the bus on the real school for their tests: play begun with
// the clock held (walkers.h), the two vehicles and their behaviours found,
// and the ways tests put characters where the bus-stop and ride routines
// would: waiting at a stop, or riding on the floor.
#include <string>

#include "engine/math/vector.h"
#include "engine/scene/object.h"
#include "game/character/character.h"
#include "game/game_fixture.h"
#include "game/manager/main.h"
#include "game/walkers.h"
#include "game/world/bus.h"
#include "game/world/tram.h"

namespace vehicle_scene {

// Where the bus halts at its two stations (its way points 1 and 3) and the
// bus stops beside them (way points 29 and 30).
inline const eng::Vector3 kTownStation{55, 0, 14};
inline const eng::Vector3 kBeachStation{0, 0, -170};
inline const eng::Vector3 kBusStop1{51.5f, 0, 14};
inline const eng::Vector3 kBusStop2{0, 0, -174};

struct Vehicles {
  explicit Vehicles(float fps = 60) : run(1, fps) {
    walkers::startUp(run);
    main = run.main();
    busObject = run.find("/bus");
    tramObject = run.find("/Tram");
    if (main) bus = main->bus0.get();
    if (tramObject) tram = tramObject->getComponent<game::tram>();
    // The cars are parked off: nothing of the traffic meets the bus or the tram.
    if (eng::SceneObject* traffic = run.find("/CarAI"))
      for (eng::Transform* car : traffic->transform().children()) car->gameObject().setActive(false);
  }
  bool ready() const { return main && busObject && tramObject && bus && tram; }

  // A student at `at` standing still with no activity running, its needs at rest.
  // A roster number above 2 placed before is used again, off any vehicle.
  game::Character* student(int no, const eng::Vector3& at) {
    game::Character* c = no > 2 ? game::Main::rosterCharacter(no) : nullptr;
    if (c) {
      c->transform().setParent(nullptr);
      c->transform().setPositionAndRotation(at, eng::Quaternion::identity());
      c->isBus = false;
    } else {
      c = walkers::place(run, no, at);
    }
    if (!c) return nullptr;
    c->stopAllRoutines();
    c->state = static_cast<int>(game::Character::st::freetime);
    c->hungry = c->urine = 0;
    return c;
  }
  // Waiting in `state` (busStop1 or busStop2) as the stop routines leave a character.
  game::Character* waiting(int no, const eng::Vector3& at, game::Character::st state) {
    game::Character* c = student(no, at);
    if (c) c->state = static_cast<int>(state);
    return c;
  }
  // Riding on the bus floor at local (x, z) in state mobile, bound for `nextState`.
  game::Character* rider(int no, float x, float z, int nextState) {
    game::Character* c = student(no, walkers::kField);
    if (!c) return nullptr;
    c->transform().setParent(&busObject->transform(), false);
    c->transform().setLocalPosition({x, game::bus::kRideFloorY, z});
    c->isBus = true;
    c->rideRangeX = game::bus::kRideRangeX;
    c->rideRangeZ = game::bus::kRideRangeZ;
    c->rideFloorY = game::bus::kRideFloorY;
    c->goalPos = {x, game::bus::kRideFloorY, z};
    c->state = static_cast<int>(game::Character::st::mobile);
    c->nextState = nextState;
    return c;
  }
  // The bus put at `at` facing `yaw`, driving to way point `index` at full speed.
  void busAt(const eng::Vector3& at, float yaw, int index) {
    busObject->transform().setPositionAndRotation(at, eng::Quaternion::euler(0, yaw, 0));
    bus->index = index;
    bus->stopFlag = false;
    bus->greenTimer = 0;
    bus->speed = 6;
  }
  bool halted(int nextIndex) const { return bus->stopFlag && bus->index == nextIndex; }

  game_test::GameRun run;
  game::Main* main = nullptr;
  eng::SceneObject* busObject = nullptr;
  eng::SceneObject* tramObject = nullptr;
  game::bus* bus = nullptr;
  game::tram* tram = nullptr;
};

}  // namespace vehicle_scene
