#pragma once
// MenuButton: a menu scene's button that loads the scene `SceneName` when
// clicked (it listens to the Button on its own object). While the escape key
// is held in a scene with a menu button, the game quits; a press that began
// before this scene loaded (the one that opened the menu) does not count
// until the key has been let go once.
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

 private:
  bool escapeReleased_ = false;  // escape was up at some frame of this scene
};

}  // namespace game
