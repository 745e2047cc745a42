#pragma once
// LookAtCamera: turns its object's forward axis toward a camera (the main
// camera when none is set), with the world up as up: every frame, or only
// once at its first step when `lookOnlyOnAwake` is set.
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace eng {
class Camera;
}

namespace game {

class LookAtCamera : public eng::Behaviour {
 public:
  eng::Ref<eng::Camera> lookAtCamera;
  bool lookOnlyOnAwake = false;

  void fields(eng::FieldVisitor& v) override;
  void onCreate() override;
  void onFrame() override;
  void LookCam();
};

}  // namespace game
