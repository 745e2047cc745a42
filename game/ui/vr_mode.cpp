// The two display modes of play: the split view with the sub camera and the
// gyroscope, and the HUD thinned out in two steps. Each sets every element it
// owns from its own flag, so applying a mode twice is applying it once.
#include <initializer_list>

#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/scene/object.h"
#include "game/manager/main.h"
#include "game/manager/scene_util.h"

namespace game {

namespace {

// The HUD element at a path below "/Canvas/Game", hidden ones included.
eng::SceneObject* hudElement(const std::string& path) {
  eng::SceneObject* canvas = Main::canvas.get();
  eng::Transform* t = canvas ? canvas->transform().find("Game/" + path) : nullptr;
  return t ? &t->gameObject() : nullptr;
}

void showHud(std::initializer_list<const char*> paths, bool shown) {
  for (const char* path : paths)
    if (eng::SceneObject* o = hudElement(path)) o->setActive(shown);
}

}  // namespace

void Main::setVRmode() {
  const bool on = vr != 0;
  if (eng::Camera* camera = eng::Camera::main()) camera->rect = on ? eng::Rect{0, 0, 0.5f, 1} : eng::Rect{0, 0, 1, 1};
  if (eng::SceneObject* sub = subCamera.get()) {
    sub->setActive(on);
    if (on) {
      if (auto* camera = sub->getComponent<eng::Camera>()) camera->rect = {0.5f, 0, 0.5f, 1};
      sub->transform().setLocalPosition({0.3f, 0, 0});
    }
  }
  eng::input().setGyroEnabled(on);
  if (on) {
    showHud({"Joypad", "Button2", "Button4", "Button6", "Button7", "Button8", "Button9"}, false);
  } else {
    showHud({"Joypad", "Button2", "Button4", "Button6", "Button7"}, true);
    showHud({"Button8", "Button9"}, !iOS);
  }
}

void Main::setUImode() {
  const int mode = UImode;
  showHud({"Joypad/PadA", "Joypad/PadB", "Joypad/PadX", "Joypad/PadY", "Joypad/PadL", "Joypad/PadR"}, mode < 2);
  showHud({"Button2", "Button4", "Button6", "Button7"}, mode == 0);
  showHud({"Button8", "Button9"}, mode == 0 && !iOS);
  showHud({"Button10"}, mode < 2);
  // The sticks stay active (the pad reads them); only their pictures go.
  showHud({"JoystickL/Base", "JoystickL/TouchCursor", "JoystickR/Base", "JoystickR/TouchCursor"}, mode == 0);
}

}  // namespace game
