/*
 * Plays a controller's layered state machines on one body and turns the result into bone
 * rotations, a hips offset and limb IK. Controller and bones are bound lazily: calls that need the
 * controller go through bind(), and the first advance() after a change of controller finds the
 * bones again. In a frame, advance() must come before runIKPass(): it steps the layers and writes
 * the pose from rest, and the IK pass then lets sibling behaviours set goals and bends that fresh
 * pose. The per-parameter values, per-layer runtimes and per-bone work arrays run parallel to the
 * controller's lists, so an index found in one is used directly in the other.
 */
#include "engine/anim/animator.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/core/log.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"

namespace eng {

// Each string is the key handed to the visitor along with its member, so changing a string changes
// the key even when the member keeps its name.
void AnimatorBoneMap::fields(FieldVisitor& v) {
  v("hips", hips);
  v("spine", spine);
  v("neck", neck);
  v("head", head);
  v("leftUpperLeg", leftUpperLeg);
  v("leftLowerLeg", leftLowerLeg);
  v("leftFoot", leftFoot);
  v("rightUpperLeg", rightUpperLeg);
  v("rightLowerLeg", rightLowerLeg);
  v("rightFoot", rightFoot);
  v("leftUpperArm", leftUpperArm);
  v("leftLowerArm", leftLowerArm);
  v("leftHand", leftHand);
  v("rightUpperArm", rightUpperArm);
  v("rightLowerArm", rightLowerArm);
  v("rightHand", rightHand);
}

namespace {

// The humanoid names poses may use, in Role order.
constexpr const char* kRoleNames[] = {"Hips",     "Spine",     "Neck",      "Head",        "LeftUpLeg", "LeftLeg",
                                      "LeftFoot", "RightUpLeg", "RightLeg", "RightFoot",   "LeftArm",   "LeftForeArm",
                                      "LeftHand", "RightArm",  "RightForeArm", "RightHand"};

// The order here must match both kRoleNames and the Role enum, because the same number indexes all
// three. The role is not range-checked; callers pass a result of roleOfName() that is not -1, or a
// value below RoleCount.
const std::string* roleBoneName(const AnimatorBoneMap& m, int role) {
  const std::string* names[] = {&m.hips,          &m.spine,         &m.neck,         &m.head,
                                &m.leftUpperLeg,  &m.leftLowerLeg,  &m.leftFoot,     &m.rightUpperLeg,
                                &m.rightLowerLeg, &m.rightFoot,     &m.leftUpperArm, &m.leftLowerArm,
                                &m.leftHand,      &m.rightUpperArm, &m.rightLowerArm, &m.rightHand};
  return names[role];
}

// Gives -1 for a name outside the humanoid list, which bindBones() takes as a literal bone name of
// the skeleton.
int roleOfName(std::string_view name) {
  for (int r = 0; r < static_cast<int>(std::size(kRoleNames)); ++r)
    if (name == kRoleNames[r]) return r;
  return -1;
}

// Turns a running normalized time into a position within the clip. Looping keeps the fraction, so
// 2.25 gives 0.25, and floor also wraps negative times: -0.25 gives 0.75. A state that does not
// loop holds its first or last moment.
float phaseOf(float normalizedTime, bool loop) {
  return loop ? normalizedTime - std::floor(normalizedTime) : clamp01(normalizedTime);
}

// The two keys around `phase` and the blend between them; a looping track
// wraps from its last key round to its first.
template <class Key>
void bracket(const std::vector<Key>& keys, float phase, bool loop, const Key*& a, const Key*& b, float& t) {
  // Starts with both ends on the first key and no blend, which is already the whole answer for a
  // single key. The list must not be empty, and the search further down relies on keys sorted by
  // time.
  a = b = &keys.front();
  t = 0;
  if (keys.size() == 1) return;
  const Key& first = keys.front();
  const Key& last = keys.back();
  if (phase < first.time || phase >= last.time) {
    if (!loop) {
      a = b = phase < first.time ? &first : &last;
      return;
    }
    // The gap that crosses the loop point. With the first key at 0.2 and the last at 0.8 the span
    // is 0.4; phase 0.9 is 0.1 into it and gives t = 0.25, while phase 0.1 is 0.3 into it and
    // gives t = 0.75.
    const float span = first.time + 1.0f - last.time;
    const float into = phase >= last.time ? phase - last.time : phase + 1.0f - last.time;
    a = &last;
    b = &first;
    t = span > 0 ? into / span : 0;
    return;
  }
  for (std::size_t i = 0; i + 1 < keys.size(); ++i)
    if (phase < keys[i + 1].time) {
      a = &keys[i];
      b = &keys[i + 1];
      // Two keys at the same time would give a span of zero, so the blend stays at 0 instead of
      // dividing by it.
      const float span = b->time - a->time;
      t = span > 0 ? (phase - a->time) / span : 0;
      return;
    }
}

Quaternion sampleRotation(const std::vector<AnimRotationKey>& keys, float phase, bool loop) {
  const AnimRotationKey *a, *b;
  float t;
  bracket(keys, phase, loop, a, b, t);
  return Quaternion::slerp(a->rotation, b->rotation, t);
}

Vector3 sampleOffset(const std::vector<AnimPositionKey>& keys, float phase, bool loop) {
  const AnimPositionKey *a, *b;
  float t;
  bracket(keys, phase, loop, a, b, t);
  return Vector3::lerp(a->offset, b->offset, t);
}

// Whether the transition's exit time falls in (previous, now] of the current state.
bool exitTimeReached(const AnimTransition& t, bool loop, float previous, float now) {
  // A transition without an exit time is held back by its conditions alone.
  if (!t.hasExitTime) return true;
  // For an exit time inside a loop, the test is true just on the step that crosses it, once per
  // round. With exit time 0.75, a step from 1.70 to 1.80 compares floor(1.05) = 1 with floor(0.95)
  // = 0 and passes; the next step, to 1.90, compares 1 with 1 and does not.
  if (loop && t.exitTime < 1.0f)
    return std::floor(now - t.exitTime) > std::floor(previous - t.exitTime);
  // Used for states that do not loop and for exit times of a full round or more. Unlike the
  // looping case it stays true once passed, so conditions that come to hold later can still fire
  // the transition.
  return now >= t.exitTime;
}

// Walks depth first, parents before their children, and leaves out the starting transform. emplace
// keeps the first entry for a name, so of two bones with the same name the one met first in this
// walk wins.
void collectByName(Transform& t, std::unordered_map<std::string, Transform*>& out) {
  for (Transform* c : t.children()) {
    out.emplace(c->gameObject().name(), c);
    collectByName(*c, out);
  }
}

}  // namespace

// ---- binding ----

void Animator::setController(std::shared_ptr<const AnimatorController> c) {
  // Both names are set together so that bind() sees no change and does not load a controller by
  // name over the one given here. A null controller leaves both names empty and the animator
  // unbound.
  controller = c ? c->name() : std::string();
  boundName_ = controller;
  useController(std::move(c));
}

// Starts over for a new controller: parameters return to their defaults, layers to their default
// state and weight. Clearing bonesBound_ makes the next advance() rebuild the bone tables, whose
// indices belong to the old controller's pose list.
void Animator::useController(std::shared_ptr<const AnimatorController> c) {
  controller_ = std::move(c);
  values_.clear();
  layers_.clear();
  bonesBound_ = false;
  if (!controller_) return;
  for (const AnimParameter& p : controller_->parameters()) values_.push_back(p.defaultValue);
  for (const AnimLayer& l : controller_->layers()) {
    LayerRuntime rt;
    rt.state = l.defaultState;
    rt.weight = l.weight;
    layers_.push_back(rt);
  }
}

// Compares the wanted name with the one last handled, so a changed controller name takes effect at
// the next call that needs it. An empty name unbinds. False means there is no controller, and
// callers must then leave values_ and layers_ alone.
bool Animator::bind() {
  // A failed load is remembered under its name, so it is not retried every call.
  if (boundName_ != controller) {
    boundName_ = controller;
    useController(controller.empty() ? nullptr : AnimatorController::load(controller));
  }
  return controller_ != nullptr;
}

const AnimatorController* Animator::controllerData() { return bind() ? controller_.get() : nullptr; }

// Gives null for an index of -1, which the tables use for a bone that was not found, and for a
// bone whose object is gone. Callers therefore test the result each time instead of keeping the
// pointer.
Transform* Animator::bone(int index) const {
  if (index < 0) return nullptr;
  SceneObject* o = bones_[static_cast<std::size_t>(index)].object.get();
  return o ? &o->transform() : nullptr;
}

// Builds bones_ without duplicates, plus two index tables into it: poseBone_ for the controller's
// pose list and roleBone_ for the humanoid roles, with -1 where nothing was found. The rest pose
// is read from the transforms as they stand when this runs, and later poses are built on top of
// it.
void Animator::bindBones() {
  bonesBound_ = true;
  bones_.clear();
  roleBone_.fill(-1);
  std::unordered_map<std::string, Transform*> byName;
  collectByName(transform(), byName);
  const Vector3 bodyForward = transform().forward();
  const AnimatorController& c = *controller_;

  auto add = [&](const std::string& name) -> int {
    const auto it = byName.find(name);
    if (it == byName.end()) return -1;
    // Two names that lead to the same object share one entry. With two entries the pose would be
    // written to that bone twice, the second over the first.
    for (std::size_t i = 0; i < bones_.size(); ++i)
      if (bones_[i].object.get() == &it->second->gameObject()) return static_cast<int>(i);
    Bone b;
    b.object = &it->second->gameObject();
    b.restRotation = it->second->localRotation();
    b.restPosition = it->second->localPosition();
    // The body's forward direction in the bone's own space. Multiplying it by the bone's later
    // world rotation tells where the bone faces now, whatever way its axes point in the skeleton.
    b.facingLocal = Quaternion::inverse(it->second->rotation()) * bodyForward;
    bones_.push_back(b);
    return static_cast<int>(bones_.size()) - 1;
  };
  auto missing = [&](const std::string& name) {
    c.warnOnce("bone:" + name, "animator: bone \"" + name + "\" not found below \"" + gameObject().name() +
                                   "\" (controller \"" + c.name() + "\"); its keys are skipped");
  };

  poseBone_.assign(c.poseBones().size(), -1);
  for (std::size_t i = 0; i < c.poseBones().size(); ++i) {
    const std::string& written = c.poseBones()[i];
    const int r = roleOfName(written);
    // A humanoid name goes through the bone map, so a pose written for "LeftArm" moves whatever
    // bone this body names as leftUpperArm. Other names are looked up as written.
    const std::string& name = r >= 0 ? *roleBoneName(bones, r) : written;
    poseBone_[i] = add(name);
    if (poseBone_[i] < 0)
      missing(name);
    else if (r >= 0)
      roleBone_[static_cast<std::size_t>(r)] = poseBone_[i];
  }
  // A state may move the hips without having any rotation keys for them, so the hips can be needed
  // although the pose list does not name them.
  bool movesHips = false;
  for (const AnimLayer& l : c.layers())
    for (const AnimState& s : l.states) movesHips = movesHips || !s.hipsPosition.empty();
  for (int r = 0; r < RoleCount; ++r) {
    if (roleBone_[static_cast<std::size_t>(r)] >= 0) continue;
    // Without IK the remaining roles are not needed, and skipping them avoids warnings about bones
    // nobody uses. With IK they join bones_ too, so applyPose() returns them to the pose each
    // frame and the solver's turns do not pile up.
    if (!c.usesIK() && !(r == Hips && movesHips)) continue;
    const std::string& name = *roleBoneName(bones, r);
    roleBone_[static_cast<std::size_t>(r)] = add(name);
    if (roleBone_[static_cast<std::size_t>(r)] < 0) missing(name);
  }
  workRotation_.resize(bones_.size());
  layerRotation_.resize(bones_.size());
  layerCoverage_.resize(bones_.size());
  // A stamp holds the number of the layer that last wrote the bone; -1 matches no layer.
  layerStamp_.assign(bones_.size(), -1);
}

// ---- parameters ----

int Animator::parameterFor(std::string_view name, AnimParameterType type) {
  if (!bind()) return -1;
  return usableParameter(controller_->findParameter(name), name, type);
}

// The key remembers its index together with the serial of the controller it was found in, so the
// name search is repeated just when the controller differs. One key can serve animators with
// different controllers, at the price of a new search at each switch. A failed search is
// remembered as well.
int Animator::parameterFor(const AnimParameterKey& key, AnimParameterType type) {
  if (!bind()) return -1;
  if (key.controller_ != controller_->serial()) {
    key.controller_ = controller_->serial();
    key.index_ = controller_->findParameter(key.name_);
  }
  return usableParameter(key.index_, key.name_, type);
}

// Checks a found index against the type the caller wants. The matching case returns before any
// string is built, since these calls can run often. An unknown name or wrong type gives -1 and a
// warning, which turns setters into no-ops and getters into false or 0.
int Animator::usableParameter(int index, std::string_view name, AnimParameterType type) {
  if (index >= 0 && controller_->parameters()[static_cast<std::size_t>(index)].type == type) return index;
  const std::string n(name);
  if (index < 0) {
    controller_->warnOnce("parameter:" + n,
                          "animator: no parameter \"" + n + "\" in controller \"" + controller_->name() + "\"");
    return -1;
  }
  const AnimParameterType actual = controller_->parameters()[static_cast<std::size_t>(index)].type;
  // A trigger may be read and written through the bool calls, since both are stored as 0 or 1. The
  // reverse is refused: setTrigger() on a Bool parameter warns and does nothing.
  const bool boolLike = type == AnimParameterType::Bool &&
                        (actual == AnimParameterType::Bool || actual == AnimParameterType::Trigger);
  if (actual != type && !boolLike) {
    controller_->warnOnce("parameter-type:" + n, "animator: parameter \"" + n + "\" of controller \"" +
                                                     controller_->name() + "\" is used with the wrong type");
    return -1;
  }
  return index;
}

void Animator::setBool(std::string_view name, bool value) {
  const int i = parameterFor(name, AnimParameterType::Bool);
  if (i >= 0) values_[static_cast<std::size_t>(i)] = value ? 1.0f : 0.0f;
}
bool Animator::getBool(std::string_view name) {
  const int i = parameterFor(name, AnimParameterType::Bool);
  return i >= 0 && values_[static_cast<std::size_t>(i)] != 0.0f;
}
// Parameters of every type share one float array, so whole numbers are exact up to 16,777,216 and
// may be rounded beyond that.
void Animator::setInteger(std::string_view name, int value) {
  const int i = parameterFor(name, AnimParameterType::Int);
  if (i >= 0) values_[static_cast<std::size_t>(i)] = static_cast<float>(value);
}
int Animator::getInteger(std::string_view name) {
  const int i = parameterFor(name, AnimParameterType::Int);
  return i >= 0 ? static_cast<int>(values_[static_cast<std::size_t>(i)]) : 0;
}
void Animator::setFloat(std::string_view name, float value) {
  const int i = parameterFor(name, AnimParameterType::Float);
  if (i >= 0) values_[static_cast<std::size_t>(i)] = value;
}
float Animator::getFloat(std::string_view name) {
  const int i = parameterFor(name, AnimParameterType::Float);
  return i >= 0 ? values_[static_cast<std::size_t>(i)] : 0.0f;
}
void Animator::setBool(const AnimParameterKey& key, bool value) {
  const int i = parameterFor(key, AnimParameterType::Bool);
  if (i >= 0) values_[static_cast<std::size_t>(i)] = value ? 1.0f : 0.0f;
}
bool Animator::getBool(const AnimParameterKey& key) {
  const int i = parameterFor(key, AnimParameterType::Bool);
  return i >= 0 && values_[static_cast<std::size_t>(i)] != 0.0f;
}
void Animator::setFloat(const AnimParameterKey& key, float value) {
  const int i = parameterFor(key, AnimParameterType::Float);
  if (i >= 0) values_[static_cast<std::size_t>(i)] = value;
}
void Animator::setTrigger(std::string_view name) {
  const int i = parameterFor(name, AnimParameterType::Trigger);
  if (i >= 0) values_[static_cast<std::size_t>(i)] = 1.0f;
}
void Animator::resetTrigger(std::string_view name) {
  const int i = parameterFor(name, AnimParameterType::Trigger);
  if (i >= 0) values_[static_cast<std::size_t>(i)] = 0.0f;
}

// ---- states ----

bool Animator::validLayer(int layer, const char* caller) {
  if (!bind()) return false;
  if (layer >= 0 && layer < static_cast<int>(layers_.size())) return true;
  controller_->warnOnce(std::string("layer:") + caller + ":" + std::to_string(layer),
                        std::string("animator: ") + caller + " on layer " + std::to_string(layer) +
                            ", which controller \"" + controller_->name() + "\" does not have");
  return false;
}

// Neither index is checked, so both must already be valid for the bound controller.
const std::string& Animator::stateName(int layerIndex, int state) const {
  return controller_->layers()[static_cast<std::size_t>(layerIndex)].states[static_cast<std::size_t>(state)].name;
}

int Animator::layerCount() { return bind() ? static_cast<int>(layers_.size()) : 0; }

// During a blend this is still the state being left; getNextState() has the one being entered. The
// time is not wrapped, so 2.5 in a looping state means halfway through its third round.
AnimStateInfo Animator::getCurrentState(int layer) {
  if (!validLayer(layer, "getCurrentState")) return {};
  const LayerRuntime& rt = layers_[static_cast<std::size_t>(layer)];
  const AnimState& s = controller_->layers()[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(rt.state)];
  return {s.name, rt.time, s.length, s.loop};
}

// An empty result means that no blend is running or that the layer does not exist.
AnimStateInfo Animator::getNextState(int layer) {
  if (!validLayer(layer, "getNextState")) return {};
  const LayerRuntime& rt = layers_[static_cast<std::size_t>(layer)];
  if (rt.next < 0) return {};
  const AnimState& s = controller_->layers()[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(rt.next)];
  return {s.name, rt.nextTime, s.length, s.loop};
}

bool Animator::isInTransition(int layer) {
  return validLayer(layer, "isInTransition") && layers_[static_cast<std::size_t>(layer)].next >= 0;
}

AnimTransitionInfo Animator::getTransitionInfo(int layer) {
  if (!validLayer(layer, "getTransitionInfo")) return {};
  const LayerRuntime& rt = layers_[static_cast<std::size_t>(layer)];
  if (rt.next < 0) return {};
  return {rt.blendName, rt.blendDuration > 0 ? clamp01(rt.blendElapsed / rt.blendDuration) : 1.0f, rt.blendDuration};
}

float Animator::getLayerWeight(int layer) {
  return validLayer(layer, "getLayerWeight") ? layers_[static_cast<std::size_t>(layer)].weight : 0.0f;
}

void Animator::setLayerWeight(int layer, float weight) {
  if (validLayer(layer, "setLayerWeight")) layers_[static_cast<std::size_t>(layer)].weight = clamp01(weight);
}

// A negative layer means the first layer that has the state; otherwise the named layer must have
// it. Callers may use the result as an index, and look up the state in it, without further checks
// unless it is -1.
int Animator::layerFor(std::string_view state, int layer, const char* caller) {
  if (!bind()) return -1;
  const auto& defs = controller_->layers();
  if (layer < 0) {
    for (std::size_t i = 0; i < defs.size(); ++i)
      if (defs[i].findState(state) >= 0) return static_cast<int>(i);
  } else if (layer < static_cast<int>(defs.size()) && defs[static_cast<std::size_t>(layer)].findState(state) >= 0) {
    return layer;
  }
  const std::string s(state);
  controller_->warnOnce(std::string("state:") + std::to_string(layer) + ":" + s,
                        std::string("animator: ") + caller + " of state \"" + s + "\" on layer " +
                            std::to_string(layer) + ", which controller \"" + controller_->name() + "\" lacks");
  return -1;
}

// A duration of zero or less cuts straight to the state and drops any running blend. Otherwise the
// state becomes the blend's target: if A is blending to B and C is started, B becomes current at
// the time it had reached and the new blend runs from B to C. Indices must be valid.
void Animator::startState(int layerIndex, int state, float normalizedTime, float blendSeconds,
                          std::string_view blendName) {
  LayerRuntime& rt = layers_[static_cast<std::size_t>(layerIndex)];
  if (blendSeconds <= 0) {
    rt.state = state;
    rt.time = normalizedTime;
    rt.next = -1;
    rt.blendName = {};
    return;
  }
  if (rt.next >= 0) {
    // A new blend starts from where the running one was heading.
    rt.state = rt.next;
    rt.time = rt.nextTime;
  }
  rt.next = state;
  rt.nextTime = normalizedTime;
  rt.blendElapsed = 0;
  rt.blendDuration = blendSeconds;
  rt.blendName = blendName;
}

void Animator::play(std::string_view state, int layer, float normalizedTime) {
  const int l = layerFor(state, layer, "play");
  if (l < 0) return;
  startState(l, controller_->layers()[static_cast<std::size_t>(l)].findState(state), normalizedTime, 0, {});
}

void Animator::crossFade(std::string_view state, float seconds, int layer) {
  const int l = layerFor(state, layer, "crossFade");
  if (l < 0) return;
  const LayerRuntime& rt = layers_[static_cast<std::size_t>(l)];
  const int to = controller_->layers()[static_cast<std::size_t>(l)].findState(state);
  if (seconds <= 0) return startState(l, to, 0, seconds, {});
  // The blend is named after the state it will really start from, which is the running blend's
  // target if there is one, as in startState().
  startState(l, to, 0, seconds, controller_->crossFadeName(l, rt.next >= 0 ? rt.next : rt.state, to));
}

// All conditions must hold, so an empty list always does. Values are compared as stored floats,
// and the two equality modes compare exactly.
bool Animator::conditionsHold(const AnimTransition& t) const {
  for (const AnimCondition& c : t.conditions) {
    const float v = values_[static_cast<std::size_t>(c.parameter)];
    bool ok = false;
    switch (c.mode) {
      case AnimConditionMode::If: ok = v != 0.0f; break;
      case AnimConditionMode::IfNot: ok = v == 0.0f; break;
      case AnimConditionMode::Greater: ok = v > c.threshold; break;
      case AnimConditionMode::Less: ok = v < c.threshold; break;
      case AnimConditionMode::Equals: ok = v == c.threshold; break;
      case AnimConditionMode::NotEqual: ok = v != c.threshold; break;
    }
    if (!ok) return false;
  }
  return true;
}

// Uses up the triggers this transition tested, so one setTrigger() does not fire it again on a
// later step. Triggers it did not test stay set. They are shared by all layers, so a trigger used
// by a lower layer is already off when higher layers are updated.
void Animator::fire(int layerIndex, const AnimTransition& t) {
  for (const AnimCondition& c : t.conditions)
    if (controller_->parameters()[static_cast<std::size_t>(c.parameter)].type == AnimParameterType::Trigger)
      values_[static_cast<std::size_t>(c.parameter)] = 0.0f;
  startState(layerIndex, t.to, 0, t.duration, t.name);
}

// Moves one layer forward and starts at most one transition. Time runs first and transitions are
// tested afterwards, so a state whose blend ends in this step can already be left in the same
// step.
void Animator::updateLayer(int layerIndex, float dt) {
  const AnimLayer& def = controller_->layers()[static_cast<std::size_t>(layerIndex)];
  LayerRuntime& rt = layers_[static_cast<std::size_t>(layerIndex)];
  const float step = dt * speed;
  auto advanceTime = [&](float& time, int state) {
    const AnimState& s = def.states[static_cast<std::size_t>(state)];
    // State time is counted in clip lengths: a step of 0.5 s in a 2 s state at speed 1 adds 0.25.
    // This relies on a length that is not zero.
    time += step * s.speed / s.length;
  };

  // `previous` is the time of the state that is current after this step, as
  // it was before the step (exit times test what the step crossed).
  float previous = rt.time;
  advanceTime(rt.time, rt.state);
  if (rt.next >= 0) {
    const float nextPrevious = rt.nextTime;
    advanceTime(rt.nextTime, rt.next);
    // Blend progress is in seconds scaled by the animator's speed, not by the state's. It does not
    // run backwards when the speed is negative, although state times do.
    rt.blendElapsed += std::max(0.0f, step);
    if (rt.blendElapsed >= rt.blendDuration) {
      // The state entered has its own clock. Keeping the old state's time here would make the exit
      // tests see a crossing that never happened, or miss a real one.
      previous = nextPrevious;
      rt.state = rt.next;
      rt.time = rt.nextTime;
      rt.next = -1;
      rt.blendName = {};
    }
  }

  const bool loop = def.states[static_cast<std::size_t>(rt.state)].loop;
  for (const AnimTransition& t : def.anyStateTransitions) {
    // A state already current or being entered is skipped; otherwise a condition that stays true
    // would restart it on each step.
    if (t.to == rt.state || t.to == rt.next) continue;
    if (exitTimeReached(t, loop, previous, rt.time) && conditionsHold(t)) return fire(layerIndex, t);
  }
  // Transitions from any state can interrupt a blend, but a state's own transitions wait until the
  // blend is over. In both lists the first match wins, so their order is their priority.
  if (rt.next >= 0) return;
  for (const AnimTransition& t : def.stateTransitions[static_cast<std::size_t>(rt.state)])
    if (exitTimeReached(t, loop, previous, rt.time) && conditionsHold(t)) return fire(layerIndex, t);
}

// Layers with zero weight are stepped too, so their states are up to date when the weight is
// raised. Bones are bound before the first pose is written, which lets runIKPass() follow in the
// same frame.
void Animator::advance(float dt) {
  if (!bind()) return;
  for (int l = 0; l < static_cast<int>(layers_.size()); ++l) updateLayer(l, dt);
  if (!bonesBound_) bindBones();
  applyPose();
}

// ---- pose ----

void Animator::applyPose() {
  // Builds the whole pose in work arrays and then writes it to the transforms. It starts from rest
  // each time, so a bone that no active state names goes back to rest instead of keeping the last
  // pose or IK result.
  if (bones_.empty()) return;
  for (std::size_t i = 0; i < bones_.size(); ++i) workRotation_[i] = bones_[i].restRotation;
  Vector3 hipsOffset = Vector3::zero();

  // Later layers go over earlier ones. A bone with weight 1 and full coverage replaces what the
  // layers below gave it, and weight 0.5 goes halfway.
  for (std::size_t l = 0; l < layers_.size(); ++l) {
    const LayerRuntime& rt = layers_[l];
    if (rt.weight <= 0) continue;
    const AnimLayer& def = controller_->layers()[l];
    const int stamp = static_cast<int>(l);
    const float blend = rt.next >= 0 && rt.blendDuration > 0 ? clamp01(rt.blendElapsed / rt.blendDuration) : 0.0f;
    const AnimState& current = def.states[static_cast<std::size_t>(rt.state)];
    const AnimState* next = rt.next >= 0 ? &def.states[static_cast<std::size_t>(rt.next)] : nullptr;
    const float currentPhase = phaseOf(rt.time, current.loop);
    const float nextPhase = next ? phaseOf(rt.nextTime, next->loop) : 0.0f;

    // Each layer sample owns a bone by how much of the blend names it; the
    // rest of the bone stays with the layers below.
    for (const AnimBoneTrack& track : current.rotations) {
      const int b = poseBone_[static_cast<std::size_t>(track.bone)];
      if (b < 0) continue;
      const auto i = static_cast<std::size_t>(b);
      // Keys hold turns relative to the rest pose, not whole local rotations.
      layerRotation_[i] = bones_[i].restRotation * sampleRotation(track.keys, currentPhase, current.loop);
      layerCoverage_[i] = 1.0f - blend;
      layerStamp_[i] = stamp;
    }
    if (next)
      for (const AnimBoneTrack& track : next->rotations) {
        const int b = poseBone_[static_cast<std::size_t>(track.bone)];
        if (b < 0) continue;
        const auto i = static_cast<std::size_t>(b);
        const Quaternion value = bones_[i].restRotation * sampleRotation(track.keys, nextPhase, next->loop);
        // The stamp tells whether the current state has already written this bone in this layer.
        // If so, the two samples are mixed and cover the bone fully. If just the next state names
        // it, at blend 0.25 it covers a quarter and the layers below keep three quarters.
        if (layerStamp_[i] == stamp) {
          layerRotation_[i] = Quaternion::slerp(layerRotation_[i], value, blend);
          layerCoverage_[i] = 1.0f;
        } else {
          layerRotation_[i] = value;
          layerCoverage_[i] = blend;
          layerStamp_[i] = stamp;
        }
      }
    for (std::size_t i = 0; i < bones_.size(); ++i)
      if (layerStamp_[i] == stamp)
        workRotation_[i] = Quaternion::slerp(workRotation_[i], layerRotation_[i], rt.weight * layerCoverage_[i]);

    const bool currentHips = !current.hipsPosition.empty();
    const bool nextHips = next && !next->hipsPosition.empty();
    if (currentHips || nextHips) {
      const Vector3 a = currentHips ? sampleOffset(current.hipsPosition, currentPhase, current.loop) : Vector3::zero();
      const Vector3 b = nextHips ? sampleOffset(next->hipsPosition, nextPhase, next->loop) : Vector3::zero();
      Vector3 value = currentHips && nextHips ? Vector3::lerp(a, b, blend) : (currentHips ? a : b);
      // The hips follow the same coverage rule as the bones. If just the next state moves them, by
      // 0.4 up, then at blend 0.25 and weight 1 over no other offset they rise by 0.1.
      const float coverage = currentHips && nextHips ? 1.0f : (currentHips ? 1.0f - blend : blend);
      hipsOffset = Vector3::lerp(hipsOffset, value, rt.weight * coverage);
    }
  }
  for (std::size_t i = 0; i < bones_.size(); ++i) {
    // Layer numbers repeat each frame, so a stamp left behind would pass for one written by the
    // same layer in the next frame.
    layerStamp_[i] = -1;
    if (Transform* t = bone(static_cast<int>(i))) t->setLocalRotation(workRotation_[i]);
  }
  // The offset is added to the rest position rather than to the present one, so it does not build
  // up, and a body position set by the last IK pass is undone.
  if (const int h = roleBone_[Hips]; h >= 0)
    if (Transform* t = bone(h)) t->setLocalPosition(bones_[static_cast<std::size_t>(h)].restPosition + hipsOffset);
}

// ---- IK ----

void Animator::setIKPosition(IkGoal goal, const Vector3& position) {
  GoalState& g = goals_[static_cast<std::size_t>(goal)];
  g.position = position;
  g.positionSet = true;
}
void Animator::setIKRotation(IkGoal goal, const Quaternion& rotation) {
  GoalState& g = goals_[static_cast<std::size_t>(goal)];
  g.rotation = rotation;
  g.rotationSet = true;
}
void Animator::setIKPositionWeight(IkGoal goal, float weight) {
  goals_[static_cast<std::size_t>(goal)].positionWeight = clamp01(weight);
}
void Animator::setIKRotationWeight(IkGoal goal, float weight) {
  goals_[static_cast<std::size_t>(goal)].rotationWeight = clamp01(weight);
}

Animator::Role Animator::goalEnd(IkGoal goal) {
  switch (goal) {
    case IkGoal::LeftFoot: return LFoot;
    case IkGoal::RightFoot: return RFoot;
    case IkGoal::LeftHand: return LHand;
    case IkGoal::RightHand: return RHand;
  }
  // The switch covers the four goals; this return is for a value outside them, since the function
  // must return something.
  return RHand;
}

// Until a goal is set, this gives where the pose has put the hand or foot, so a hook can read that
// and adjust it. Without bound bones it falls back to the body's own position.
Vector3 Animator::getIKPosition(IkGoal goal) const {
  const GoalState& g = goals_[static_cast<std::size_t>(goal)];
  if (g.positionSet) return g.position;
  if (!bonesBound_) return transform().position();
  const Transform* end = role(goalEnd(goal));
  return end ? end->position() : transform().position();
}

Quaternion Animator::getIKRotation(IkGoal goal) const {
  const GoalState& g = goals_[static_cast<std::size_t>(goal)];
  if (g.rotationSet) return g.rotation;
  if (!bonesBound_) return transform().rotation();
  const Transform* end = role(goalEnd(goal));
  return end ? end->rotation() : transform().rotation();
}

void Animator::setBodyPosition(const Vector3& position) {
  bodyPosition_ = position;
  bodySet_ = true;
}

// As with the goals, a hook that has set no position reads where the pose put the hips.
Vector3 Animator::getBodyPosition() const {
  if (bodySet_) return bodyPosition_;
  const Transform* hips = bonesBound_ ? role(Hips) : nullptr;
  return hips ? hips->position() : transform().position();
}

void Animator::setLookAtPosition(const Vector3& position) { lookAtPosition_ = position; }

// The order of the stored weights matters, because solveLookAt() reads them by index: 0 overall, 1
// body, 2 head, 4 clamp. The weights are cleared for each pass, while the look-at position stays.
void Animator::setLookAtWeight(float weight, float bodyWeight, float headWeight, float eyesWeight, float clampWeight) {
  lookAtWeights_ = {clamp01(weight), clamp01(bodyWeight), clamp01(headWeight), clamp01(eyesWeight),
                    clamp01(clampWeight)};
}

// Collects requests from the other behaviours on the same object, then solves once. Each layer
// with an IK pass calls the hooks again with its own number, so a later call can overwrite goals
// set by an earlier one.
void Animator::runIKPass() {
  if (!controller_ || !controller_->usesIK() || !bonesBound_) return;
  goals_ = {};
  bodySet_ = false;
  lookAtWeights_ = {};
  // Held as handles: a hook may add or destroy components.
  ikHooks_.clear();
  for (const auto& c : gameObject().components())
    if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b != this && !b->destroyPending()) ikHooks_.emplace_back(b);
  const auto& defs = controller_->layers();
  for (std::size_t l = 0; l < defs.size(); ++l) {
    if (!defs[l].ikPass) continue;
    // The state is checked again at each call, because an earlier hook may have disabled or
    // destroyed this one.
    for (const Ref<Behaviour>& r : ikHooks_)
      if (Behaviour* b = r.get(); b && b->started() && b->isActiveAndEnabled()) b->onIK(static_cast<int>(l));
  }
  solveIK();
}

