#pragma once
// The floating touch sticks: Joystick (left part of the screen, movement) and
// JoystickR (right part, camera). A stick stays hidden until a finger presses
// its side of the screen; the base then shows centred under the finger, the
// knob ("Stick", a child) follows the finger up to `_radius` canvas units from
// the base centre and the cursor marks the finger's exact place. Position is
// the knob's deflection over the radius (length at most 1, zero while
// untouched; no dead zone). Releasing hides base and cursor and zeroes it.
//
// JoystickR takes only fingers strictly right of the 40 % line, so a press on
// the line itself moves neither stick. The stick object is the base: its
// scale shows and hides it. A missing surface or cursor is logged once and
// the stick then reads zero.
#include "engine/data/fields.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "game/player/touch_event_handler.h"
#include "game/player/touch_side.h"

namespace eng {
class ComponentRegistry;
class SceneObject;
}  // namespace eng

namespace game {

class FloatingStick : public eng::Behaviour {
 public:
  static constexpr const char* STICK_NAME = "Stick";

  eng::ObjectRef _cursor;
  eng::ObjectRef _stick;
  float _radius = 100;

  eng::Vector2 Position() const { return _position; }
  // Moves the knob (local canvas units from the base centre) and sets Position from it.
  void setStickPosition(eng::Vector2 local);
  // Whether the knob is known; looks for a direct child "Stick" when not.
  bool IsInitialized();

  void onCreate() override;
  void onDestroy() override;

  void OnBeginPress();
  void OnEndPress();
  void OnDrag(eng::Vector2 screenMovement);
  void OnEndDrag();

 protected:
  explicit FloatingStick(TouchSide side) : side_(side) {}
  virtual TouchSurface* surface() const = 0;

 private:
  void InitIfNeeded();
  // The side's finger in the stick's own canvas units, relative to its pivot.
  eng::Vector2 GetTouchPointInWorld() const;
  void hide();
  static void setScale(eng::SceneObject* o, float s);
  static void setLocal(eng::SceneObject* o, eng::Vector2 p);

  TouchSide side_;
  eng::Vector2 _position;
  eng::Ref<TouchSurface> subscribed_;
};

// A stick driven by the surface type `Surface`, taking fingers on `side`.
template <class Surface, TouchSide side>
class StickOn : public FloatingStick {
 public:
  eng::Ref<Surface> touchEventHandler;
  StickOn() : FloatingStick(side) {}
  void fields(eng::FieldVisitor& v) override {
    v("_cursor", _cursor);
    v("touchEventHandler", touchEventHandler);
    v("_radius", _radius);
  }

 protected:
  TouchSurface* surface() const override { return touchEventHandler.get(); }
};

class Joystick : public StickOn<TouchEventHandler, TouchSide::Left> {};
class JoystickR : public StickOn<TouchEventHandlerR, TouchSide::RightStrict> {};

void registerJoysticks(eng::ComponentRegistry& registry);

}  // namespace game
