#pragma once
// ScrollRect: a scrolling view. Its own rectangle is the view; `content` is
// the object (with a RectTransform, usually a child) that holds the rows and
// moves. Dragging inside the view moves the content with the pointer along
// the enabled axes. The view clips: pointers only reach content inside it.
//
// With stackContent set (the default), the content's active children are
// rows stacked top to bottom in child order, `spacing` canvas units apart,
// and the content's height is set to hold them, so rows can simply be
// instantiated under the content. Rows keep their own x placement and height.
//
// Clamping: content smaller than the view rests at the view's top (vertical)
// or left edge (horizontal); larger content never shows a gap at either end.
// Layout and clamping run before each pointer dispatch, before drawing, and
// after every scroll.
#include "engine/data/fields.h"
#include "engine/math/vector.h"
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/component_list.h"
#include "engine/ui/pointer.h"

namespace eng {

class ScrollRect : public Behaviour, public PointerHandler {
 public:
  ObjectRef content;
  bool horizontal = false;
  bool vertical = true;
  bool stackContent = true;
  float spacing = 0;  // canvas units between stacked rows

  void fields(FieldVisitor& v) override {
    v("content", content);
    v("horizontal", horizontal);
    v("vertical", vertical);
    v("stackContent", stackContent);
    v("spacing", spacing);
  }

  // Moves the content by a movement in screen pixels, then clamps.
  void scrollBy(Vector2 pixels);
  // The content's anchoredPosition (its parent's units).
  Vector2 contentPosition() const;
  void setContentPosition(Vector2 position);
  // Stacks the rows and clamps the content (see the header comment).
  void layout();

  bool handlesPointer(PointerEventType type) const override;
  void onPointerEvent(PointerEventType type, const PointerEventData& data) override;
  void onAttach() override;
  void onDetach() override;

 private:
  class RectTransform* contentRect();
  void stackRows(RectTransform& contentRect);
  void clamp(RectTransform& contentRect);
  bool warnedNoContent_ = false;
  std::vector<SceneObject*> rows_;  // reused by every layout
  std::size_t listSlot_ = ComponentListBase::kNotListed;
};

}  // namespace eng
