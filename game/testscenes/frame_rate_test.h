#pragma once
// `test0`: the frame-rate test. On its first step it caps the width the 3D
// views are drawn at to 800 pixels (the window keeps its own size); then it
// shows the frame rate in "/Canvas/FPS" as "59.8 fps ".
#include <string>

#include "engine/scene/component.h"
#include "game/testscenes/frame_rate_counter.h"

namespace game::testscene {

class test0 : public eng::Behaviour {
 public:
  void onStart() override;
  void onFrame() override;
  static std::string readingText(float reading);

 private:
  FrameRateCounter counter_;
};

}  // namespace game::testscene
