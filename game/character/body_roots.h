#pragma once
// The names of characters' body roots, by which contact handlers tell who
// touched them: the topmost ancestor of the touching collider's object. The
// player's body is named after the chosen model; every other character's is
// "npc", "Sakura" or "Naoko". Anything carried along by a vehicle (a rider of
// the bus, say) has the vehicle as its topmost ancestor and so is no body.
#include <array>
#include <string_view>

namespace game {

inline constexpr std::array<std::string_view, 5> kPlayerBodyRoots{"f02_h_tomoka", "f05_h_satomi", "m01_h_satosi",
                                                                  "p_Naoko", "p_Sakura"};
inline constexpr std::array<std::string_view, 3> kOtherBodyRoots{"npc", "Sakura", "Naoko"};

inline bool isPlayerBodyRoot(std::string_view name) {
  for (std::string_view root : kPlayerBodyRoots)
    if (root == name) return true;
  return false;
}

inline bool isOtherBodyRoot(std::string_view name) {
  for (std::string_view root : kOtherBodyRoots)
    if (root == name) return true;
  return false;
}

inline bool isBodyRoot(std::string_view name) { return isPlayerBodyRoot(name) || isOtherBodyRoot(name); }

}  // namespace game
