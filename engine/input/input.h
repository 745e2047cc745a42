#pragma once
// Input: the keys, mouse, touches, gamepad and gyroscope as this frame sees them.
//
// Everything reaches the state through the injection calls below: the window
// maps its devices onto them, tests and headless runs call them directly.
// Injected changes take effect at the next pollInput (the engine's input
// phase, once per frame), in the order they were made. "Pressed" and
// "released" are true for exactly the one frame after the poll that applied
// the change; "held" lasts from the press until the poll that applies the
// release.
//
// One change per control per frame: when a key, gamepad button, mouse button
// or touch has already changed in a poll, its next change waits for the next
// poll, and so does everything injected after it. A press and release made
// between two frames therefore show as a press in one frame and a release in
// the next, and a touch's Began phase always lasts a frame. Moves of a touch
// within one frame merge into one Moved phase whose delta is their sum; a
// mouse move after a mouse button change waits, so a press is seen where it
// happened. A press of something already held (key repeat) is no new press.
//
// Coordinates: screen pixels, origin at the bottom-left corner of the screen,
// x right, y up (the window flips its top-left device coordinates). The screen
// is 1280 x 720 pixels until the window says otherwise.
//
// Names:
//   keys     "a".."z", "0".."9", "space", "escape", "return", "backspace",
//            "tab", "left shift", "right shift", "left ctrl", "right ctrl",
//            "left alt", "right alt", "up", "down", "left", "right",
//            "f1".."f12" (the names the window produces; any text is accepted)
//   mouse    button 0 left, 1 right, 2 middle
//   axes     "Horizontal", "Vertical", "Horizontal2", "Vertical2",
//            "Horizontal3", "Vertical4": -1..1, 0 when never set
//   buttons  "joystick button 0" .. "joystick button 5"
// Touches are listed in the order they began; a touch stays listed for the
// frame of its Ended or Canceled phase and is gone after the next poll.
// The gyroscope attitude reads identity while the gyroscope is disabled or
// when no device has reported one.
//
// Cursor: setCursorVisible asks to show or hide the system mouse cursor; the
// window applies the latest wish once a frame, headless runs only record it.
// The cursor shows until someone asks otherwise.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/app/service.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

namespace eng {

class Engine;

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = -1;
  TouchPhase phase = TouchPhase::Canceled;
  Vector2 position;       // pixels
  Vector2 deltaPosition;  // pixels moved since the previous frame
};

class Input : public EngineService {
 public:
  static constexpr int kDefaultScreenWidth = 1280;
  static constexpr int kDefaultScreenHeight = 720;
  static constexpr int kMouseLeft = 0;
  static constexpr int kMouseRight = 1;
  static constexpr int kMouseMiddle = 2;
  // Bits of the `buttons` mask of setMouse.
  static constexpr int kMouseLeftBit = 1 << kMouseLeft;
  static constexpr int kMouseRightBit = 1 << kMouseRight;
  static constexpr int kMouseMiddleBit = 1 << kMouseMiddle;

  const char* serviceName() const override { return "input"; }
  void pollInput() override;

  // Keys.
  bool getKey(std::string_view name) const { return keys_.held.contains(name); }
  bool getKeyDown(std::string_view name) const { return keys_.pressed.contains(name); }
  bool getKeyUp(std::string_view name) const { return keys_.released.contains(name); }

  // Mouse (buttons 0..2; others read false).
  bool getMouseButton(int button) const { return hasBit(mouseHeld_, button); }
  bool getMouseButtonDown(int button) const { return hasBit(mousePressed_, button); }
  bool getMouseButtonUp(int button) const { return hasBit(mouseReleased_, button); }
  Vector2 mousePosition() const { return mousePosition_; }

  // Touches. getTouch out of range returns an empty touch (fingerId -1).
  int touchCount() const { return static_cast<int>(touches_.size()); }
  Touch getTouch(int index) const;
  const std::vector<Touch>& touches() const { return touches_; }
  // The first touch's position while a finger is down, else the mouse position.
  Vector2 primaryPointerPosition() const;

  // Gamepad.
  float getAxis(std::string_view name) const;
  bool getButton(std::string_view name) const { return buttons_.held.contains(name); }
  bool getButtonDown(std::string_view name) const { return buttons_.pressed.contains(name); }
  bool getButtonUp(std::string_view name) const { return buttons_.released.contains(name); }

