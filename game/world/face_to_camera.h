#pragma once
// FaceToCamera: holds its object at a fixed world yaw of `rotY` degrees (no
// pitch, no roll) every frame. Despite the name it does not track the camera.
#include "engine/scene/component.h"

namespace game {

class FaceToCamera : public eng::Behaviour {
 public:
  int rotY = 0;  // degrees

  void fields(eng::FieldVisitor& v) override;
  void onFrame() override;
};

}  // namespace game
