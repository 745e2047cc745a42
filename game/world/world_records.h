#pragma once
// The small world records on scene objects and templates: seats, flats,
// house doorways, who sits at the card table, the fireworks fuse and the
// fast-food tray.
namespace eng {
class ComponentRegistry;
}

namespace game {

void registerWorldRecords(eng::ComponentRegistry& registry);

}  // namespace game
