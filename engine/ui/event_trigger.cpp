#include "engine/ui/event_trigger.h"

#include <algorithm>
#include <utility>

namespace eng {

void EventTrigger::addListener(PointerEventType type, Callback callback) {
  if (callback) entries_.push_back({type, std::move(callback)});
}

bool EventTrigger::handlesPointer(PointerEventType type) const {
  return std::any_of(entries_.begin(), entries_.end(), [type](const Entry& e) { return e.type == type; });
}

void EventTrigger::onPointerEvent(PointerEventType type, const PointerEventData& data) {
  // A copy: a callback may add entries, clear them, or destroy this object.
  const std::vector<Entry> copy = entries_;
  for (const Entry& e : copy)
    if (e.type == type) e.callback(data);
}

}  // namespace eng
