/*
 * Words the first fault found in a list of points, testing its length before its entries.
 */
#include "game/world/way_points.h"

#include "engine/scene/object.h"

namespace game {

std::string wayPointFault(std::string_view owner, std::string_view kind, const std::vector<eng::ObjectRef>& points,
                          std::size_t needed, bool exactly) {
  std::string fault(owner);
  fault += ": ";
  // With needed 4, five points pass unless exactly is set, while three fail either way.
  if (points.size() < needed || (exactly && points.size() != needed)) {
    fault += "needs ";
    fault += std::to_string(needed);
    fault += " ";
    fault += kind;
    fault += " points, has ";
    fault += std::to_string(points.size());
    return fault;
  }
  for (std::size_t i = 0; i < points.size(); ++i)
    if (!points[i]) {
      fault += kind;
      fault += " point ";
      fault += std::to_string(i);
      fault += " is missing";
      return fault;
    }
  // The owner prefix built above is dropped.
  return {};
}

}  // namespace game
