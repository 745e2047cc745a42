#pragma once
// FollowBone: while `Follow` is set, puts its object at `Target`'s world
// position every frame; the rotation is left alone.
#include "engine/scene/component.h"
#include "engine/data/fields.h"
#include "engine/scene/handle.h"

namespace game {

class FollowBone : public eng::Behaviour {
 public:
  eng::ObjectRef Target;
  bool Follow = false;

  void fields(eng::FieldVisitor& v) override;
  void onFrame() override;
};

}  // namespace game
