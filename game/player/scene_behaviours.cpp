// The small behaviours scenes put on their own objects: leaving a scene by
// key or button, the hidden cursor, following a bone, facing the camera, and
// the second follow camera.
#include "engine/scene/registry.h"
#include "game/player/follow_bone.h"
#include "game/player/fps_camera.h"
#include "game/player/look_at_camera.h"
#include "game/player/menu_button.h"
#include "game/player/mouse_lock.h"
#include "game/player/player_controls.h"
#include "game/player/scene_exit.h"

namespace game {

void registerSceneBehaviours(eng::ComponentRegistry& registry) {
  registry.add<SceneExit>("SceneExit");
  registry.add<MenuButton>("MenuButton");
  registry.add<MouseLock>("MouseLock");
  registry.add<FollowBone>("FollowBone");
  registry.add<LookAtCamera>("LookAtCamera");
  registry.add<FPScamera>("FPScamera");
}

}  // namespace game
