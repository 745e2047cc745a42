/*
 * Translates SDL events into key, mouse, touch, button and axis calls on the Input service. Keys,
 * mouse and touches are passed on as each event is handled, while buttons go through a set of
 * holders so that several devices can share one. Sticks are only collected during the events: pad
 * values, stick keys and mouse movement are merged in endEvents. A frame therefore runs
 * beginEvents, then handle for its events, then endEvents.
 */
#include "engine/window/sdl_input.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/core/log.h"
#include "engine/input/input.h"

namespace eng {
namespace {

// Rows follow the order of the Stick enum, which indexes them in endEvents; a null marks a stick
// axis with no second name.
constexpr const char* kStickAxes[][2] = {
    {"Horizontal", nullptr}, {"Vertical", nullptr}, {"Horizontal2", "Horizontal3"}, {"Vertical2", "Vertical4"}};

// The index is not checked and must be 0 to kButtonCount - 1; padButton and keyButton return -1
// for anything else, which their callers filter out.
const std::string& buttonName(int button) {
  static const std::string names[SdlInput::kButtonCount] = {"joystick button 0", "joystick button 1",
                                                            "joystick button 2", "joystick button 3",
                                                            "joystick button 4", "joystick button 5"};
  return names[button];
}

int padButton(Uint8 button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A: return 0;
    case SDL_CONTROLLER_BUTTON_B: return 1;
    case SDL_CONTROLLER_BUTTON_X: return 2;
    case SDL_CONTROLLER_BUTTON_Y: return 3;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return 4;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return 5;
    default: return -1;
  }
}

int keyButton(SDL_Scancode key) {
  switch (key) {
    case SDL_SCANCODE_SPACE:
    case SDL_SCANCODE_Z: return 0;
    case SDL_SCANCODE_X: return 1;
    case SDL_SCANCODE_C: return 2;
    case SDL_SCANCODE_V: return 3;
    case SDL_SCANCODE_Q: return 4;
    case SDL_SCANCODE_E: return 5;
    default: return -1;
  }
}

// Index into the stick-key table: left -x +x -y +y, then right.
int stickKey(SDL_Scancode key) {
  // Each even index is the negative direction and the next odd one its positive partner; keyAxis
  // in endEvents relies on this pairing.
  switch (key) {
    case SDL_SCANCODE_A:
    case SDL_SCANCODE_LEFT: return 0;
    case SDL_SCANCODE_D:
    case SDL_SCANCODE_RIGHT: return 1;
    case SDL_SCANCODE_S:
    case SDL_SCANCODE_DOWN: return 2;
    case SDL_SCANCODE_W:
    case SDL_SCANCODE_UP: return 3;
    case SDL_SCANCODE_J: return 4;
    case SDL_SCANCODE_L: return 5;
    case SDL_SCANCODE_K: return 6;
    case SDL_SCANCODE_I: return 7;
    default: return -1;
  }
}

// Goes through unsigned char because tolower is undefined for negative values, which the bytes of
// non-ASCII names can be. A key without a name gives an empty string, which handle skips.
std::string keyName(SDL_Keycode key) {
  std::string name = SDL_GetKeyName(key);
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name;
}

// The clamp matters for -32768, which would otherwise give slightly less than -1. Values outside
// the dead zone are not rescaled: raw 4915 reads 0, while 4916 reads about 0.15. The flip is for
// vertical axes, where SDL counts down as positive.
float stickValue(Sint16 raw, bool flip) {
  float v = std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
  if (std::fabs(v) < SdlInput::kStickDeadZone) v = 0;
  return flip ? -v : v;
}

// Other buttons give 0, which leaves the button mask unchanged when it is set or cleared.
int mouseBit(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT: return Input::kMouseLeftBit;
    case SDL_BUTTON_RIGHT: return Input::kMouseRightBit;
    case SDL_BUTTON_MIDDLE: return Input::kMouseMiddleBit;
    default: return 0;
  }
}

}  // namespace

