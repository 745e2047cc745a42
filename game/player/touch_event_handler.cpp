/*
 * Turns the pointer events of one screen side into press and drag callbacks. Presses, releases and
 * drag steps must first pass the side test, while the end of a drag skips it so that a drag cannot
 * stay open. Between drag steps the surface remembers the last world point, which lets each step
 * be raised both as a screen movement and as a world-space difference.
 */
#include "game/player/touch_event_handler.h"

#include "engine/render/camera.h"
#include "engine/scene/object.h"
#include "engine/scene/registry.h"
#include "engine/ui/rect_transform.h"

namespace game {

bool TouchSurface::handlesPointer(eng::PointerEventType type) const {
  return type != eng::PointerEventType::PointerClick;
}

void TouchSurface::onPointerEvent(eng::PointerEventType type, const eng::PointerEventData& data) {
  switch (type) {
    case eng::PointerEventType::PointerDown:
      OnPointerDown(data);
      break;
    case eng::PointerEventType::PointerUp:
      OnPointerUp(data);
      break;
    case eng::PointerEventType::BeginDrag:
      OnBeginDrag(data);
      break;
    case eng::PointerEventType::Drag:
      OnDrag(data);
      break;
    case eng::PointerEventType::EndDrag:
      OnEndDrag(data);
      break;
    case eng::PointerEventType::PointerClick:
      break;
  }
}

bool TouchSurface::isTouchOk() const { return game::isTouchOk(side_); }

void TouchSurface::OnPointerDown(const eng::PointerEventData&) {
  if (!isTouchOk()) return;
  _isPressing = true;
  onBeginPress.raise();
  onPress.raise(true);
}

void TouchSurface::OnPointerUp(const eng::PointerEventData&) {
  if (!isTouchOk()) return;
  _isPressing = false;
  onEndPress.raise();
  onPress.raise(false);
  if (_isPinching && _draggingDataDict.size() <= 1) {
    _isPinching = false;
    onEndPinch.raise();
  }
}

void TouchSurface::OnBeginDrag(const eng::PointerEventData& data) {
  if (!isTouchOk()) return;
  // Only the drag that opens the sequence takes a reference point; a second finger joining in
  // leaves it alone, so the next world step does not lose movement.
  if (!_isDragging) _beforeTapWorldPoint = GetTapWorldPoint();
  _isDragging = true;
  onBeginDrag.raise();
  _draggingDataDict[data.pointerId] = data;
}

void TouchSurface::OnDrag(const eng::PointerEventData& data) {
  if (!isTouchOk()) return;
  if (!_isDragging) {
    // A drag step without its beginning starts the drag silently.
    OnBeginDrag(data);
    // No movement is raised for this event; the reference point was only just taken, and steps
    // count from the next one.
    return;
  }
  _draggingDataDict[data.pointerId] = data;
  onDrag.raise(data.delta);
  OnDragInWorldPoint();
}

void TouchSurface::OnEndDrag(const eng::PointerEventData& data) {
  // Any finger's end clears the flag. If another finger is still dragging, its next accepted step
  // goes through OnBeginDrag again and takes a fresh reference point.
  _isDragging = false;
  onEndDrag.raise();
  _draggingDataDict.erase(data.pointerId);
}

eng::Vector3 TouchSurface::GetTapWorldPoint() const {
  const eng::Vector2 screen = touchPointFor(side_);
  // Starts as the screen point, which is used as it is when the surface has no RectTransform.
  eng::Vector2 local = screen;
  if (auto* rect = gameObject().getComponent<eng::RectTransform>()) rect->screenPointToLocalPoint(screen, local);
  eng::Camera* camera = eng::Camera::main();
  if (!camera) return {local.x, local.y, 0};
  // Distance from the camera to the plane z = 0 when it looks along +z: a camera at z = -10 gives
  // 10.
  const float depth = -camera->transform().position().z;
  return camera->screenToWorldPoint({local.x, local.y, depth});
}

void TouchSurface::OnDragInWorldPoint() {
  const eng::Vector3 point = GetTapWorldPoint();
  onDragIn3D.raise(point - _beforeTapWorldPoint);
  _beforeTapWorldPoint = point;
}

void registerTouchSurfaces(eng::ComponentRegistry& registry) {
  registry.add<TouchEventHandler>("TouchEventHandler");
  registry.add<TouchEventHandlerR>("TouchEventHandlerR");
}

}  // namespace game
