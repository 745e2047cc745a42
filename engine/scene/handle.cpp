/*
 * Hands each Handled object a slot in one process-wide table at construction and takes it back at
 * destruction, raising the slot's generation so that older handles stop matching.
 */
#include "engine/scene/handle.h"

#include <vector>

namespace eng {
namespace {
struct Slot {
  Handled* target = nullptr;
  std::uint32_t generation = 1;
};

struct SlotTable {
  std::vector<Slot> slots;
  std::vector<std::uint32_t> free;
};

SlotTable& table() {
  static SlotTable t;
  return t;
}
}  // namespace

Handled::Handled() {
  SlotTable& t = table();
  if (t.free.empty()) {
    index_ = static_cast<std::uint32_t>(t.slots.size());
    t.slots.push_back({});
  } else {
    // A reused slot keeps the generation its last owner's destructor raised: a first owner had 1,
    // so the second gets 2.
    index_ = t.free.back();
    t.free.pop_back();
  }
  Slot& s = t.slots[index_];
  s.target = this;
  generation_ = s.generation;
}

Handled::~Handled() {
  SlotTable& t = table();
  Slot& s = t.slots[index_];
  s.target = nullptr;
  // Generation 0 is reserved for "never set" Refs.
  if (++s.generation == 0) s.generation = 1;
  t.free.push_back(index_);
}

namespace detail {
Handled* resolveHandle(std::uint32_t index, std::uint32_t generation) {
  const SlotTable& t = table();
  if (index >= t.slots.size()) return nullptr;
  const Slot& s = t.slots[index];
  return s.generation == generation ? s.target : nullptr;
}

}  // namespace detail

}  // namespace eng
