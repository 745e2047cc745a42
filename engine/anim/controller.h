#pragma once
// Animation controllers: the data that says which states a body can be in,
// how it moves between them and what each state does to the bones.
//
// One controller file per body kind, assets/anim/<name>.json, read once and
// shared by every Animator that names it (AnimatorController::load caches by
// file). Tests may build one from text with fromJsonText.
//
//   { "parameters": [ { "name": "speed",  "type": "float",   "default": 0 },
//                     { "name": "SitDown","type": "bool",    "default": false },
//                     { "name": "FlyMove","type": "int",     "default": 0 },
//                     { "name": "Kick",   "type": "trigger" } ],
//     "layers": [ {
//       "name": "Base Layer", "weight": 1, "ikPass": true, "defaultState": "idle",
//       "states": [
//         { "name": "idle", "length": 2, "loop": true },
//         { "name": "Kick", "length": 0.8, "loop": false, "speed": 1,
//           "pose": { "rotations": { "RightUpLeg": [[0, 0,0,0], [0.5, -80,0,0], [1, 0,0,0]] },
//                     "hipsPosition": [[0, 0,0,0], [0.5, 0,-0.05,0]] } } ],
//       "transitions": [
//         { "from": "Any State", "to": "Kick", "duration": 0.05,
//           "conditions": [ { "parameter": "Kick", "mode": "If" } ] },
//         { "from": "Kick", "to": "idle", "hasExitTime": true, "exitTime": 0.95, "duration": 0.1 },
//         { "from": "idle", "to": "Walk", "duration": 0.1,
//           "conditions": [ { "parameter": "speed", "mode": "Greater", "threshold": 0.1 } ] } ] } ] }
//
// Units and limits:
//   length      seconds of one pass through the state at speed 1 (> 0; a missing or
//               non-positive length reads as 1 s with a log line)
//   speed       state playback factor (default 1); the Animator's speed multiplies it
//   exitTime    normalized time (1 = one full length). On a looping state an exit
//               time below 1 is reached once per loop, at that fraction of it; any
//               other exit time is reached once the state's time passes it and stays
//               reached until the state is left
//   duration    seconds of the blend from the old state to the new one (0: at once)
//   weight      layer weight 0..1; layers are combined in file order, each one
//               overriding the result below it by its weight, bone by bone
//   ikPass      the layer runs the IK hook of the behaviours on the animator's object
//   conditions  "If" / "IfNot" on bool and trigger parameters; "Greater", "Less",
//               "Equals", "NotEqual" against "threshold" on int and float parameters.
//               A transition fires when all of its conditions hold (and its exit time
//               is reached, when it has one); a transition with neither is dropped
//               with a log line, since it would fire every frame.
//
// Transition order: the "Any State" transitions of a layer first, then those of
// the current state, each in file order; the first that holds fires, at most one
// per layer per frame. A transition that fires resets the triggers its
// conditions use. While a layer blends, only its "Any State" transitions are
// tested (never toward the state already current or being blended in). A
// transition is named "From -> To" ("SitDown -> idle", "Any State -> damage").
//
// Poses (optional per state): keyframes over normalized time 0..1, each key
// [t, x, y, z]. "rotations" maps a bone name to Euler-degree keys of its local
// rotation on top of the bone's rest rotation (local = rest * euler(x, y, z));
// "hipsPosition" holds keys of an offset added to the hips bone's rest local
// position. Keys are sorted by time when loaded; between keys rotations are
// slerped and offsets lerped; before the first key and after the last the end key
// holds, except on a looping state, which blends from the last key round to the
// first. The humanoid names LeftUpLeg, LeftLeg, LeftFoot, RightUpLeg, RightLeg,
// RightFoot, LeftArm, LeftForeArm, LeftHand, RightArm, RightForeArm, RightHand,
// Hips, Spine, Neck and Head go through the Animator's bone map, so one controller
// serves rigs with other bone names; any other name is a bone's exact name.
//
// Bad data (syntax errors, unknown modes or types, transitions naming missing
// states or parameters) is logged with the file's name; what can be kept is
// kept and the rest is dropped. A file with syntax errors or no usable layer
// gives no controller.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

