#include "engine/ui/rect_transform.h"

#include <cmath>
#include <vector>

#include "engine/app/engine.h"
#include "engine/input/input.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/ui/canvas.h"

namespace eng {
namespace {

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
  size = boxSize + l.sizeDelta;
  pivotPoint = boxMin + Vector2::scale(boxSize, l.pivot) + l.anchoredPosition;
}

// The object's ancestors from the outermost canvas down to the object; empty
// when no canvas is above it.
std::vector<const SceneObject*> chainFromCanvas(const SceneObject& object) {
  std::vector<const SceneObject*> up;
  std::size_t canvasIndex = 0;
  bool found = false;
  for (const Transform* t = &object.transform(); t; t = t->parent()) {
    up.push_back(&t->gameObject());
    if (t->gameObject().getComponent<Canvas>()) {
      canvasIndex = up.size() - 1;
      found = true;
    }
  }
  if (!found) return {};
  return {up.rend() - static_cast<std::ptrdiff_t>(canvasIndex) - 1, up.rend()};
}

}  // namespace

Rect UiFrame::screenRect() const {
  if (!onScreen) return {};
  const Vector2 a = localToScreen(local.min());
  const Vector2 b = localToScreen(local.max());
  const Vector2 lo = Vector2::min(a, b);
  const Vector2 hi = Vector2::max(a, b);
  return {lo, hi - lo};
}

UiFrame canvasUiFrame(const SceneObject& canvasObject, Vector2 screenPixels) {
  const auto* canvas = canvasObject.getComponent<Canvas>();
  const float s = canvas ? canvas->scaleFactor(screenPixels) : 1.0f;
  UiFrame f;
  f.onScreen = true;
  f.pivot = screenPixels * 0.5f;
  f.scale = {s, s};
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
  f.scale = Vector2::scale(parent.scale, {ls.x, ls.y});
  f.local = Rect(-Vector2::scale(size, l.pivot), size);
  return f;
}

UiFrame uiFrameOf(const SceneObject& object) {
  const std::vector<const SceneObject*> chain = chainFromCanvas(object);
  if (chain.empty()) return {};
  UiFrame f = canvasUiFrame(*chain.front(), screenSizeOf(object.scene().engine()));
  for (std::size_t i = 1; i < chain.size(); ++i) f = childUiFrame(f, *chain[i]);
  return f;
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

void RectTransform::setLocalPosition(Vector2 position) { anchoredPosition += position - localPosition(); }

bool RectTransform::screenPointToLocalPoint(Vector2 screenPoint, Vector2& local) const {
  const UiFrame f = frame();
  if (!f.onScreen || f.scale.x == 0 || f.scale.y == 0) return false;
  const Vector2 d = screenPoint - f.pivot;
  local = {d.x / f.scale.x, d.y / f.scale.y};
  return true;
}

}  // namespace eng