SdlInput::SdlInput(Input& input) : input_(input) {
  // Real touches arrive as finger events; their mouse copies would press twice.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  // A failure here is not fatal; keyboard, mouse and touch work without the controller subsystem.
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    logWarning(std::string("input: no game controllers (") + SDL_GetError() + ")");
  } else {
    ownsSubsystem_ = true;
    for (int i = 0; i < SDL_NumJoysticks(); ++i) openController(i);
  }
}

SdlInput::~SdlInput() {
  // Pads are closed before the subsystem that they belong to is shut down.
  for (auto& [id, pad] : controllers_) SDL_GameControllerClose(pad);
  if (ownsSubsystem_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void SdlInput::openController(int deviceIndex) {
  if (!SDL_IsGameController(deviceIndex)) return;
  // A device index is just a position in SDL's current list and can shift as pads come and go, so
  // pads are stored by instance id, which is also what the removal event carries.
  const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
  // The same pad can be reported twice, by the constructor's loop and by a device-added event.
  if (controllers_.contains(id)) return;
  SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
  if (!pad) {
    logWarning(std::string("input: cannot open game controller: ") + SDL_GetError());
    return;
  }
  controllers_[id] = pad;
  const char* name = SDL_GameControllerName(pad);
  logMessage(std::string("input: game controller ") + (name ? name : "(unnamed)"));
}

void SdlInput::closeController(int instanceId) {
  auto it = controllers_.find(instanceId);
  if (it == controllers_.end()) return;
  SDL_GameControllerClose(it->second);
  controllers_.erase(it);
  // A pad that goes away lets go of everything it held.
  for (int b = 0; b < kButtonCount; ++b) setButton(b, kPadSource + instanceId, false);
  // All pads write to the same stick values, so these are cleared once the last pad is gone.
  if (controllers_.empty()) padSticks_.fill(0);
}

void SdlInput::setScreen(int pixelWidth, int pixelHeight, float pixelsPerPoint) {
  pixelWidth_ = std::max(1, pixelWidth);
  pixelHeight_ = std::max(1, pixelHeight);
  pixelsPerPoint_ = pixelsPerPoint > 0 ? pixelsPerPoint : 1;
}

Vector2 SdlInput::toScreen(float pointX, float pointY) const {
  // With a drawable height of 1440 and 2 pixels per point, a point y of 100 becomes 1440 - 200 =
  // 1240.
  return {pointX * pixelsPerPoint_, static_cast<float>(pixelHeight_) - pointY * pixelsPerPoint_};
}

void SdlInput::setButton(int button, int source, bool down) {
  auto& holders = buttonSources_[button];
  const bool wasHeld = !holders.empty();
  if (down)
    holders.insert(source);
  else
    holders.erase(source);
  // True just when the held state changed. If Space and a pad's A are both down, releasing Space
  // leaves one holder and sends nothing; releasing A then empties the set and releases the button.
  if (wasHeld == holders.empty()) {
    if (wasHeld)
      input_.releaseButton(buttonName(button));
    else
      input_.pressButton(buttonName(button));
  }
}

// Mouse look counts for a single frame, so the stick returns to rest when the mouse stops.
void SdlInput::beginEvents() { mouseLook_ = {}; }

bool SdlInput::handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      if (e.key.repeat) return true;
      const bool down = e.type == SDL_KEYDOWN;
      const std::string name = keyName(e.key.keysym.sym);
      if (!name.empty()) {
        if (down)
          input_.pressKey(name);
        else
          input_.releaseKey(name);
      }
      // The name above follows the keyboard layout, while the scancode stands for the physical
      // position. The scancode also serves as the holder's id.
      if (const int b = keyButton(e.key.keysym.scancode); b >= 0) setButton(b, e.key.keysym.scancode, down);
      if (const int s = stickKey(e.key.keysym.scancode); s >= 0) stickKeys_[s] = down;
      return true;
    }
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) return true;
      mousePosition_ = toScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
      // Vertical movement is negated because SDL's y grows downwards.
      if (mouseButtons_ & Input::kMouseRightBit)
        mouseLook_ += Vector2(static_cast<float>(e.motion.xrel), -static_cast<float>(e.motion.yrel)) * pixelsPerPoint_;
      input_.setMouse(mousePosition_, mouseButtons_);
      return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID) return true;
      mousePosition_ = toScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
      if (e.type == SDL_MOUSEBUTTONDOWN)
        mouseButtons_ |= mouseBit(e.button.button);
      else
        mouseButtons_ &= ~mouseBit(e.button.button);
      input_.setMouse(mousePosition_, mouseButtons_);
      return true;
    case SDL_FINGERDOWN: {
      // Takes the lowest free touch id: with 0 and 2 in use, a new finger gets 1.
      int id = 0;
      while (std::any_of(fingers_.begin(), fingers_.end(), [&](const auto& f) { return f.second == id; })) ++id;
      fingers_[e.tfinger.fingerId] = id;
      input_.beginTouch(id, {e.tfinger.x * pixelWidth_, (1 - e.tfinger.y) * pixelHeight_});
      return true;
    }
    case SDL_FINGERMOTION:
      if (auto it = fingers_.find(e.tfinger.fingerId); it != fingers_.end())
        input_.moveTouch(it->second, {e.tfinger.x * pixelWidth_, (1 - e.tfinger.y) * pixelHeight_});
      return true;
    case SDL_FINGERUP:
      if (auto it = fingers_.find(e.tfinger.fingerId); it != fingers_.end()) {
        // Moves the touch to where the finger lifted before ending it, as the lift can carry a new
        // position.
        input_.moveTouch(it->second, {e.tfinger.x * pixelWidth_, (1 - e.tfinger.y) * pixelHeight_});
        input_.endTouch(it->second);
        fingers_.erase(it);
      }
      return true;
    case SDL_CONTROLLERDEVICEADDED:
      openController(e.cdevice.which);
      return true;
    case SDL_CONTROLLERDEVICEREMOVED:
      closeController(e.cdevice.which);
      return true;
    case SDL_CONTROLLERAXISMOTION: {
      const Uint8 axis = e.caxis.axis;
      if (axis == SDL_CONTROLLER_AXIS_LEFTX) padSticks_[LeftX] = stickValue(e.caxis.value, false);
      if (axis == SDL_CONTROLLER_AXIS_LEFTY) padSticks_[LeftY] = stickValue(e.caxis.value, true);
      if (axis == SDL_CONTROLLER_AXIS_RIGHTX) padSticks_[RightX] = stickValue(e.caxis.value, false);
      if (axis == SDL_CONTROLLER_AXIS_RIGHTY) padSticks_[RightY] = stickValue(e.caxis.value, true);
      return true;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      if (const int b = padButton(e.cbutton.button); b >= 0)
        setButton(b, kPadSource + e.cbutton.which, e.type == SDL_CONTROLLERBUTTONDOWN);
      return true;
    default:
      return false;
  }
}

