#pragma once
// TimeBomb: a carried bomb. Setting `trigger` arms it (dropping it, taking it
// out of a desk, handing it over); the fuse and the blast come with the
// explosives.
#include "engine/data/fields.h"
#include "engine/scene/component.h"

namespace eng {
class ComponentRegistry;
}  // namespace eng

namespace game {

class TimeBomb : public eng::Behaviour {
 public:
  bool trigger = false;

  void fields(eng::FieldVisitor& v) override { v("trigger", trigger); }
};

void registerTimeBomb(eng::ComponentRegistry& registry);

}  // namespace game