// The order matters. Moving the hips carries the whole body, and the look-at can turn the spine
// and with it the arms, so both come before the limbs; a hand solved first would be pulled off its
// goal.
void Animator::solveIK() {
  if (bodySet_)
    if (Transform* hips = role(Hips)) hips->setPosition(bodyPosition_);
  if (lookAtWeights_[0] > 0) solveLookAt();
  solveLimb(LArm, LForeArm, LHand, IkGoal::LeftHand, false);
  solveLimb(RArm, RForeArm, RHand, IkGoal::RightHand, false);
  solveLimb(LUpLeg, LLeg, LFoot, IkGoal::LeftFoot, true);
  solveLimb(RUpLeg, RLeg, RFoot, IkGoal::RightFoot, true);
}

void Animator::solveLookAt() {
  Transform* head = role(Head);
  if (!head) return;
  const float weight = lookAtWeights_[0];
  const float bodyShare = weight * lookAtWeights_[1];
  const float headShare = weight * lookAtWeights_[2];
  // A higher clamp weight narrows the cone: 0 allows 180 degrees, 0.5 allows 135 and 1 allows 90.
  const float maxAngle = lerp(180.0f, 90.0f, lookAtWeights_[4]);
  const Vector3 bodyForward = transform().forward();
  const Vector3 headFacingLocal = bones_[static_cast<std::size_t>(roleBone_[Head])].facingLocal;

  // The direction from the head to the point, kept inside the cone around the
  // body's facing.
  auto lookDirection = [&]() {
    const Vector3 d = lookAtPosition_ - head->position();
    const float angle = Vector3::angle(bodyForward, d);
    if (angle <= maxAngle || angle <= 0) return d;
    const Quaternion full = Quaternion::fromToRotation(bodyForward, d);
    // Takes just the part of the turn that fits the cone. A point 120 degrees off with a limit of
    // 90 uses 0.75 of the turn, and the distance to the point is kept.
    return Quaternion::slerp(Quaternion::identity(), full, maxAngle / angle) * bodyForward * d.magnitude();
  };
  // A point at the head itself gives no direction to turn to.
  if ((lookAtPosition_ - head->position()).sqrMagnitude() < 1e-8f) return;

  // The spine goes first because it carries the neck and head. What it leaves of the turn is
  // measured afresh for them below.
  if (Transform* spine = role(Spine); spine && bodyShare > 0) {
    const Quaternion turn = Quaternion::fromToRotation(head->rotation() * headFacingLocal, lookDirection());
    spine->setRotation(Quaternion::slerp(Quaternion::identity(), turn, bodyShare) * spine->rotation());
  }
  if (headShare <= 0) return;
  // Neck and head share the head's turn; the head's part is measured again
  // after the neck moved it.
  const Quaternion headRotation = head->rotation();
  // Facing is fixed before the neck turns, while lookDirection() reads the head's position anew on
  // each call.
  const Vector3 facing = headRotation * headFacingLocal;
  auto headTurn = [&]() {
    return Quaternion::slerp(Quaternion::identity(), Quaternion::fromToRotation(facing, lookDirection()), headShare);
  };
  if (Transform* neck = role(Neck))
    neck->setRotation(Quaternion::slerp(Quaternion::identity(), headTurn(), 0.5f) * neck->rotation());
  // Applied to the rotation from before the neck moved, so the neck's share is not added twice.
  // With a point 60 degrees off and a head share of 0.5, the neck turns about 15 degrees and the
  // head ends about 30 from where it was.
  head->setRotation(headTurn() * headRotation);
}

