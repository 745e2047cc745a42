/*
 * Moves a content object inside a view and keeps it within the view's edges. Drags reach scrollBy,
 * which changes the content's anchoredPosition and calls layout; layout stacks the rows if asked
 * and then clamps. Edges are compared in screen pixels, and each correction is divided by the
 * scale of the units it is stored in.
 */
#include "engine/ui/scroll_rect.h"

#include <cmath>
#include <vector>

#include "engine/core/log.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/ui/rect_transform.h"

namespace eng {

RectTransform* ScrollRect::contentRect() {
  RectTransform* r = content ? content->getComponent<RectTransform>() : nullptr;
  // The flag is not reset, so a view that is laid out again and again logs this once.
  if (!r && !warnedNoContent_) {
    warnedNoContent_ = true;
    logWarning("ui: scroll view " + gameObject().name() + " has no content with a RectTransform; it does not scroll");
  }
  return r;
}

Vector2 ScrollRect::contentPosition() const {
  const RectTransform* r = content ? content->getComponent<RectTransform>() : nullptr;
  return r ? r->anchoredPosition : Vector2::zero();
}

void ScrollRect::setContentPosition(Vector2 position) {
  if (RectTransform* r = contentRect()) {
    r->anchoredPosition = position;
    // Clamping may move the content again, so contentPosition can differ afterwards from the
    // position passed in.
    layout();
  }
}

void ScrollRect::scrollBy(Vector2 pixels) {
  RectTransform* r = contentRect();
  if (!r) return;
  const Transform* parent = r->transform().parent();
  // anchoredPosition is in the units of the content's parent, so that scale applies, not the
  // content's own. At scale 2, a drag of 30 pixels moves it 15 units.
  const Vector2 scale = parent ? uiFrameOf(parent->gameObject()).scale : Vector2::one();
  if (horizontal && scale.x != 0) r->anchoredPosition.x += pixels.x / scale.x;
  if (vertical && scale.y != 0) r->anchoredPosition.y += pixels.y / scale.y;
  layout();
}

void ScrollRect::layout() {
  RectTransform* r = contentRect();
  if (!r) return;
  // Stacking comes first because it sets the height that clamp compares with the view.
  if (stackContent) stackRows(*r);
  clamp(*r);
}

void ScrollRect::stackRows(RectTransform& contentRect) {
  SceneObject& contentObject = contentRect.gameObject();
  std::vector<SceneObject*>& rows = rows_;
  rows.clear();
  for (const Transform* child : contentObject.transform().children()) {
    SceneObject& row = child->gameObject();
    // Rows being destroyed this frame (a list being rebuilt) take no room; an
    // object without a RectTransform fills the content and is no row.
    if (row.activeSelf() && !row.destroyPending() && row.getComponent<RectTransform>()) rows.push_back(&row);
  }
  const UiFrame before = contentRect.frame();
  if (!before.onScreen || before.scale.y == 0) return;

  // Heights in the content's units.
  float total = 0;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // Going through screen pixels includes the row's own localScale. Three rows of 40 with spacing
    // 10 total 140.
    total += childUiFrame(before, *rows[i]).screenRect().height / std::abs(before.scale.y);
    if (i > 0) total += spacing;
  }
  // sizeDelta is added to the anchor box, so only the difference is applied: a height of 100 that
  // needs 140 gains 40. Without rows the height becomes 0.
  contentRect.sizeDelta.y += total - before.local.height;

  // The resize moves the content's edges and the rows' anchors, so the frame is taken afresh
  // before rows are placed.
  const UiFrame after = contentRect.frame();
  float top = after.screenRect().max().y;
  for (SceneObject* row : rows) {
    const Rect placed = childUiFrame(after, *row).screenRect();
    // Shifts the row until its top edge meets `top`. With top at 500, the row's top at 480 and
    // scale 2, it rises by 10 units.
    row->getComponent<RectTransform>()->anchoredPosition.y += (top - placed.max().y) / after.scale.y;
    top -= placed.height + spacing * std::abs(after.scale.y);
  }
}

void ScrollRect::clamp(RectTransform& contentRect) {
  const Rect view = uiFrameOf(gameObject()).screenRect();
  const Rect c = contentRect.screenRect();
  const Transform* parent = contentRect.transform().parent();
  const Vector2 scale = parent ? uiFrameOf(parent->gameObject()).scale : Vector2::one();
  if (vertical && scale.y != 0) {
    float shift = 0;
    // Content that fits, or whose top has sunk below the view's top, is aligned at the top;
    // otherwise a gap below is closed. In a view from 0 to 300, content from 20 to 520 shifts by
    // -20.
    if (c.height <= view.height || c.max().y < view.max().y)
      shift = view.max().y - c.max().y;
    else if (c.min().y > view.min().y)
      shift = view.min().y - c.min().y;
    contentRect.anchoredPosition.y += shift / scale.y;
  }
  if (horizontal && scale.x != 0) {
    float shift = 0;
    if (c.width <= view.width || c.min().x > view.min().x)
      shift = view.min().x - c.min().x;
    else if (c.max().x < view.max().x)
      shift = view.max().x - c.max().x;
    contentRect.anchoredPosition.x += shift / scale.x;
  }
}

bool ScrollRect::handlesPointer(PointerEventType type) const {
  // Presses and clicks are not taken, so the search for their handler goes on to the view's
  // ancestors.
  return type == PointerEventType::BeginDrag || type == PointerEventType::Drag || type == PointerEventType::EndDrag;
}

void ScrollRect::onAttach() { gameObject().scene().componentList<ScrollRect>().add(this, listSlot_); }
void ScrollRect::onDetach() { gameObject().scene().componentList<ScrollRect>().remove(listSlot_); }

void ScrollRect::onPointerEvent(PointerEventType type, const PointerEventData& data) {
  if (type == PointerEventType::Drag) scrollBy(data.delta);
}

}  // namespace eng
