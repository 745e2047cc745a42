#pragma once
// DecalProperties: a size marker that templates may carry; nothing reads it.
#include "engine/data/fields.h"
#include "engine/scene/component.h"

namespace game {

class DecalProperties : public eng::Component {
 public:
  float size = 2;

  void fields(eng::FieldVisitor& v) override { v("size", size); }
};

}  // namespace game
