#pragma once
// The small world records on scene objects and templates: seats, flats and
// house doorways.
namespace eng {
class ComponentRegistry;
}

namespace game {

void registerWorldRecords(eng::ComponentRegistry& registry);

}  // namespace game
