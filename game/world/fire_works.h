#pragma once
// FireWorks: a fireworks item. `timer` is the fuse (seconds left, 0 while
// unlit), set when the item is put down; `type` the size of its show. A lit
// fuse burns down by the frame time and, in the frame it runs out, starts the
// manager's show of `type` at the item's position, once; the item stays.
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace game {

class Main;

class FireWorks : public eng::Behaviour {
 public:
  float timer = 0;
  int type = 1;
  eng::Ref<Main> main;

  void fields(eng::FieldVisitor& v) override;
  // Finds the manager.
  void onStart() override;
  void onFrame() override;
};

}  // namespace game
