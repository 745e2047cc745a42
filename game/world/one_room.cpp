/*
 * Turns a roster number into its flat by building object names and searching the scene anew on
 * each call; nothing is cached.
 */
#include "game/world/one_room.h"

#include <string>

#include "engine/scene/object.h"
#include "engine/scene/scene.h"

namespace game {

OneRoom* oneRoomOf(eng::Scene& scene, int rosterNo) {
  for (const char* wing : {"M", "L", "R"}) {
    eng::SceneObject* flat = scene.find(std::string("/OneRooms/OneRoom") + wing + std::to_string(rosterNo));
    // An object that carries no OneRoom does not end the search; the next wing is tried.
    if (auto* room = flat ? flat->getComponent<OneRoom>() : nullptr) return room;
  }
  return nullptr;
}

eng::SceneObject* oneRoomHome(eng::Scene& scene, int rosterNo) {
  OneRoom* room = oneRoomOf(scene, rosterNo);
  return room ? room->home.get() : nullptr;
}

}  // namespace game
