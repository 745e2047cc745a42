// Deep look-ups, the content gate and the look builders, as far as start-up needs them.
#include <string>

#include "engine/core/log.h"
#include "engine/scene/object.h"
#include "game/manager/main.h"

namespace game {

eng::SceneObject* Main::FindDeep(eng::SceneObject* self, const std::string& name) {
  eng::SceneObject* found = self ? self->findDeep(name) : nullptr;
  if (!found) eng::logWarning("finddeep:Notfound name=" + name);
  return found;
}

eng::SceneObject* Main::FindDeep2(eng::SceneObject* root, const std::string& name) {
  eng::SceneObject* found = root ? root->findDeepExact(name) : nullptr;
  if (!found) eng::logWarning("finddeep:Notfound name=" + name);
  return found;
}

bool Main::caniOS() { return !iOS || (env1.playCount >= 7 && unLockCount > 1); }

void Main::setupHair(int, int, bool, int, int, int, int) {}
void Main::setupAllUniformForce() {}

}  // namespace game
