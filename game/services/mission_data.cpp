#include "game/services/mission_data.h"

namespace game {

void missionData::fields(eng::FieldVisitor& v) {
  v("GP", GP);
  v("locked", locked);
}

}  // namespace game
