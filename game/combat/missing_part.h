#pragma once
// A zombie, bite, cure, revival or show on a body that lacks a part it needs
// (a heart effect, a head or torso bone, an animator, a navigation agent)
// skips just the step that needs that part and says so the first time, never
// every frame.
#include <string>
#include <string_view>

#include "engine/core/log.h"

namespace game {

// Logs "<act>: character <no> has no <part>; that step is skipped" unless
// `told` is already set, and sets it.
inline void reportMissingPart(bool& told, std::string_view act, std::string_view part, int no) {
  if (told) return;
  told = true;
  eng::logWarning(std::string(act) + ": character " + std::to_string(no) + " has no " + std::string(part) +
                  "; that step is skipped");
}

}  // namespace game
