#pragma once
// The small world records on scene objects and templates: seats, flats,
// house doorways and who sits at the card table.
namespace eng {
class ComponentRegistry;
}

namespace game {

void registerWorldRecords(eng::ComponentRegistry& registry);

}  // namespace game
