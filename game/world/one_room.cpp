#include "game/world/one_room.h"

#include <string>

#include "engine/scene/object.h"
#include "engine/scene/scene.h"

namespace game {

eng::SceneObject* oneRoomHome(eng::Scene& scene, int rosterNo) {
  for (const char* wing : {"M", "L", "R"}) {
    eng::SceneObject* flat = scene.find(std::string("/OneRooms/OneRoom") + wing + std::to_string(rosterNo));
    auto* room = flat ? flat->getComponent<OneRoom>() : nullptr;
    if (room) return room->home.get();
  }
  return nullptr;
}

}  // namespace game
