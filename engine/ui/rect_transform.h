#pragma once
// RectTransform: where a UI element sits inside its parent's rectangle.
//
// Units are canvas units (see canvas.h for pixels per unit); a child's units
// are its parent's units times the child's Transform localScale (x and y; z
// and the Transform's rotation and localPosition play no part in UI layout).
// A local scale of zero hides the element from pointers (an empty rectangle).
//
// Layout of one element inside its parent's rectangle P (both in the parent's
// units, relative to the parent's pivot):
//   anchor box   from P.min + P.size * anchorMin to P.min + P.size * anchorMax
//   size         anchor box size + sizeDelta
//   pivot point  anchor box min + anchor box size * pivot + anchoredPosition
// so equal anchors pin the element to one point of the parent at a fixed
// size, and spread anchors stretch it with the parent. The element's own
// rectangle is then (-size * pivot, size) around its pivot point.
//
// The canvas object itself is the whole screen, centred on its pivot; its
// RectTransform fields are ignored. An object below a canvas without a
// RectTransform fills its parent (anchors 0..1, sizeDelta 0, pivot centre).
// The outermost canvas above an object is its screen; an object with no
// canvas above it is not on screen (empty rectangles).
#include "engine/data/fields.h"
#include "engine/math/rect.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace eng {

class SceneObject;

// An element's place on the screen.
struct UiFrame {
  bool onScreen = false;  // false: no canvas above the object
  Vector2 pivot;          // the pivot point in screen pixels
  Vector2 scale;          // screen pixels per local unit, x and y
  Rect local;             // the element's rectangle in its own units, relative to its pivot

  // The rectangle in screen pixels (origin bottom-left).
  Rect screenRect() const;
  Vector2 localToScreen(Vector2 local) const { return pivot + Vector2::scale(local, scale); }
};

class RectTransform : public Component {
 public:
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 anchoredPosition{0, 0};
  Vector2 sizeDelta{100, 100};

  void fields(FieldVisitor& v) override {
    v("anchorMin", anchorMin);
    v("anchorMax", anchorMax);
    v("pivot", pivot);
    v("anchoredPosition", anchoredPosition);
    v("sizeDelta", sizeDelta);
  }

  // The element's rectangle in its own units, relative to its pivot.
  Rect rect() const;
  Rect screenRect() const;
  UiFrame frame() const;
  // The pivot point relative to the parent's pivot, in the parent's units;
  // setting it moves the element by changing anchoredPosition.
  Vector2 localPosition() const;
  void setLocalPosition(Vector2 position);
  // A screen point in the element's own units relative to its pivot; false
  // (and `local` untouched) when the element is not on screen or has zero scale.
  bool screenPointToLocalPoint(Vector2 screenPoint, Vector2& local) const;
  bool containsScreenPoint(Vector2 screenPoint) const { return screenRect().contains(screenPoint); }
};

// The frame of any object (with or without a RectTransform) and of a child
// given its parent's frame.
UiFrame uiFrameOf(const SceneObject& object);
UiFrame childUiFrame(const UiFrame& parent, const SceneObject& child);
// The frame of a canvas object on a screen of this size.
UiFrame canvasUiFrame(const SceneObject& canvasObject, Vector2 screenPixels);

}  // namespace eng
