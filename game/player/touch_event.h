#pragma once
// A multicast callback list of the touch surfaces. Each listener belongs to a
// behaviour: a listener whose behaviour is gone is skipped (and dropped at the
// next subscribe or unsubscribe), so a destroyed stick is never called.
// Raising with no listener does nothing; listeners run in subscription order.
#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace game {

template <class... Args>
class TouchEvent {
 public:
  using Callback = std::function<void(Args...)>;

  void subscribe(eng::Behaviour* owner, Callback callback) {
    dropGone();
    listeners_.push_back({owner, std::move(callback)});
  }
  // Removes the first listener of `owner`.
  void unsubscribe(const eng::Behaviour* owner) {
    auto it = std::find_if(listeners_.begin(), listeners_.end(),
                           [owner](const Listener& l) { return l.owner.get() == owner; });
    if (it != listeners_.end()) listeners_.erase(it);
    dropGone();
  }
  void raise(Args... args) const {
    // By index: a listener may subscribe or unsubscribe while it runs.
    for (std::size_t i = 0; i < listeners_.size(); ++i) {
      const Listener& l = listeners_[i];
      if (l.owner) {
        Callback callback = l.callback;
        callback(args...);
      }
    }
  }
  std::size_t listenerCount() const { return listeners_.size(); }

 private:
  struct Listener {
    eng::Ref<eng::Behaviour> owner;
    Callback callback;
  };
  void dropGone() {
    std::erase_if(listeners_, [](const Listener& l) { return !l.owner; });
  }
  std::vector<Listener> listeners_;
};

}  // namespace game
