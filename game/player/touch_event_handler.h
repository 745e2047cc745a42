#pragma once
// The two touch surfaces of the play screen: TouchEventHandler takes the
// pointers on the left part of the screen (the movement stick listens to it),
// TouchEventHandlerR those on the right part (the camera stick). Each turns
// the pointer events the UI sends it into press and drag events for its
// listeners, but only while one of the current touches lies on its own side
// of the 40 % line (touch_side.h); a rejected release leaves the surface
// pressed until the next accepted one. The end of a drag is always passed on,
// whatever side the remaining fingers are on.
//
// Pinching is declared for listeners but never measured: its events are
// never raised.
#include <map>

#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "engine/ui/pointer.h"
#include "game/player/touch_event.h"
#include "game/player/touch_side.h"

namespace eng {
class ComponentRegistry;
}

namespace game {

class TouchSurface : public eng::Behaviour, public eng::PointerHandler {
 public:
  TouchEvent<bool> onPress;  // true on an accepted press, false on an accepted release
  TouchEvent<> onBeginPress;
  TouchEvent<> onEndPress;
  TouchEvent<eng::Vector2> onDrag;     // the pointer's movement in screen pixels
  TouchEvent<eng::Vector3> onDragIn3D; // the same step in world space, through the main camera
  TouchEvent<> onBeginDrag;
  TouchEvent<> onEndDrag;
  TouchEvent<float> onPinch;
  TouchEvent<> onBeginPinch;
  TouchEvent<> onEndPinch;

  bool IsPressing() const { return _isPressing; }
  bool IsDragging() const { return _isDragging; }
  bool IsPinching() const { return _isPinching; }
  // The drags in progress by pointer id (their latest event).
  const std::map<int, eng::PointerEventData>& draggingData() const { return _draggingDataDict; }

  bool handlesPointer(eng::PointerEventType type) const override;
  void onPointerEvent(eng::PointerEventType type, const eng::PointerEventData& data) override;

  void OnPointerDown(const eng::PointerEventData& data);
  void OnPointerUp(const eng::PointerEventData& data);
  void OnBeginDrag(const eng::PointerEventData& data);
  void OnDrag(const eng::PointerEventData& data);
  void OnEndDrag(const eng::PointerEventData& data);

 protected:
  explicit TouchSurface(TouchSide side) : side_(side) {}

 private:
  bool isTouchOk() const;
  // The side's pointer on the surface's own rectangle, taken to world space
  // through the main camera (unchanged without one).
  eng::Vector3 GetTapWorldPoint() const;
  void OnDragInWorldPoint();

  TouchSide side_;
  bool _isPressing = false;
  bool _isDragging = false;
  bool _isPinching = false;
  eng::Vector3 _beforeTapWorldPoint;
  std::map<int, eng::PointerEventData> _draggingDataDict;
};

class TouchEventHandler : public TouchSurface {
 public:
  TouchEventHandler() : TouchSurface(TouchSide::Left) {}
};

class TouchEventHandlerR : public TouchSurface {
 public:
  TouchEventHandlerR() : TouchSurface(TouchSide::Right) {}
};

void registerTouchSurfaces(eng::ComponentRegistry& registry);

}  // namespace game
