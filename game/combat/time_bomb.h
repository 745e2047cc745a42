#pragma once
// TimeBomb: a carried bomb. Setting `trigger` arms it (dropping it, taking it
// out of a desk, handing it over); the fuse and the blast come with the
// explosives.
#include "engine/data/fields.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace eng {
class ComponentRegistry;
}  // namespace eng

namespace game {

class Main;

class TimeBomb : public eng::Behaviour {
 public:
  eng::Ref<Main> main;
  float timer = 6;  // seconds of fuse once armed
  bool trigger = false;

  void fields(eng::FieldVisitor& v) override;
};

void registerTimeBomb(eng::ComponentRegistry& registry);

}  // namespace game
