#pragma once
// Joypad: one action button of the play screen's touch pad
// ("/Canvas/Game/Joypad/PadA" .. "PadR"). Pointer events on its image become
// three flags the manager's input reads poll:
//   onClicked  set by a click (press and release over the pad); cleared in
//              every late step, and by the player's update once it has acted
//              on it, so one click is one player frame. A click injected
//              between frames (a test, a scripted --click) is the next
//              frame's: its physics steps leave it standing
//   onDown     held: set on press, cleared on release
//   onUp       released: set on release, cleared on press
// Held, the pad grows 1.5 times and turns opaque; a click plays a 21-frame
// pulse. Every fifth click of the same pad logs "AD" and asks the host for
// "ShowControlClick" (a host failure changes nothing in the game).
//
// The pad needs an Image and an EventTrigger on its object; without them it
// logs once and never reports a press.
#include "engine/data/fields.h"
#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace eng {
class ComponentRegistry;
class Image;
}  // namespace eng

namespace game {

class Joypad : public eng::Behaviour {
 public:
  static constexpr int kClicksPerHostCall = 5;
  static constexpr int kPulseSteps = 10;

  int clickNum = 0;
  bool onClicked = false;
  bool onDown = false;
  bool onUp = false;
  eng::Ref<eng::Image> im;
  eng::Color cc;
  eng::Vector3 sc{1, 1, 1};

  void fields(eng::FieldVisitor& v) override;
  void onCreate() override;
  void onLateFrame() override { onClicked = false; }

  void Clicked();
  void Down();
  void Up();
  eng::Routine clickButton();

 private:
  void setColor(const eng::Color& c);
};

void registerJoypad(eng::ComponentRegistry& registry);

}  // namespace game
