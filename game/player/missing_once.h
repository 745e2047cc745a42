#pragma once
// Scene references the player's controls and camera read may be none (a
// destroyed pad, a missing "Target"): the reader skips that step and says so
// once per name, never every frame.
#include <string>
#include <string_view>
#include <vector>

namespace game {

// Logs the warning before + name + after the first time `name` is reported
// into `reported` (nothing is built on later reports).
void reportMissingOnce(std::vector<std::string>& reported, std::string_view name, std::string_view before,
                       std::string_view after);

// An on-screen control (a pad or stick of the manager) found missing, said
// once per name into the manager's list, whichever reader meets it first.
void reportMissingControl(std::vector<std::string>& reported, std::string_view name);

}  // namespace game