void SdlInput::endEvents() {
  const auto keyAxis = [&](int negative) {
    // Opposite keys held together cancel to 0.
    return (stickKeys_[negative + 1] ? 1.0f : 0.0f) - (stickKeys_[negative] ? 1.0f : 0.0f);
  };
  std::array<float, StickCount> keys = {keyAxis(0), keyAxis(2), keyAxis(4), keyAxis(6)};
  // Adds to the keys: 6 pixels give 6 / 12 = 0.5, and 24 give 2, which the clamp below cuts to 1.
  keys[RightX] += mouseLook_.x / kMouseLookPixels;
  keys[RightY] += mouseLook_.y / kMouseLookPixels;
  for (int s = 0; s < StickCount; ++s) {
    const float k = std::clamp(keys[s], -1.0f, 1.0f);
    // The larger magnitude wins and keeps its sign; on a tie the pad's value is taken.
    const float value = std::fabs(k) > std::fabs(padSticks_[s]) ? k : padSticks_[s];
    // Axes are written only when their merged value changes, starting from 0, so a stick at rest
    // causes no calls.
    if (value == writtenSticks_[s]) continue;
    writtenSticks_[s] = value;
    for (const char* axis : kStickAxes[s])
      if (axis) input_.setAxis(axis, value);
  }
}

}  // namespace eng
