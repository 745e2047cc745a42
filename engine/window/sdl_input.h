#pragma once
// SDL events into the engine's Input service: keyboard, mouse, touch screens
// and game controllers, plus keyboard stand-ins for the pad so that the game
// is playable without one.
//
// Keys arrive under their lower-case SDL names ("a", "escape", "left shift",
// "up", "f1"; see engine/input/input.h), auto-repeat ignored. The mouse sets
// the Input mouse (its left button is the UI's pointer -1, which the UI system
// treats like a touch, so no extra touch is made for it); touch-screen
// fingers become touches (SDL's mouse events made from touches are dropped).
// Device coordinates (top-left origin) are flipped to the engine's
// bottom-left origin; touch coordinates (0..1) are scaled to the screen.
//
// Game controllers (SDL's game-controller layout, any number; every pad
// drives the same names):
//   left stick   "Horizontal", "Vertical"      (up is +1)
//   right stick  "Horizontal2", "Vertical2" and also "Horizontal3", "Vertical4",
//                so the right stick works in both pad layouts
//   A B X Y      "joystick button 0" .. "joystick button 3"
//   LB RB        "joystick button 4", "joystick button 5"
// Stick values inside kStickDeadZone read 0.
//
// Keyboard stand-ins (by key position, so they sit the same on any layout):
//   W A S D / arrow keys   left stick
//   I J K L                right stick
//   right mouse button held + mouse movement   right stick (mouse look)
//   Space or Z  button 0 (A)    X  button 1 (B)    C  button 2 (X)
//   V  button 3 (Y)             Q  button 4 (L)    E  button 5 (R)
// A stick reads the larger of the pad's and the keys' values per axis; a
// button is held while a pad button or a key for it is held.
#include <array>
#include <map>
#include <set>
#include <string>

#include "engine/math/vector.h"

union SDL_Event;
typedef struct _SDL_GameController SDL_GameController;

namespace eng {

class Input;

class SdlInput {
 public:
  static constexpr float kStickDeadZone = 0.15f;
  // Mouse-look: pixels of movement in one frame for a full stick deflection.
  static constexpr float kMouseLookPixels = 12;
  static constexpr int kButtonCount = 6;

  // Opens the game-controller subsystem and every pad already attached.
  explicit SdlInput(Input& input);
  ~SdlInput();
  SdlInput(const SdlInput&) = delete;
  SdlInput& operator=(const SdlInput&) = delete;

  // Call once per frame before the frame's events.
  void beginEvents();
  // Feeds one event; returns true when it was an input event it used.
  bool handle(const SDL_Event& event);
  // Call after the frame's events: writes the merged sticks and buttons.
  void endEvents();

  // The window's drawable size (pixels) and its ratio to window points
  // (mouse events come in points).
  void setScreen(int pixelWidth, int pixelHeight, float pixelsPerPoint);

  int openControllers() const { return static_cast<int>(controllers_.size()); }

 private:
  enum Stick { LeftX, LeftY, RightX, RightY, StickCount };
  void openController(int deviceIndex);
  void closeController(int instanceId);
  void setButton(int button, int source, bool down);
  Vector2 toScreen(float pointX, float pointY) const;

  Input& input_;
  std::map<int, SDL_GameController*> controllers_;  // by joystick instance id
  std::array<float, StickCount> padSticks_{};
  // Who holds each button: key scancodes, and kPadSource + pad instance id.
  static constexpr int kPadSource = 1 << 20;
  std::array<std::set<int>, kButtonCount> buttonSources_;
  std::array<bool, 8> stickKeys_{};  // left -x +x -y +y, right -x +x -y +y
  std::array<float, StickCount> writtenSticks_{};
  std::map<long long, int> fingers_;  // SDL finger id -> touch id
  Vector2 mouseLook_;
  Vector2 mousePosition_;
  int mouseButtons_ = 0;
  int pixelWidth_ = 1280, pixelHeight_ = 720;
  float pixelsPerPoint_ = 1;
  bool ownsSubsystem_ = false;
};

}  // namespace eng
