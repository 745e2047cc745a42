// The player's unlockable accessories, hair styles and costumes, and the
// host's reward after a watched video, which unlocks the one asked for.
#include <string>

#include "engine/core/log.h"
#include "engine/scene/object.h"
#include "game/manager/main.h"

namespace game {

// Stand-in until the accessories are built: the item is not put on.
void Main::setLockItems(int b) {
  static bool said = false;
  if (said) return;
  said = true;
  eng::logWarning("setLockItems: the unlockable accessories are not built yet; item " + std::to_string(b) +
                  " and later ones are not put on");
}

void Main::SkinCallBack() {
  const int slot = KakuninVAR - 2;
  if (slot < 0 || slot >= static_cast<int>(env1.lockItem.size())) {
    eng::logWarning("SkinCallBack: no accessory " + std::to_string(KakuninVAR) + " was asked for; nothing unlocked");
    return;
  }
  env1.lockItem[static_cast<std::size_t>(slot)] = 1;
  if (slot < static_cast<int>(LockItems.size()))
    if (eng::SceneObject* icon = LockItems[static_cast<std::size_t>(slot)].get()) icon->setActive(false);
  setLockItems(KakuninVAR);
  envSave();
  pause = false;
}

}  // namespace game
