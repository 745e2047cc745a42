#pragma once
// The play screen's touch controls: the two touch surfaces, the two floating
// sticks and the on-screen pads.
namespace eng {
class ComponentRegistry;
}

namespace game {

void registerTouchControls(eng::ComponentRegistry& registry);

}  // namespace game
