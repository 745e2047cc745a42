#pragma once
// OneRoom: a one-room flat where a character lives, with the spots its start
// position and home routine use. The flat of roster number r is the first of
// "/OneRooms/OneRoomM" + r, "/OneRooms/OneRoomL" + r, "/OneRooms/OneRoomR" + r
// that exists.
#include "engine/data/fields.h"
#include "engine/scene/component.h"

namespace game {

class OneRoom : public eng::Behaviour {
 public:
  eng::ObjectRef home;  // entry spot
  eng::ObjectRef chair;
  eng::ObjectRef bed;
  eng::ObjectRef toilet;

  void fields(eng::FieldVisitor& v) override {
    v("home", home);
    v("chair", chair);
    v("bed", bed);
    v("toilet", toilet);
  }
};

}  // namespace game
