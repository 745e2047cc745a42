#include "game/world/goat.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/data/fields.h"
#include "engine/scene/registry.h"

namespace game {

void Goat::fields(eng::FieldVisitor& v) {
  v("hp", hp);
  v("hpMax", hpMax);
}

void Goat::onStart() { hp = hpMax; }

void Goat::getDamage(float damage, eng::Vector3) {
  static bool noted = false;
  if (!noted) {
    noted = true;
    eng::logMessage("the goat only loses health when hit (no grazing yet)");
  }
  hp = std::max(0.0f, hp - damage);
}

void registerGoat(eng::ComponentRegistry& registry) { registry.add<Goat>("Goat"); }

}  // namespace game
