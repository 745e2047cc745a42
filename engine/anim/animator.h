#pragma once
// The Animator: a body's animation state, parameters, pose and IK goals.
//
// Data fields: "controller" (asset name, assets/anim/<name>.json, format in
// engine/anim/controller.h), "speed" (playback factor; 0 freezes every layer,
// blends included), "applyRootMotion" (kept for the game to read: poses carry no
// root displacement, so it moves nothing) and "bones" (the bone map below). The
// behaviour's enabled flag is the animator's on/off switch: a disabled animator
// (or one on an inactive object) advances nothing and leaves the bones where
// they are, so a limp body's physics owns them.
//
// Frame. The AnimationSystem service, in the frame's animation phase, calls
// advance(dt) on every enabled Animator (parameters and transitions, then the
// pose), then for each layer flagged "ikPass", in layer order, onIK(layer) on
// the stepped behaviours of the animator's own object, then solves the goals
// those hooks set. Goals live for one pass: they are cleared before the hooks
// run, so a hook sets them every frame.
//
// State changes. play() and crossFade() change the current state at once (the
// next call to getCurrentState sees it); crossFade with seconds > 0 starts a
// blend instead. A layer index of -1 means the first layer that has the state.
// An unknown state, parameter or layer, or a parameter used with the wrong
// type, logs once per controller and changes nothing; getters then return
// false / 0 / an empty info. getBool also reads a trigger (set until a
// transition consumes it or resetTrigger clears it).
//
// Infos. State and transition infos name their state or transition by a view
// into the controller's own storage (a cross-fade's "From -> To" name is kept
// by the controller from its first use), so reading them allocates nothing and
// a kept info stays readable while the controller lives: a controller loaded
// by name lives for the whole process, one given through setController as long
// as someone holds it.
//
// Poses. Bones are descendants of the animator's object found once by exact
// name (the first match depth-first, inactive objects included) when the
// animator first poses; their local rotations (and the hips' local position)
// at that moment are the rest pose. Every frame each driven bone starts from
// rest and each layer overrides it by its weight with its current state's
// sample (blended toward the next state's by transition progress); a bone a
// state's pose does not name keeps the result of the layers below. The driven
// bones are those the controller's poses name and, when a layer runs the IK
// pass, the bone map's bones. A missing bone is skipped and logged once per
// controller and bone.
//
// IK (units: metres, world space):
//   hands and feet  setIKPosition/Rotation with weights 0..1 (0 by default each
//                   pass); getIKPosition/Rotation return the goal if set this pass,
//                   else where the pose put the end bone. Each limb is solved as two
//                   bones (upper, lower) so that the end bone reaches the goal, or
//                   points straight at it when out of reach; the knee or elbow bends
//                   in the plane the pose bends it in (knees forward, elbows back when
//                   the limb is straight).
//   body position   setBodyPosition moves the hips bone (and all below it) there.
//   look-at         setLookAtPosition plus setLookAtWeight(weight, body, head, eyes,
//                   clamp): the spine turns by weight*body of the way toward the
//                   point, then neck and head together by weight*head of what is
//                   left; clamp 0..1 narrows the cone the head follows from 180 to
//                   90 degrees off the body's facing. The rig has no eye bones, so
//                   the eyes weight changes nothing.
//   order           body position, look-at, then hands and feet.
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/controller.h"
#include "engine/data/fields.h"
#include "engine/scene/component.h"
#include "engine/scene/component_list.h"

namespace eng {

// Which rig bones the humanoid roles are; defaults fit the "Hips" layout.
struct AnimatorBoneMap {
  std::string hips = "Hips";
  std::string spine = "Spine";
  std::string neck = "Neck";
  std::string head = "Head";
  std::string leftUpperLeg = "LeftUpLeg";
  std::string leftLowerLeg = "LeftLeg";
  std::string leftFoot = "LeftFoot";
  std::string rightUpperLeg = "RightUpLeg";
  std::string rightLowerLeg = "RightLeg";
  std::string rightFoot = "RightFoot";
  std::string leftUpperArm = "LeftArm";
  std::string leftLowerArm = "LeftForeArm";
  std::string leftHand = "LeftHand";
  std::string rightUpperArm = "RightArm";
  std::string rightLowerArm = "RightForeArm";
  std::string rightHand = "RightHand";

