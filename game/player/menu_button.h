#pragma once
// MenuButton: a menu scene's button that loads the scene `SceneName` when
// clicked (it listens to the Button on its own object). While the escape key
// is held in a scene with a menu button, the game quits.
#include <string>

#include "engine/scene/component.h"

namespace game {

class MenuButton : public eng::Behaviour {
 public:
  std::string SceneName;  // the scene a click loads

  void fields(eng::FieldVisitor& v) override;
  void onCreate() override;
  void onFrame() override;
  void ButtonClick();
};

}  // namespace game
