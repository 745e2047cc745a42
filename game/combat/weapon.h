#pragma once
// weapon: the ammunition of a firearm item. `maxBullets` shots make a full
// magazine, `bullets` are left in the current one and `magazine` spares are
// carried; each firearm template brings its own. Aiming, firing, reloading
// and buying change them. On its own the record only rides in a cart: a loose
// gun (nobody holds it) that touches an object named "cart" becomes the
// cart's child and stops moving by itself.
#include "engine/scene/component.h"

namespace eng {
class ComponentRegistry;
}  // namespace eng

namespace game {

class weapon : public eng::Behaviour {
 public:
  int maxBullets = 0;
  int bullets = 0;
  int magazine = 0;

  void fields(eng::FieldVisitor& v) override;
  void onTriggerEnter(eng::Collider& other) override;
};

void registerWeapon(eng::ComponentRegistry& registry);

}  // namespace game
