/*
 * Searches a list owned by the caller for a name, and logs the warning only after adding a name
 * that was not there yet.
 */
#include "game/player/missing_once.h"

#include <algorithm>

#include "engine/core/log.h"

namespace game {

void reportMissingOnce(std::vector<std::string>& reported, std::string_view name, std::string_view before,
                       std::string_view after) {
  // The name alone is the key: the same name with a different before or after text stays silent in
  // the same list.
  if (std::find(reported.begin(), reported.end(), name) != reported.end()) return;
  reported.emplace_back(name);
  eng::logWarning(std::string(before) + std::string(name) + std::string(after));
}

void reportMissingControl(std::vector<std::string>& reported, std::string_view name) {
  reportMissingOnce(reported, name, "input: no on-screen control ", ", the gamepad alone answers");
}

}  // namespace game
