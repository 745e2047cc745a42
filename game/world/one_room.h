#pragma once
// OneRoom: a one-room flat where a character lives, with the spots its start
// position and home routine use. The flat of roster number r is the first of
// "/OneRooms/OneRoomM" + r, "/OneRooms/OneRoomL" + r, "/OneRooms/OneRoomR" + r
// that exists.
#include "engine/data/fields.h"
#include "engine/scene/component.h"

namespace eng {
class Scene;
class SceneObject;
}  // namespace eng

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

// The flat of roster number `rosterNo`: the record of the first of the three
// names that exists with one; nullptr when there is none.
OneRoom* oneRoomOf(eng::Scene& scene, int rosterNo);

// The `home` spot of roster number `rosterNo`'s flat (the first of the three
// names that exists); nullptr when there is no such flat or spot.
eng::SceneObject* oneRoomHome(eng::Scene& scene, int rosterNo);

}  // namespace game