// Solves a limb of two bones in three turns: bend the upper bone, aim the lower one so that the
// distance to the end is right, then swing the whole limb onto the target. The bend stays in the
// plane the pose gave it.
void Animator::solveLimb(Role upper, Role lower, Role end, IkGoal goal, bool knee) {
  const GoalState& g = goals_[static_cast<std::size_t>(goal)];
  const float positionWeight = g.positionSet ? g.positionWeight : 0.0f;
  const float rotationWeight = g.rotationSet ? g.rotationWeight : 0.0f;
  if (positionWeight <= 0 && rotationWeight <= 0) return;
  Transform* a = role(upper);
  Transform* b = role(lower);
  Transform* c = role(end);
  if (!a || !b || !c) return;
  // The solution relies on the upper bone carrying the lower one and that carrying the end.
  // Separate bones would not follow the turns.
  if (!b->isChildOf(*a) || !c->isChildOf(*b)) {
    controller_->warnOnce("chain:" + a->gameObject().name(),
                          "animator: IK limb \"" + a->gameObject().name() + "\" -> \"" + b->gameObject().name() +
                              "\" -> \"" + c->gameObject().name() + "\" is not one chain; not solved");
    return;
  }

  if (positionWeight > 0) {
    // A partial weight moves the target, not the result: at 0.5 the limb reaches for the point
    // halfway between the posed end and the goal.
    const Vector3 target = Vector3::lerp(c->position(), g.position, positionWeight);
    const Vector3 pa = a->position();
    const Vector3 pb = b->position();
    const Vector3 pc = c->position();
    const float upperLength = Vector3::distance(pa, pb);
    const float lowerLength = Vector3::distance(pb, pc);
    const float distance = Vector3::distance(pa, target);
    if (upperLength > 1e-5f && lowerLength > 1e-5f && distance > 1e-5f) {
      // Keeps the distance within what the two bones can form, just short of fully straight or
      // fully folded. With lengths 3 and 4, a target 10 away gives 6.9999, so the limb points at
      // it almost straight.
      const float reach = clamp(distance, std::fabs(upperLength - lowerLength) + 1e-4f, upperLength + lowerLength - 1e-4f);
      Vector3 along = (pc - pa).normalized();
      if (along.sqrMagnitude() == 0) along = (target - pa).normalized();
      // The joint bends away from the upper-to-end line the way the pose bends
      // it; a straight limb bends the natural way.
      Vector3 bend = Vector3::projectOnPlane(pb - pa, along);
      // A knee bends towards the body's front and an elbow towards its back. If that direction
      // runs along the limb itself, the next line uses the body's up instead.
      if (bend.sqrMagnitude() < 1e-8f) bend = Vector3::projectOnPlane(transform().forward() * (knee ? 1.0f : -1.0f), along);
      if (bend.sqrMagnitude() < 1e-8f) bend = Vector3::projectOnPlane(transform().up(), along);
      bend = bend.normalized();
      // The law of cosines gives the angle at the upper joint. For lengths 3 and 4 with a reach of
      // 5 it is (9 + 25 - 16) / 30 = 0.6, so the sine is 0.8 and the middle joint lies 1.8 along
      // the line and 2.4 out to the side.
      const float cosUpper = clamp((upperLength * upperLength + reach * reach - lowerLength * lowerLength) /
                                       (2.0f * upperLength * reach),
                                   -1.0f, 1.0f);
      const float sinUpper = std::sqrt(std::max(0.0f, 1.0f - cosUpper * cosUpper));
      const Vector3 upperDirection = along * cosUpper + bend * sinUpper;
      a->setRotation(Quaternion::fromToRotation(pb - pa, upperDirection) * a->rotation());
      const Vector3 endWanted = pa + along * reach;
      // Turning the upper bone has moved the joint and the end, so their positions are read again
      // here instead of using pb and pc.
      const Vector3 jointNow = b->position();
      b->setRotation(Quaternion::fromToRotation(c->position() - jointNow, endWanted - jointNow) * b->rotation());
      a->setRotation(Quaternion::fromToRotation(c->position() - pa, target - pa) * a->rotation());
    }
  }
  // Comes last because the turns above also rotate the end bone. It runs for a rotation goal alone
  // as well.
  if (rotationWeight > 0) c->setRotation(Quaternion::slerp(c->rotation(), g.rotation, rotationWeight));
}

// Puts this animator in the scene's list that AnimationSystem::animate() walks each frame.
// listSlot_ is what onDetach() uses to take it out again.
void Animator::onAttach() { gameObject().scene().componentList<Animator>().add(this, listSlot_); }
void Animator::onDetach() { gameObject().scene().componentList<Animator>().remove(listSlot_); }

}  // namespace eng
