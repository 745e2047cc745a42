#pragma once
// DoorOpen: a pair of sliding doors on a doorway's trigger volume. While a
// body stands in the doorway the leaves slide apart at 1 m/s (`doorR` towards
// local x -0.8, `doorL` towards +0.8); once a body leaves (`closeOK`) they
// slide back at half that speed and, when `doorR` reaches x 0, both snap to
// the closed places remembered on the first step. The leaves move along
// their parent's x axis.
#include "engine/data/fields.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace game {

class DoorOpen : public eng::Behaviour {
 public:
  eng::ObjectRef doorL;
  eng::ObjectRef doorR;
  bool closeOK = false;
  eng::Vector3 oldPosL;
  eng::Vector3 oldPosR;

  void fields(eng::FieldVisitor& v) override;
  void onStart() override;
  void onFrame() override;
  void onTriggerStay(eng::Collider& other) override;
  void onTriggerExit(eng::Collider& other) override;
};

}  // namespace game
