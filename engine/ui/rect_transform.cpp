/*
 * Computes where UI objects lie on the screen from anchors, pivots, offsets and scales. uiFrameOf
 * climbs the Transform parents to the outermost canvas, then frameBelow comes back down, deriving
 * each child's frame from its parent's through childUiFrame. place holds the anchor arithmetic,
 * shared by that descent and by localPosition. No frame is stored, so each query walks the chain
 * again and sees the current field values.
 */
#include "engine/ui/rect_transform.h"

#include <cmath>

#include "engine/app/engine.h"
#include "engine/input/input.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/ui/canvas.h"

namespace eng {
namespace {

// These defaults make an object without a RectTransform fill its parent. They differ on purpose
// from RectTransform's own, which pin a 100 by 100 box to the parent's centre.
struct Layout {
  Vector2 anchorMin{0, 0};
  Vector2 anchorMax{1, 1};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 anchoredPosition{0, 0};
  Vector2 sizeDelta{0, 0};
};

Layout layoutOf(const SceneObject& object) {
  Layout l;
  if (const auto* r = object.getComponent<RectTransform>()) {
    l.anchorMin = r->anchorMin;
    l.anchorMax = r->anchorMax;
    l.pivot = r->pivot;
    l.anchoredPosition = r->anchoredPosition;
    l.sizeDelta = r->sizeDelta;
  }
  return l;
}

// The pivot point in the parent's units relative to the parent's pivot, and the size.
void place(const Rect& parent, const Layout& l, Vector2& pivotPoint, Vector2& size) {
  const Vector2 boxMin = parent.min() + Vector2::scale(parent.size(), l.anchorMin);
  const Vector2 boxSize = Vector2::scale(parent.size(), l.anchorMax - l.anchorMin);
  // For a parent of size 800 by 600 with min (-400, -300), anchors 0..1 and sizeDelta (-20, -20)
  // give 780 by 580. Anchors both at 0.5 give an empty box at (0, 0), so sizeDelta alone is the
  // size.
  size = boxSize + l.sizeDelta;
  pivotPoint = boxMin + Vector2::scale(boxSize, l.pivot) + l.anchoredPosition;
}

// The canvas on the object, or nullptr. The scene's few canvases are looked
// through rather than the object's components: layout asks this of every
// ancestor of every element, several times a frame.
const Canvas* canvasOn(const SceneObject& object) {
  for (const auto& e : object.scene().componentList<Canvas>().entries())
    if (e.item && &e.item->gameObject() == &object) return e.item;
  return nullptr;
}

// The outermost canvas object above the object (or the object), or nullptr.
const SceneObject* outermostCanvas(const SceneObject& object) {
  const SceneObject* found = nullptr;
  // The climb goes on past the first canvas found, so the last match, the outermost, wins.
  for (const Transform* t = &object.transform(); t; t = t->parent())
    if (canvasOn(t->gameObject())) found = &t->gameObject();
  return found;
}

}  // namespace

Rect UiFrame::screenRect() const {
  if (!onScreen) return {};
  const Vector2 a = localToScreen(local.min());
  const Vector2 b = localToScreen(local.max());
  // A negative scale swaps the two corners, so they are sorted again to keep the size from turning
  // negative.
  const Vector2 lo = Vector2::min(a, b);
  const Vector2 hi = Vector2::max(a, b);
  return {lo, hi - lo};
}

UiFrame canvasUiFrame(const SceneObject& canvasObject, Vector2 screenPixels) {
  const Canvas* canvas = canvasOn(canvasObject);
  const float s = canvas ? canvas->scaleFactor(screenPixels) : 1.0f;
  UiFrame f;
  f.onScreen = true;
  f.pivot = screenPixels * 0.5f;
  f.scale = {s, s};
  // A 1920 by 1080 screen at 2 pixels per unit becomes 960 by 540 units, starting at (-480, -270)
  // around a pivot at pixel (960, 540).
  const Vector2 size = screenPixels / s;
  f.local = Rect(size * -0.5f, size);
  return f;
}

UiFrame childUiFrame(const UiFrame& parent, const SceneObject& child) {
  if (!parent.onScreen) return {};
  const Layout l = layoutOf(child);
  Vector2 pivotPoint, size;
  place(parent.local, l, pivotPoint, size);
  const Vector3& ls = child.transform().localScale();
  UiFrame f;
  f.onScreen = true;
  f.pivot = parent.localToScreen(pivotPoint);
  // Scales multiply down the chain, while the size above stays unscaled. The child's localScale
  // therefore grows or shrinks it on screen around its pivot.
  f.scale = Vector2::scale(parent.scale, {ls.x, ls.y});
  f.local = Rect(-Vector2::scale(size, l.pivot), size);
  return f;
}

namespace {
// Laid out from the canvas `top` down to `object` (which lies below it).
UiFrame frameBelow(const SceneObject& top, const SceneObject& object, Vector2 screen) {
  if (&object == &top) return canvasUiFrame(top, screen);
  // The parent is dereferenced unchecked, which holds only while `top` is the object or one of its
  // ancestors, as outermostCanvas ensures.
  return childUiFrame(frameBelow(top, object.transform().parent()->gameObject(), screen), object);
}
}  // namespace

UiFrame uiFrameOf(const SceneObject& object) {
  const SceneObject* top = outermostCanvas(object);
  if (!top) return {};
  return frameBelow(*top, object, screenSizeOf(object.scene().engine()));
}

Rect RectTransform::rect() const { return frame().local; }
Rect RectTransform::screenRect() const { return frame().screenRect(); }
UiFrame RectTransform::frame() const { return uiFrameOf(gameObject()); }

Vector2 RectTransform::localPosition() const {
  const Transform* parent = transform().parent();
  if (!parent) return anchoredPosition;
  Vector2 pivotPoint, size;
  place(uiFrameOf(parent->gameObject()).local, layoutOf(gameObject()), pivotPoint, size);
  return pivotPoint;
}

// localPosition is anchoredPosition plus an offset that does not depend on it, so adding the
// difference lands exactly. With localPosition 30 and anchoredPosition 10, asking for 50 makes
// anchoredPosition 30.
void RectTransform::setLocalPosition(Vector2 position) { anchoredPosition += position - localPosition(); }

bool RectTransform::screenPointToLocalPoint(Vector2 screenPoint, Vector2& local) const {
  const UiFrame f = frame();
  if (!f.onScreen || f.scale.x == 0 || f.scale.y == 0) return false;
  const Vector2 d = screenPoint - f.pivot;
  local = {d.x / f.scale.x, d.y / f.scale.y};
  return true;
}

}  // namespace eng