  // Gyroscope. The game switches it on and off (the split-screen mode).
  bool gyroEnabled() const { return gyroEnabled_; }
  void setGyroEnabled(bool on) { gyroEnabled_ = on; }
  Quaternion gyroAttitude() const { return gyroEnabled_ && gyroReported_ ? gyroAttitude_ : Quaternion::identity(); }

  // The system mouse cursor (header comment).
  bool cursorVisible() const { return cursorVisible_; }
  void setCursorVisible(bool visible) { cursorVisible_ = visible; }

  // Screen size in pixels; takes effect at once (the window calls it on resize).
  int screenWidth() const { return screenWidth_; }
  int screenHeight() const { return screenHeight_; }
  Vector2 screenSize() const { return {static_cast<float>(screenWidth_), static_cast<float>(screenHeight_)}; }
  void setScreenSize(int width, int height);

  // Injection (applied at the next poll; see the header comment).
  void pressKey(std::string_view name) { queue_.emplace_back(EventKind::KeyDown, std::string(name)); }
  void releaseKey(std::string_view name) { queue_.emplace_back(EventKind::KeyUp, std::string(name)); }
  // The mouse position and the set of held buttons (kMouse*Bit mask).
  void setMouse(Vector2 position, int buttons);
  void beginTouch(int fingerId, Vector2 position) { queueTouch(EventKind::TouchBegin, fingerId, position); }
  void moveTouch(int fingerId, Vector2 position) { queueTouch(EventKind::TouchMove, fingerId, position); }
  void endTouch(int fingerId) { queueTouch(EventKind::TouchEnd, fingerId, {}); }
  void cancelTouch(int fingerId) { queueTouch(EventKind::TouchCancel, fingerId, {}); }
  // Clamped to -1..1; not-a-number reads as 0.
  void setAxis(std::string_view name, float value);
  void pressButton(std::string_view name) { queue_.emplace_back(EventKind::ButtonDown, std::string(name)); }
  void releaseButton(std::string_view name) { queue_.emplace_back(EventKind::ButtonUp, std::string(name)); }
  void setGyro(const Quaternion& attitude);

  // Injected changes not yet applied by a poll.
  bool hasPendingInput() const { return !queue_.empty(); }

 private:
  enum class EventKind { KeyDown, KeyUp, ButtonDown, ButtonUp, Mouse, TouchBegin, TouchMove, TouchEnd, TouchCancel, Axis, Gyro };
  struct Event {
    explicit Event(EventKind k, std::string n = {}) : kind(k), name(std::move(n)) {}
    EventKind kind;
    std::string name;
    int id = 0;
    Vector2 position;
    int buttons = 0;
    float value = 0;
    Quaternion attitude;
  };
  // Looked up by a view of the name, so that a read with a long name
  // ("joystick button 0") builds no string.
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
  };
  using NameSet = std::unordered_set<std::string, NameHash, std::equal_to<>>;
  struct Digital {
    NameSet held, pressed, released;
  };
  // What already changed in the poll being applied.
  struct PollChanges {
    NameSet keys, buttons;
    std::unordered_map<int, EventKind> touches;
    bool mouseEdge = false;
  };

  static bool hasBit(int mask, int bit) { return bit >= 0 && bit < 3 && (mask >> bit & 1); }
  void queueTouch(EventKind kind, int fingerId, Vector2 position);
  // Applies one event; false (nothing applied) when it must wait for the next poll.
  bool apply(const Event& e, PollChanges& changes);
  static bool applyDigital(Digital& d, const std::string& name, bool down, NameSet& changed);
  Touch* findTouch(int fingerId);

  std::vector<Event> queue_;
  Digital keys_;
  Digital buttons_;
  int mouseHeld_ = 0;
  int mousePressed_ = 0;
  int mouseReleased_ = 0;
  Vector2 mousePosition_;
  std::vector<Touch> touches_;
  std::unordered_map<std::string, float, NameHash, std::equal_to<>> axes_;
  bool gyroEnabled_ = false;
  bool gyroReported_ = false;
  Quaternion gyroAttitude_;
  bool cursorVisible_ = true;
  int screenWidth_ = kDefaultScreenWidth;
  int screenHeight_ = kDefaultScreenHeight;
};

// The input service of an engine, added when the engine has none. Adding a
// service while the engine runs a service phase is not allowed, so the setup
// (installUi, the window) adds it before the first frame; behaviours may call
// these at any time.
Input& input(Engine& engine);
Input& input();  // the current engine's
// The engine's screen size in pixels without adding a service (the default
// size when the engine has no input service).
Vector2 screenSizeOf(const Engine& engine);

}  // namespace eng
