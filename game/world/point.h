#pragma once
// point: a floating text. Its creator instantiates the template "point" (a
// text mesh and this component) and sets `text` and `col` in the same frame;
// on its first step the text takes a small random offset, then it rises
// 0.15 m/s facing the camera, shows for 3 s and is destroyed 0.3 s later.
#include <string>

#include "engine/math/color.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace eng {
class SceneObject;
using ObjectRef = Ref<SceneObject>;
}  // namespace eng

namespace game {

class point : public eng::Behaviour {
 public:
  std::string text;
  eng::Color col;
  float timer = 0;                   // seconds left on show
  eng::ObjectRef mainCameraTransform;  // the main camera's object

  void fields(eng::FieldVisitor& v) override;
  void onStart() override;
  void onFrame() override;

 private:
  bool destroyRequested_ = false;
};

}  // namespace game
