#pragma once
// fastFood: a burger part or side order on the fast-food counter. It rolls
// freely for its first nine frames; from the tenth on, once it moves slower
// than 0.03 m/s while it has a parent, its body stops moving by itself and it
// sticks to the first part on the player's tray (`myTray`, known from the
// first frame the player holds a "tray"). A part with no parent never
// settles; one that settles before a tray is known stays where it is.
#include "engine/data/fields.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace eng {
class Rigidbody;
}  // namespace eng

namespace game {

class Main;
class tray;

class fastFood : public eng::Behaviour {
 public:
  eng::Ref<eng::Rigidbody> rb;
  int count = 0;
  eng::Ref<tray> myTray;
  eng::Ref<Main> main;

  void fields(eng::FieldVisitor& v) override;
  void onStart() override;
  void onFrame() override;
};

}  // namespace game
