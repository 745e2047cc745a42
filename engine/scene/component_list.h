#pragma once
// The live components of one kind in one scene, kept by the scene as the
// components attach and detach, so that a service visits only what it serves
// instead of walking every object each frame (Scene::componentList<T>()).
//
// Contract:
//   - Order: attach order (scene order for loaded data), kept across removals.
//   - add and remove take constant time: each member keeps its place in a
//     slot of its own (a std::size_t the component owns, one per list it is
//     in); removal leaves an empty entry that the scene squeezes out at the
//     end of the frame (Scene::runDestroys), so a pass over the list may
//     attach and detach freely.
//   - forEach visits the members present when it began, in order, skipping
//     those removed meanwhile; members added during the pass wait for the next.
//   - Membership is "attached and not yet detached": a deactivated or disabled
//     member stays listed and the reader checks it (renderer.h's drawable(),
//     Behaviour::isActiveAndEnabled()).
#include <cstddef>
#include <cstdint>
#include <vector>

namespace eng {

class ComponentListBase {
 public:
  static constexpr std::size_t kNotListed = static_cast<std::size_t>(-1);
  virtual ~ComponentListBase() = default;
  // Squeezes out the entries of removed members (between passes only).
  virtual void compact() = 0;
};

template <class T>
class ComponentList : public ComponentListBase {
 public:
  // `slot` belongs to the member and must outlive its membership.
  void add(T* item, std::size_t& slot) {
    if (slot != kNotListed) return;
    slot = entries_.size();
    entries_.push_back({item, &slot});
    ++count_;
    ++version_;
  }
  void remove(std::size_t& slot) {
    if (slot == kNotListed || slot >= entries_.size()) return;
    entries_[slot] = {nullptr, nullptr};
    slot = kNotListed;
    --count_;
    ++version_;
    holes_ = true;
  }

  // Members now listed.
  std::size_t size() const { return count_; }
  // Changes with every add and remove (a reader may keep what it built from
  // the list until then).
  std::uint64_t version() const { return version_; }
  // Attach order, empty entries included (item == nullptr).
  struct Entry {
    T* item;
    std::size_t* slot;
  };
  const std::vector<Entry>& entries() const { return entries_; }

  template <class Fn>
  void forEach(Fn&& fn) const {
    const std::size_t n = entries_.size();
    for (std::size_t i = 0; i < n; ++i)
      if (T* item = entries_[i].item) fn(*item);
  }

  void compact() override {
    if (!holes_) return;
    std::size_t kept = 0;
    for (const Entry& e : entries_) {
      if (!e.item) continue;
      *e.slot = kept;
      entries_[kept++] = e;
    }
    entries_.resize(kept);
    holes_ = false;
  }

 private:
  std::vector<Entry> entries_;
  std::size_t count_ = 0;
  std::uint64_t version_ = 0;
  bool holes_ = false;
};

}  // namespace eng
