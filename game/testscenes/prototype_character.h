#pragma once
// `test`: the prototype character of the character test scene. The model is
// walked with the movement axes relative to the camera ("Camera"), crouches
// and swings on pad buttons 1 and 2, probes the navigation mesh around it on
// pad button 0, takes expression presets chosen by its own object's name and
// blinks. It starts in animated form. The scene's buttons call the
// expressions and start the blink; nothing in the game uses it.
#include <string>

#include "engine/routine/routine.h"
#include "engine/data/fields.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "game/testscenes/face_presets.h"

namespace eng {
class Animator;
class NavMeshAgent;
class Rigidbody;
class SkinnedMeshRenderer;
}  // namespace eng

namespace game::Tavinel {

class test : public eng::Behaviour {
 public:
  static constexpr float kWalkSpeed = 12;  // units per second at one axis' full deflection
  static constexpr int kProbeTries = 50;
  static constexpr float kProbeReach = 5;  // metres from the model, per axis, and to the mesh
  static constexpr int kBlinkShape = 6;

  eng::Ref<eng::NavMeshAgent> agent;
  eng::ObjectRef cameraTransform;
  eng::Ref<eng::Animator> anim;
  float ax = 0;
  float ay = 0;
  bool isCrouch = false;
  // The face mesh whose blend shapes the expressions and the blink set (scene-set).
  eng::Ref<eng::SkinnedMeshRenderer> SkinnedMesh;
  eng::ObjectRef jaw;
  eng::ObjectRef mayuLeft;
  eng::ObjectRef mayuRight;
  // Crossed as they were first bound: eyeRight holds "eye_Left".
  eng::ObjectRef eyeRight;
  eng::ObjectRef eyeLeft;

  void fields(eng::FieldVisitor& v) override;
  void onCreate() override;
  void onStart() override;
  void onFrame() override;

  // The first object of self's hierarchy (inactive ones included) whose name
  // contains `name`, or nullptr.
  static eng::SceneObject* FindDeep(eng::SceneObject* self, const std::string& name);
  // true: animated form (bodies kinematic); flag2 true: colliders are triggers.
  void restoreRagDoll(bool flag, bool flag2);
  // One limb of the switch; `parent` is not used.
  void ResetSpring(const std::string& name, eng::Rigidbody* parent, bool flag, bool flag2);
  // The bone named `boneName` of the first skinned mesh renderer under obj.
  static eng::SceneObject* GetBone(eng::SceneObject* obj, const std::string& boneName);

  void NormalFace();
  void AngryFace();
  void ScaredFace();
  void DeadFace();
  void JoyFace(int no2);
  void SadFace(int no2);
  void AngryFace2();
  void DeadFace2();
  // The blink, endless, for the caller to start.
  eng::Routine Mabataki();

  // What the scene's buttons call (by these names): the two presets with an
  // argument, and the blink started once.
  void joyFaceButton();
  void sadFaceButton();
  void startBlink();

 private:
  void probeNavMesh();
  void applyFace(testscene::FaceExpression expression);

  eng::Routine blink_;
};

}  // namespace game::Tavinel
