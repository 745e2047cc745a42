#include "game/combat/time_bomb.h"

#include "engine/data/fields.h"
#include "engine/scene/registry.h"
#include "game/manager/main.h"

namespace game {

void TimeBomb::fields(eng::FieldVisitor& v) {
  v("main", main);
  v("timer", timer);
  v("trigger", trigger);
}

void registerTimeBomb(eng::ComponentRegistry& registry) { registry.add<TimeBomb>("TimeBomb"); }

}  // namespace game