  void fields(FieldVisitor& v);
};

enum class IkGoal { LeftFoot = 0, RightFoot = 1, LeftHand = 2, RightHand = 3 };

// A parameter name a caller sets every frame: its index in a controller is
// found on first use with that controller and kept (by the controller's
// serial), so the name is not looked up again. Keys are meant to be
// constants: `static const AnimParameterKey kSpeed{"speed"};`. The name must
// outlive the key (a literal).
class AnimParameterKey {
 public:
  constexpr explicit AnimParameterKey(std::string_view name) : name_(name) {}
  std::string_view name() const { return name_; }

 private:
  friend class Animator;
  std::string_view name_;
  mutable std::uint64_t controller_ = 0;  // AnimatorController::serial of the kept index
  mutable int index_ = -1;
};

struct AnimStateInfo {
  std::string_view name;  // empty: no state (no controller, or no next state)
  float normalizedTime = 0;  // 1 per pass through the state; a looping state keeps counting
  float length = 0;          // seconds of one pass at speed 1
  bool loop = false;
  bool isName(std::string_view n) const { return !name.empty() && name == n; }
};

struct AnimTransitionInfo {
  std::string_view name;  // "From -> To"; empty when not blending
  float normalizedTime = 0;  // blend progress 0..1
  float duration = 0;        // seconds
  bool isName(std::string_view n) const { return !name.empty() && name == n; }
};

class Animator : public Behaviour {
 public:
  std::string controller;
  float speed = 1;
  bool applyRootMotion = false;
  AnimatorBoneMap bones;

  void fields(FieldVisitor& v) override {
    v("controller", controller);
    v("speed", speed);
    v("applyRootMotion", applyRootMotion);
    v("bones", bones);
  }

  // Uses a controller directly (tests, tools); `controller` takes its name.
  void setController(std::shared_ptr<const AnimatorController> c);
  // The controller in use, loading it by name if needed (nullptr when missing).
  const AnimatorController* controllerData();

  // Parameters.
  void setBool(std::string_view name, bool value);
  bool getBool(std::string_view name);
  void setInteger(std::string_view name, int value);
  int getInteger(std::string_view name);
  void setFloat(std::string_view name, float value);
  float getFloat(std::string_view name);
  void setTrigger(std::string_view name);
  void resetTrigger(std::string_view name);
  // The same by key, for parameters set every frame.
  void setBool(const AnimParameterKey& key, bool value);
  bool getBool(const AnimParameterKey& key);
  void setFloat(const AnimParameterKey& key, float value);

  // States.
  int layerCount();
  AnimStateInfo getCurrentState(int layer);
  AnimStateInfo getNextState(int layer);
  bool isInTransition(int layer);
  AnimTransitionInfo getTransitionInfo(int layer);
  void play(std::string_view state, int layer = -1, float normalizedTime = 0);
  void crossFade(std::string_view state, float seconds, int layer = -1);
  float getLayerWeight(int layer);
  void setLayerWeight(int layer, float weight);

  // IK goals (valid during the IK hooks; see the header comment).
  void setIKPosition(IkGoal goal, const Vector3& position);
  void setIKRotation(IkGoal goal, const Quaternion& rotation);
  void setIKPositionWeight(IkGoal goal, float weight);
  void setIKRotationWeight(IkGoal goal, float weight);
  Vector3 getIKPosition(IkGoal goal) const;
  Quaternion getIKRotation(IkGoal goal) const;
  void setBodyPosition(const Vector3& position);
  Vector3 getBodyPosition() const;
  void setLookAtPosition(const Vector3& position);
  void setLookAtWeight(float weight, float bodyWeight = 0, float headWeight = 1, float eyesWeight = 0,
                       float clampWeight = 0.5f);

