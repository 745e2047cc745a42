#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "game/manager/main.h"

namespace game {

// Stops polling the chat, the other players and the commands, and takes the
// other players' figures away (the next opening makes them afresh). Every
// slot is cleared, so a figure made before ghostMax was lowered goes too.
void Main::chatOff() {
  if (iOS) return;
  stopRoutine(chatRoutine);
  stopRoutine(ghostRoutine);
  stopRoutine(cmdRoutine);
  eng::Scene& scene = gameObject().scene();
  for (std::size_t i = 0; i < netGhost.size(); ++i) {
    if (eng::SceneObject* ghost = netGhost[i].get()) scene.destroy(ghost);
    netGhost[i] = {};
    netGhostName[i] = {};
    netGhostName2[i] = {};
  }
}

}  // namespace game