namespace eng {

enum class AnimParameterType { Bool, Int, Float, Trigger };

struct AnimParameter {
  std::string name;
  AnimParameterType type = AnimParameterType::Float;
  float defaultValue = 0;  // bools and triggers: 0 or 1
};

enum class AnimConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimCondition {
  int parameter = -1;  // index into AnimatorController::parameters()
  AnimConditionMode mode = AnimConditionMode::If;
  float threshold = 0;
};

struct AnimRotationKey {
  float time;  // normalized 0..1
  Quaternion rotation;
};
struct AnimPositionKey {
  float time;
  Vector3 offset;
};

// The keys of one bone in one state. `bone` indexes AnimatorController::poseBones().
struct AnimBoneTrack {
  int bone = -1;
  std::vector<AnimRotationKey> keys;
};

struct AnimState {
  std::string name;
  float length = 1;
  bool loop = false;
  float speed = 1;
  std::vector<AnimBoneTrack> rotations;
  std::vector<AnimPositionKey> hipsPosition;  // empty: the state leaves the hips in place
};

struct AnimTransition {
  std::string name;  // "From -> To"
  int from = -1;     // state index; kAnyState for "Any State"
  int to = -1;
  std::vector<AnimCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 1;
  float duration = 0;  // seconds
};

struct AnimLayer {
  std::string name;
  float weight = 1;
  bool ikPass = false;
  int defaultState = 0;
  std::vector<AnimState> states;
  std::vector<AnimTransition> anyStateTransitions;
  std::vector<std::vector<AnimTransition>> stateTransitions;  // by source state

  // -1 when the layer has no state of that name.
  int findState(std::string_view stateName) const;
};

class AnimatorController {
 public:
  static constexpr int kAnyState = -2;

  // The controller assets/anim/<name>.json, read on first use and cached by
  // file path; nullptr (logged once per file) when it is missing or unusable.
  static std::shared_ptr<const AnimatorController> load(std::string_view name);
  // A controller from JSON text; `name` is used in log lines. nullptr on errors
  // that leave nothing usable (logged).
  static std::shared_ptr<const AnimatorController> fromJsonText(std::string_view text, std::string_view name);

  const std::string& name() const { return name_; }
  const std::vector<AnimParameter>& parameters() const { return parameters_; }
  const std::vector<AnimLayer>& layers() const { return layers_; }
  // Every bone name the poses use, in first-use order.
  const std::vector<std::string>& poseBones() const { return poseBones_; }
  // True when some layer runs the IK pass.
  bool usesIK() const { return usesIK_; }

  int findParameter(std::string_view parameterName) const;
  // A number no other controller of the process has, before or after
  // (AnimParameterKey keeps its look-up by it).
  std::uint64_t serial() const { return serial_; }

  // The name "From -> To" of a cross-fade between two states of a layer, built
  // on its first use and kept (at a fixed address) for the controller's life.
  std::string_view crossFadeName(int layer, int from, int to) const;

  // Logs `text` the first time `key` is reported for this controller (missing
  // bones and parameters are reported by every body that uses the controller).
  void warnOnce(const std::string& key, std::string_view text) const;

 private:
  AnimatorController();

  std::string name_;
  std::vector<AnimParameter> parameters_;
  std::vector<AnimLayer> layers_;
  std::vector<std::string> poseBones_;
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, int, NameHash, std::equal_to<>> parameterIndex_;
  bool usesIK_ = false;
  std::uint64_t serial_;
  mutable std::set<std::string> warned_;
  mutable std::unordered_map<std::uint64_t, std::string> crossFadeNames_;  // by layer, from, to

  friend class AnimatorControllerParser;
};

}  // namespace eng
