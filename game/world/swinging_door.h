#pragma once
// Swinging doors on a doorway's trigger volume: DoorOpen2 with one leaf
// (`door`), DoorOpen3 with two (`doorL`, `doorR`) that turn alike. A body in
// the doorway other than the cat holds the door open for 3 s (`timer`): each
// frame the leaves turn towards local yaw `openAngle` (degrees), covering
// 5 x the frame time of the angle left; once the time is out they are set
// back to `closeAngle` at once.
#include "engine/data/fields.h"
#include "engine/scene/component.h"

namespace game {

class DoorOpen2 : public eng::Behaviour {
 public:
  eng::ObjectRef door;
  float openAngle = 0;
  float closeAngle = 0;
  bool openFlag = false;
  float timer = 0;

  void fields(eng::FieldVisitor& v) override;
  void onFrame() override;
  void onTriggerStay(eng::Collider& other) override;
};

class DoorOpen3 : public eng::Behaviour {
 public:
  eng::ObjectRef doorL;
  eng::ObjectRef doorR;
  float openAngle = 0;
  float closeAngle = 0;
  float timer = 0;
  bool openFlag = false;

  void fields(eng::FieldVisitor& v) override;
  void onFrame() override;
  void onTriggerStay(eng::Collider& other) override;
};

}  // namespace game
