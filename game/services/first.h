#pragma once
// First: the publisher's start screen. Play shows the host's "ShowYS"
// advertisement and moves on to the scene of build index 1; Zhuxiao (the
// account cancellation) asks the host to wipe the app's data.
#include <array>
#include <string_view>

#include "engine/scene/component.h"

namespace game {

// The game's scenes by build index: 0 is the publisher's start scene (the one
// holding First, not part of this game's data), 1 the school.
inline constexpr std::array<std::string_view, 2> kScenesByBuildIndex{"", "School"};

class First : public eng::Behaviour {
 public:
  void Play();
  void Zhuxiao();
};

}  // namespace game
