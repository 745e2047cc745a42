#pragma once
// The small world records on scene objects and templates: seats, desks,
// flats, doors, house doorways, who sits at the card table, the fireworks
// fuse, the shop markers, the cart, the fast-food parts and tray, the balls'
// flight records, clothes tickets, syringes, medicines, sand piles and the
// player's pickup sensor.
namespace eng {
class ComponentRegistry;
}

namespace game {

void registerWorldRecords(eng::ComponentRegistry& registry);

}  // namespace game
