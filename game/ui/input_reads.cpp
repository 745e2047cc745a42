// The manager's stick and button reads: every part of the game asks these
// instead of the touch controls or the gamepad.
#include "engine/input/input.h"
#include "engine/scene/object.h"
#include "game/manager/main.h"
#include "game/player/joypad.h"
#include "game/player/joystick.h"
#include "game/player/missing_once.h"

namespace game {

namespace {

// The gamepad button each read answers to, by pad layout (0 "Xbox", 1 "PS4").
struct ButtonNames {
  const char* layout0;
  const char* layout1;
};
constexpr ButtonNames kButtonA{"joystick button 0", "joystick button 1"};
constexpr ButtonNames kButtonB{"joystick button 1", "joystick button 2"};
constexpr ButtonNames kButtonX{"joystick button 2", "joystick button 0"};
constexpr ButtonNames kButtonY{"joystick button 3", "joystick button 3"};
constexpr ButtonNames kButtonL{"joystick button 4", "joystick button 4"};
constexpr ButtonNames kButtonR{"joystick button 5", "joystick button 5"};

const char* buttonName(const ButtonNames& names, int layout) { return layout == 1 ? names.layout1 : names.layout0; }

bool released(const ButtonNames& names, int layout) { return eng::input().getButtonUp(buttonName(names, layout)); }
bool held(const ButtonNames& names, int layout) { return eng::input().getButton(buttonName(names, layout)); }

// The component of a scene reference, or nullptr; a missing one is logged
// once per control name for this manager.
template <class T>
T* controlOf(const eng::ObjectRef& ref, const char* name, std::vector<std::string>& reported) {
  if (eng::SceneObject* o = ref.get())
    if (T* c = o->getComponent<T>()) return c;
  reportMissingControl(reported, name);
  return nullptr;
}

// A flag of the pad at `ref`; false for a missing or destroyed pad.
bool padFlag(const eng::ObjectRef& ref, const char* name, bool Joypad::*flag, std::vector<std::string>& reported) {
  const Joypad* pad = controlOf<Joypad>(ref, name, reported);
  return pad && pad->*flag;
}

}  // namespace

float Main::joystickLx() {
  if (auto* stick = controlOf<Joystick>(_joystickL, "_joystickL", missingControls_))
    if (const float x = stick->Position().x; x != 0) return x;
  return eng::input().getAxis("Horizontal");
}

float Main::joystickLy() {
  if (auto* stick = controlOf<Joystick>(_joystickL, "_joystickL", missingControls_))
    if (const float y = stick->Position().y; y != 0) return y;
  return eng::input().getAxis("Vertical");
}

float Main::joystickRx() const { return eng::input().getAxis(env1.axis == 1 ? "Horizontal3" : "Horizontal2"); }
float Main::joystickRy() const { return eng::input().getAxis(env1.axis == 1 ? "Vertical4" : "Vertical2"); }
float Main::joystickAxis3() const { return eng::input().getAxis("Horizontal3"); }

bool Main::buttonA() { return padFlag(_joypadA, "_joypadA", &Joypad::onClicked, missingControls_) || released(kButtonA, env1.axis); }
bool Main::buttonB() { return padFlag(_joypadB, "_joypadB", &Joypad::onClicked, missingControls_) || released(kButtonB, env1.axis); }
bool Main::buttonX() const { return released(kButtonX, env1.axis); }
bool Main::buttonY() { return padFlag(_joypadY, "_joypadY", &Joypad::onClicked, missingControls_) || released(kButtonY, env1.axis); }
bool Main::buttonL() { return padFlag(_joypadL, "_joypadL", &Joypad::onClicked, missingControls_) || released(kButtonL, env1.axis); }
bool Main::buttonR() { return padFlag(_joypadR, "_joypadR", &Joypad::onClicked, missingControls_) || released(kButtonR, env1.axis); }
bool Main::buttonAdown() { return padFlag(_joypadA, "_joypadA", &Joypad::onDown, missingControls_) || held(kButtonA, env1.axis); }
bool Main::buttonXdown() const { return held(kButtonX, env1.axis); }
bool Main::buttonLdown() { return padFlag(_joypadL, "_joypadL", &Joypad::onDown, missingControls_) || held(kButtonL, env1.axis); }
bool Main::buttonRdown() { return padFlag(_joypadR, "_joypadR", &Joypad::onDown, missingControls_) || held(kButtonR, env1.axis); }

}  // namespace game
