#pragma once
// A list of listeners that a UI element calls in the order they were added
// (button clicks, end of an edit). A call runs on a copy of the list, so a
// listener may add or remove listeners without changing who hears this call.
#include <functional>
#include <utility>
#include <vector>

namespace eng {

template <class... Args>
class UiEvent {
 public:
  using Listener = std::function<void(Args...)>;

  void addListener(Listener listener) {
    if (listener) listeners_.push_back(std::move(listener));
  }
  void removeAllListeners() { listeners_.clear(); }
  std::size_t listenerCount() const { return listeners_.size(); }

  void invoke(Args... args) const {
    const std::vector<Listener> copy = listeners_;
    for (const Listener& l : copy) l(args...);
  }

 private:
  std::vector<Listener> listeners_;
};

}  // namespace eng
