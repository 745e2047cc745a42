#pragma once
// Checked handles to scene objects and components.
//
// Every SceneObject and Component registers itself in one process-wide slot
// table when it is constructed and leaves it when it is deleted. A Ref<T>
// holds a slot index and that slot's generation; once the target is deleted
// (destruction runs at the end of the frame) the generation moves on and every
// Ref to it reads as none: get() returns nullptr and the Ref tests false. A
// Ref never owns and never dangles. Raw pointers are for use within one call;
// anything kept across frames is a Ref.
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace eng {

// Base of everything a Ref can point to.
class Handled {
 public:
  Handled();
  virtual ~Handled();
  Handled(const Handled&) = delete;
  Handled& operator=(const Handled&) = delete;

  std::uint32_t handleIndex() const { return index_; }
  std::uint32_t handleGeneration() const { return generation_; }

 private:
  std::uint32_t index_;
  std::uint32_t generation_;
};

namespace detail {
// The live target of a slot, or nullptr when the generation no longer matches.
Handled* resolveHandle(std::uint32_t index, std::uint32_t generation);
}  // namespace detail

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) {  // NOLINT: implicit so that raw pointers can be stored directly
    if (target) {
      index_ = target->handleIndex();
      generation_ = target->handleGeneration();
    }
  }
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

  T* get() const {
    if (generation_ == 0) return nullptr;
    return static_cast<T*>(detail::resolveHandle(index_, generation_));
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  void reset() { generation_ = 0; }

  // Two Refs are equal when they name the same live target, or both read none.
  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }
  friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

 private:
  std::uint32_t index_ = 0;
  std::uint32_t generation_ = 0;  // 0: never set
};

}  // namespace eng
