#pragma once
// EventTrigger: callbacks per pointer event type, for elements that want more
// than a click (on-screen pads take down, up and click). It takes only the
// types it has callbacks for; the others go on to its ancestors. Callbacks of
// one type run in the order they were added.
#include <functional>
#include <vector>

#include "engine/scene/component.h"
#include "engine/ui/pointer.h"

namespace eng {

class EventTrigger : public Behaviour, public PointerHandler {
 public:
  using Callback = std::function<void(const PointerEventData&)>;

  void addListener(PointerEventType type, Callback callback);
  void removeAllListeners() { entries_.clear(); }
  std::size_t listenerCount() const { return entries_.size(); }

  bool handlesPointer(PointerEventType type) const override;
  void onPointerEvent(PointerEventType type, const PointerEventData& data) override;

 private:
  struct Entry {
    PointerEventType type;
    Callback callback;
  };
  std::vector<Entry> entries_;
};

}  // namespace eng
