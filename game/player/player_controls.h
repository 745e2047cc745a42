#pragma once
// The player's controls: the two touch surfaces, the two floating sticks,
// the on-screen pads and the play camera.
namespace eng {
class ComponentRegistry;
}

namespace game {

void registerPlayerControls(eng::ComponentRegistry& registry);
// SceneExit, MenuButton, MouseLock, FollowBone, LookAtCamera, FPScamera.
void registerSceneBehaviours(eng::ComponentRegistry& registry);

}  // namespace game
