#pragma once
// The 32 object layers. Layer 0 is "Default" and layer 2 "Ignore Raycast";
// the other names come from assets/project.json ("layers": 32 names, "" for
// unused). Physics queries take a mask of layers (bit n = layer n).
#include <cstdint>
#include <string>
#include <string_view>

namespace eng {

constexpr int kDefaultLayer = 0;
constexpr int kIgnoreRaycastLayer = 2;
constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;
// Every layer except "Ignore Raycast": what a ray sees unless told otherwise.
constexpr std::uint32_t kDefaultRaycastLayers = ~(1u << kIgnoreRaycastLayer);

// Layer number of a name, or -1 when no layer has that name.
int layerFromName(std::string_view name);
// Name of a layer (empty for an unnamed one or a number outside 0..31).
const std::string& layerName(int layer);
// Mask of the named layers; unknown names add nothing.
std::uint32_t layerMask(std::initializer_list<std::string_view> names);

}  // namespace eng
