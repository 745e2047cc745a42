#pragma once
// Pointer events: what the UI system sends to the element under a pointer.
//
// A pointer is the mouse's left button (pointerId -1) or one touch (its
// fingerId). Positions and deltas are screen pixels, origin bottom-left.
// `delta` is the movement since the previous event of this pointer that
// carried one; the first drag step carries the whole movement since the press,
// so the deltas of one drag add up to the pointer's total movement. Down, up
// and click events carry a zero delta.
//
// Any component may receive pointer events by also deriving from
// PointerHandler (the game's touch surfaces do); the UI elements Button,
// InputField, ScrollRect and EventTrigger are handlers.
#include "engine/math/vector.h"

namespace eng {

enum class PointerEventType { PointerClick, PointerDown, PointerUp, BeginDrag, Drag, EndDrag };

const char* pointerEventTypeName(PointerEventType type);

struct PointerEventData {
  int pointerId = -1;
  Vector2 position;
  Vector2 delta;
  Vector2 pressPosition;
};

inline constexpr int kMousePointerId = -1;

class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  // Whether this handler takes events of `type`. An event goes to the nearest
  // object (the hit element, then its ancestors) with a handler that takes it.
  virtual bool handlesPointer(PointerEventType type) const = 0;
  virtual void onPointerEvent(PointerEventType type, const PointerEventData& data) = 0;
};

}  // namespace eng
