#pragma once
// SceneExit: the escape key opens the menu scene "SchoolSceneMenu" in place
// of the current one, once per press (holding the key loads it once).
#include "engine/scene/component.h"

namespace game {

class SceneExit : public eng::Behaviour {
 public:
  static constexpr const char* kMenuScene = "SchoolSceneMenu";
  void onFrame() override;
};

}  // namespace game
