#pragma once
// The small world records on scene objects and templates: seats, flats,
// house doorways, who sits at the card table, the fireworks fuse, the
// fast-food tray, the balls' flight records and the clothes tickets.
namespace eng {
class ComponentRegistry;
}

namespace game {

void registerWorldRecords(eng::ComponentRegistry& registry);

}  // namespace game
