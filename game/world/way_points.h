#pragma once
// The check of a list of scene points a vehicle drives by (the traffic's
// route points, the bus's loop), for the one log line that says what is wrong.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/handle.h"

namespace eng {
class SceneObject;
using ObjectRef = Ref<SceneObject>;
}  // namespace eng

namespace game {

// "<owner>: needs N <kind> points, has M" when `points` is shorter than
// `needed` (with `exactly`, of any other length), else "<owner>: <kind> point
// I is missing" for the first entry that names no object; empty when whole.
std::string wayPointFault(std::string_view owner, std::string_view kind, const std::vector<eng::ObjectRef>& points,
                          std::size_t needed, bool exactly);

}  // namespace game
