#pragma once
// The test and demo scenes' behaviours, registered under their scene names.
// Nothing in the game uses them.
namespace eng {
class ComponentRegistry;
}

namespace game {

void registerTestSceneComponents(eng::ComponentRegistry& registry);

}  // namespace game