  // One frame of the state machine and the pose (AnimationSystem; tests).
  void advance(float dt);
  // The IK pass: clears the goals, runs the hooks of the flagged layers, solves.
  void runIKPass();

  // The animation service finds the animators in the scene's list of them.
  void onAttach() override;
  void onDetach() override;

 private:
  struct LayerRuntime {
    int state = 0;
    float time = 0;  // normalized
    int next = -1;   // state being blended in, -1 none
    float nextTime = 0;
    float blendElapsed = 0;  // seconds
    float blendDuration = 0;
    std::string_view blendName;  // held by the controller
    float weight = 1;
  };
  struct Bone {
    Ref<SceneObject> object;
    Quaternion restRotation;
    Vector3 restPosition;
    Vector3 facingLocal;  // the body's forward in the bone's rest frame (look-at)
  };
  struct GoalState {
    Vector3 position;
    Quaternion rotation;
    float positionWeight = 0;
    float rotationWeight = 0;
    bool positionSet = false;
    bool rotationSet = false;
  };
  enum Role { Hips, Spine, Neck, Head, LUpLeg, LLeg, LFoot, RUpLeg, RLeg, RFoot, LArm, LForeArm, LHand, RArm,
              RForeArm, RHand, RoleCount };

  bool bind();
  void useController(std::shared_ptr<const AnimatorController> c);
  static Role goalEnd(IkGoal goal);
  void bindBones();
  int layerFor(std::string_view state, int layer, const char* caller);
  bool validLayer(int layer, const char* caller);
  int parameterFor(std::string_view name, AnimParameterType type);
  int parameterFor(const AnimParameterKey& key, AnimParameterType type);
  // `index` (findParameter's answer for `name`) when it is a parameter usable as `type`, else -1, logged once.
  int usableParameter(int index, std::string_view name, AnimParameterType type);
  bool conditionsHold(const AnimTransition& t) const;
  void fire(int layerIndex, const AnimTransition& t);
  void startState(int layerIndex, int state, float normalizedTime, float blendSeconds, std::string_view blendName);
  void updateLayer(int layerIndex, float dt);
  void applyPose();
  void solveIK();
  void solveLookAt();
  void solveLimb(Role upper, Role lower, Role end, IkGoal goal, bool knee);
  Transform* bone(int index) const;
  Transform* role(Role r) const { return bone(roleBone_[r]); }
  const std::string& stateName(int layerIndex, int state) const;

  std::shared_ptr<const AnimatorController> controller_;
  std::string boundName_;
  std::vector<float> values_;
  std::vector<LayerRuntime> layers_;

  bool bonesBound_ = false;
  std::vector<Bone> bones_;                // unique bone objects
  std::vector<int> poseBone_;              // controller pose bone -> bones_ index (-1 missing)
  std::array<int, RoleCount> roleBone_{};  // role -> bones_ index (-1 missing)
  std::vector<Quaternion> workRotation_;  // per bone: result so far
  std::vector<Quaternion> layerRotation_;  // per bone: this layer's sample
  std::vector<float> layerCoverage_;       // per bone: how much of it the layer owns
  std::vector<int> layerStamp_;            // per bone: last layer pass that sampled it

  std::vector<Ref<Behaviour>> ikHooks_;  // reused every pass
  std::array<GoalState, 4> goals_{};
  bool bodySet_ = false;
  Vector3 bodyPosition_;
  Vector3 lookAtPosition_;
  std::array<float, 5> lookAtWeights_{};  // weight, body, head, eyes, clamp
  std::size_t listSlot_ = ComponentListBase::kNotListed;
};

}  // namespace eng
