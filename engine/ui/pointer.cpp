/*
 * Gives pointer event types printable names, as string literals the caller must not free.
 */
#include "engine/ui/pointer.h"

namespace eng {

const char* pointerEventTypeName(PointerEventType type) {
  switch (type) {
    case PointerEventType::PointerClick: return "PointerClick";
    case PointerEventType::PointerDown: return "PointerDown";
    case PointerEventType::PointerUp: return "PointerUp";
    case PointerEventType::BeginDrag: return "BeginDrag";
    case PointerEventType::Drag: return "Drag";
    case PointerEventType::EndDrag: return "EndDrag";
  }
  // Reached only by a value outside the enumerators, such as a cast integer.
  return "?";
}

}  // namespace eng
