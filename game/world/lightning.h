#pragma once
// Lightning: while enabled, flashes `lightning` at random intervals of
// offMin..offMax seconds; 0.25..2 s into each flash a random clip of
// `Thunder` plays once on the object's audio source, and the flash goes out
// onMin..onMax seconds after the thunder. Engine seconds, not game time.
#include <string>
#include <vector>

#include "engine/data/fields.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace game {

class Lightning : public eng::Behaviour {
 public:
  float offMin = 5;
  float offMax = 120;
  float onMin = 0.05f;
  float onMax = 0.1f;
  eng::ObjectRef lightning;         // shown during a flash
  std::vector<std::string> Thunder;  // clip names, at least one

  void fields(eng::FieldVisitor& v) override;
  void onEnable() override;
  void onDisable() override;

 private:
  eng::Routine flashes();
  eng::Routine loop_;
};

}  // namespace game
