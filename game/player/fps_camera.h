#pragma once
// FPScamera: a second follow camera a scene may put on its camera instead of
// TPSCamera. It keeps behind the pivot "Target", which sits on the followed
// character's head and turns under the right stick; after 5 s without camera
// input it swings the pivot 20 degrees off the character's back (in autopilot,
// once the character has arrived, round to its front), and it pulls in while
// something stands between the pivot and the camera, switching the swing side
// every 50th blocked frame.
//
// In a scene without "/Main" it follows the body "f02_h_ragdoll" and reads
// the named axes "Horizontal", "Vertical", "Horizontal2" and "Vertical2".
// The right stick turns the pivot by a fixed amount per frame, not per second.
// Degrees; a positive pitch looks down.
#include <string>

#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "engine/data/fields.h"
#include "engine/scene/handle.h"

namespace eng {
class ComponentRegistry;
}

namespace game {

class Character;
class Main;

class FPScamera : public eng::Behaviour {
 public:
  static constexpr float kIdleSeconds = 5;
  static constexpr int kBlockedFramesPerSwitch = 50;
  static constexpr float kIdleSwing = 20;       // off the back
  static constexpr float kAutopilotSwing = 160;  // off the back: a view from the front

  eng::ObjectRef target;        // "Target", the pivot
  eng::ObjectRef targetChara;   // the followed body
  eng::Ref<Character> targetCharaCC;
  eng::ObjectRef Head;
  int targetNo = 2;
  float focus = 1;              // share of the offset applied, [0.2, 1]
  int NGcount = 0;              // blocked frames toward the next side switch
  int cameraSw = 0;             // side of the idle swing
  eng::Ref<Main> main;
  float cameraY = -0.5f;        // up from the pivot
  float cameraZ = 2;            // back from the pivot
  float cameraX = 0.5f;         // right of the pivot
  float speed = 4;              // follow rate, per second
  float speed2 = 0.6f;          // rate of turning behind a steered character, per second
  float rotationY = -10;        // minus the pivot's pitch, [-60, 30]
  float alpha = 1;              // activity, [0.001, 1]
  float ax = 0, ay = 0;         // left stick of this frame
  float ax2 = 0, ay2 = 0;       // right stick of this frame
  eng::Vector3 offset;          // camera from pivot at full focus
  float freeTimer = 0;          // seconds until the camera counts as idle

  void fields(eng::FieldVisitor& v) override;
  void onStart() override;
  void onFrame() override;
  void onTriggerEnter(eng::Collider& other) override;
  void onTriggerStay(eng::Collider& other) override;
  void onCollisionEnter(const eng::Collision& collision) override;
  void onCollisionStay(const eng::Collision& collision) override;

  // The first active object of `self`'s hierarchy (itself first) whose name
  // contains `name`; logs the size of the hierarchy it looks through.
  static eng::SceneObject* FindDeep(eng::SceneObject& self, const std::string& name);

 private:
  void computeOffset();
  bool viewBlocked() const;
  void touched(const eng::SceneObject& other);
};

}  // namespace game
