#pragma once
// Engine-internal: the live components of one kind, in the order they were
// attached to their objects (scene order for loaded data), so the render
// service finds its renderers, cameras and lights without walking every
// object each frame. Components add themselves in onAttach and leave in
// onDetach; the list holds components of every live scene, so readers filter
// by scene.
#include <algorithm>
#include <vector>

namespace eng {

template <class T>
class AttachedList {
 public:
  static AttachedList& instance() {
    static AttachedList list;
    return list;
  }
  void add(T* c) { items_.push_back(c); }
  void remove(T* c) { items_.erase(std::remove(items_.begin(), items_.end(), c), items_.end()); }
  const std::vector<T*>& items() const { return items_; }

 private:
  std::vector<T*> items_;
};

}  // namespace eng
