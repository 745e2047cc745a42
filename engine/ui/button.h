#pragma once
// Button: calls its onClick listeners, in the order they were added, when a
// pointer is pressed and released over it (the press and the release may hit
// different graphics of the button, such as its image and its label). A
// button that is not interactable still takes the click, so that nothing
// behind or above it in the tree reacts, and calls nobody.
#include "engine/data/fields.h"
#include "engine/scene/component.h"
#include "engine/ui/pointer.h"
#include "engine/ui/ui_event.h"

namespace eng {

class Button : public Behaviour, public PointerHandler {
 public:
  bool interactable = true;
  UiEvent<> onClick;

  void fields(FieldVisitor& v) override { v("interactable", interactable); }

  bool handlesPointer(PointerEventType type) const override { return type == PointerEventType::PointerClick; }
  void onPointerEvent(PointerEventType type, const PointerEventData&) override {
    if (type == PointerEventType::PointerClick && interactable) onClick.invoke();
  }
};

}  // namespace eng
