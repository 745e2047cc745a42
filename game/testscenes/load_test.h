#pragma once
// `test3`: the load test. On its first step it lengthens the physics step to
// 0.03 s, switches off the shadows of "/Directional light" and seats 100
// ghost figures ("Tavinel/netGhost") on top of each other around
// (-63, 0.2, 20); then it shows the frame rate in "/Canvas/FPS" as "59.8fps"
// and flies the main camera on the A, D, W and X keys.
#include <string>

#include "engine/data/fields.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "game/testscenes/frame_rate_counter.h"

namespace game::testscene {

class test3 : public eng::Behaviour {
 public:
  static constexpr int kGhosts = 100;
  static constexpr float kPhysicsStep = 0.03f;  // seconds
  static constexpr float kSpread = 2;          // metres either way in x and z

  eng::ObjectRef cam;  // the main camera's object
  float speed = 5;     // camera units per second
  float ragDrag = 1;   // drag of restoreRagDoll's bodies

  void fields(eng::FieldVisitor& v) override;
  void onStart() override;
  void onFrame() override;
  static std::string readingText(float reading);

  // The ragdoll switch of body `ob`, all bones found from its root among
  // active objects: "Hips", "Spine" and the first nine limbs by part of the
  // name, the right arm by the exact name; a missing bone is skipped.
  void restoreRagDoll(eng::SceneObject* ob, bool flag, bool flag2);

 private:
  void seatGhosts();

  FrameRateCounter counter_;
};

}  // namespace game::testscene
