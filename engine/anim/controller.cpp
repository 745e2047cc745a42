/*
 * Turns the JSON text of an animation controller into an AnimatorController that animators then
 * read but do not change. Loading by name goes through a process-wide cache, then reads the text,
 * parses the JSON and hands the result to a parser class that fills the private tables. Names of
 * parameters, states and bones become indices on the way, so parameters must be read before
 * layers, and the states of a layer before its transitions. Bad pieces are logged and dropped one
 * at a time; a load fails only when nothing usable is left. After loading, only the set of
 * reported warnings and the store of cross-fade names still change, and both are mutable.
 */
#include "engine/anim/controller.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/data/json_parse.h"

namespace eng {

using Json = nlohmann::json;

// Serials start at 1, so the 0 that a fresh AnimParameterKey holds matches no controller and its
// first use has to look the name up.
AnimatorController::AnimatorController() {
  static std::uint64_t made = 0;
  serial_ = ++made;
}

// A linear search that returns the first match. The parser uses it to refuse duplicate state
// names, so in a loaded layer a name has one index.
int AnimLayer::findState(std::string_view stateName) const {
  for (std::size_t i = 0; i < states.size(); ++i)
    if (states[i].name == stateName) return static_cast<int>(i);
  return -1;
}

// The map's hash and comparison both accept a string_view, so the search builds no temporary
// string.
int AnimatorController::findParameter(std::string_view parameterName) const {
  const auto it = parameterIndex_.find(parameterName);
  return it == parameterIndex_.end() ? -1 : it->second;
}

// The three indices must be valid and not negative: they index the tables unchecked, and a
// negative one would spill over the other bit fields of the key. Layer 1, from 2, to 3 gives (1 <<
// 42) + (2 << 21) + 3 = 4398050705411.
std::string_view AnimatorController::crossFadeName(int layer, int from, int to) const {
  // States are counted per layer in the thousands at most: 21 bits each.
  const std::uint64_t key = (static_cast<std::uint64_t>(layer) << 42) | (static_cast<std::uint64_t>(from) << 21) |
                            static_cast<std::uint64_t>(to);
  // An unordered_map never moves its elements when it grows, so views handed out earlier stay
  // valid as long as no entry is erased.
  const auto [it, added] = crossFadeNames_.try_emplace(key);
  if (added) {
    const std::vector<AnimState>& states = layers_[static_cast<std::size_t>(layer)].states;
    it->second = states[static_cast<std::size_t>(from)].name + " -> " + states[static_cast<std::size_t>(to)].name;
  }
  return it->second;
}

// The key alone decides whether a message is new: a second text under the same key is dropped, so
// different problems need different keys.
void AnimatorController::warnOnce(const std::string& key, std::string_view text) const {
  if (warned_.insert(key).second) logWarning(text);
}

// Fills one controller in a single pass, as its friend. parse() returns false only for a fatal
// problem; the other methods log through problem() and leave out the piece at hand.
class AnimatorControllerParser {
 public:
  AnimatorControllerParser(AnimatorController& c, std::string_view source) : c_(c), source_(source) {}

  bool parse(const Json& root) {
    if (!root.is_object()) return fail("the file is not a JSON object");
    // Parameters are optional, but they come first because condition() resolves their names to
    // indices while the layers are read.
    if (const Json* params = member(root, "parameters"); params && params->is_array())
      for (const Json& p : *params) parameter(p);
    const Json* layers = member(root, "layers");
    if (!layers || !layers->is_array() || layers->empty()) return fail("no \"layers\"");
    for (const Json& l : *layers) layer(l);
    if (c_.layers_.empty()) return fail("no usable layer");
    // Counts only the layers that were kept; an ikPass flag on a dropped layer has no effect.
    for (const AnimLayer& l : c_.layers_) c_.usesIK_ = c_.usesIK_ || l.ikPass;
    return true;
  }

 private:
  bool fail(std::string_view why) {
    problem(why);
    return false;
  }
  void problem(std::string_view why) { logWarning("animation controller " + source_ + ": " + std::string(why)); }

  static const Json* member(const Json& o, const char* key) {
    if (!o.is_object()) return nullptr;
    const auto it = o.find(key);
    return it == o.end() ? nullptr : &*it;
  }
  // In this and the next two readers a value of the wrong type counts as missing, without a log
  // line: "weight": "1" gives the fallback.
  static std::string text(const Json& o, const char* key) {
    const Json* m = member(o, key);
    return m && m->is_string() ? m->get<std::string>() : std::string();
  }
  static float number(const Json& o, const char* key, float fallback) {
    const Json* m = member(o, key);
    return m && m->is_number() ? m->get<float>() : fallback;
  }
  static bool flag(const Json& o, const char* key, bool fallback) {
    const Json* m = member(o, key);
    return m && m->is_boolean() ? m->get<bool>() : fallback;
  }

  void parameter(const Json& p) {
    const std::string name = text(p, "name");
    const std::string type = text(p, "type");
    if (name.empty()) return problem("a parameter without a name");
    // The first declaration wins, which keeps indices already given out correct.
    if (c_.parameterIndex_.count(name)) return problem("parameter \"" + name + "\" declared twice");
    AnimParameter out;
    out.name = name;
    if (type == "bool" || type == "trigger") {
      out.type = type == "bool" ? AnimParameterType::Bool : AnimParameterType::Trigger;
      out.defaultValue = flag(p, "default", false) ? 1.0f : 0.0f;
    } else if (type == "int" || type == "float") {
      out.type = type == "int" ? AnimParameterType::Int : AnimParameterType::Float;
      out.defaultValue = number(p, "default", 0);
      // Values of each type are stored as float; an int default is rounded half away from zero, so
      // 2.5 becomes 3 and -2.5 becomes -3.
      if (out.type == AnimParameterType::Int) out.defaultValue = std::round(out.defaultValue);
    } else {
      return problem("parameter \"" + name + "\" has unknown type \"" + type + "\"");
    }
    // The index is the size before the push, so it is the position the parameter is about to take.
    c_.parameterIndex_[name] = static_cast<int>(c_.parameters_.size());
    c_.parameters_.push_back(std::move(out));
  }

  void layer(const Json& l) {
    AnimLayer out;
    out.name = text(l, "name");
    out.weight = std::clamp(number(l, "weight", 1), 0.0f, 1.0f);
    out.ikPass = flag(l, "ikPass", false);
    const std::string where = "layer \"" + out.name + "\"";
    if (const Json* states = member(l, "states"); states && states->is_array())
      for (const Json& s : *states) state(s, out, where);
    // Dropping a layer moves the later ones down: if the second of three has no states, the third
    // gets index 1.
    if (out.states.empty()) return problem(where + " has no states and is left out");
    const std::string defaultName = text(l, "defaultState");
    out.defaultState = defaultName.empty() ? 0 : out.findState(defaultName);
    if (out.defaultState < 0) {
      problem(where + ": default state \"" + defaultName + "\" not found, using \"" + out.states[0].name + "\"");
      out.defaultState = 0;
    }
    // One list per state must exist before transition() runs, since it indexes by source state.
    // All states are known by now, so a transition may name one declared further down.
    out.stateTransitions.resize(out.states.size());
    if (const Json* ts = member(l, "transitions"); ts && ts->is_array())
      for (const Json& t : *ts) transition(t, out, where);
    c_.layers_.push_back(std::move(out));
  }

  void state(const Json& s, AnimLayer& layer, const std::string& where) {
    AnimState out;
    out.name = text(s, "name");
    if (out.name.empty()) return problem(where + ": a state without a name");
    if (layer.findState(out.name) >= 0) return problem(where + ": state \"" + out.name + "\" declared twice");
    out.length = number(s, "length", 0);
    // Also catches a missing length, which reads as 0. The result is above zero for each state
    // that is kept.
    if (!(out.length > 0)) {
      problem(where + ": state \"" + out.name + "\" needs a positive length; using 1 s");
      out.length = 1;
    }
    out.loop = flag(s, "loop", false);
    out.speed = number(s, "speed", 1);
    if (const Json* pose = member(s, "pose")) posed(*pose, out, where + " state \"" + out.name + "\"");
    layer.states.push_back(std::move(out));
  }

  // [t, x, y, z] -> false when malformed.
  static bool key(const Json& k, float& t, Vector3& v) {
    if (!k.is_array() || k.size() != 4) return false;
    for (const Json& n : k)
      if (!n.is_number()) return false;
    // Times outside 0..1 are pulled to the nearer end and the key is kept: 1.2 becomes 1.
    t = std::clamp(k[0].get<float>(), 0.0f, 1.0f);
    v = {k[1].get<float>(), k[2].get<float>(), k[3].get<float>()};
    return true;
  }

  void posed(const Json& pose, AnimState& state, const std::string& where) {
    if (const Json* rotations = member(pose, "rotations"); rotations && rotations->is_object()) {
      for (const auto& [boneName, keys] : rotations->items()) {
        AnimBoneTrack track;
        // The bone is registered before its keys are checked, so it stays in poseBones() even when
        // no key is usable and the track is dropped.
        track.bone = poseBone(boneName);
        if (keys.is_array())
          for (const Json& k : keys) {
            float t;
            Vector3 e;
            if (key(k, t, e))
              track.keys.push_back({t, Quaternion::euler(e)});
            else
              problem(where + ": bad key for \"" + boneName + "\" (want [t, x, y, z])");
          }
        // A stored track therefore has at least one key.
        if (track.keys.empty()) continue;
        // The sort is stable, so keys with equal times, including those clamped to the same end,
        // stay in file order.
        std::stable_sort(track.keys.begin(), track.keys.end(),
                         [](const AnimRotationKey& a, const AnimRotationKey& b) { return a.time < b.time; });
        state.rotations.push_back(std::move(track));
      }
    }
    if (const Json* hips = member(pose, "hipsPosition"); hips && hips->is_array()) {
      for (const Json& k : *hips) {
        float t;
        Vector3 offset;
        if (key(k, t, offset))
          state.hipsPosition.push_back({t, offset});
        else
          problem(where + ": bad hips key (want [t, x, y, z])");
      }
      std::stable_sort(state.hipsPosition.begin(), state.hipsPosition.end(),
                       [](const AnimPositionKey& a, const AnimPositionKey& b) { return a.time < b.time; });
    }
  }

  // Bone indices are shared by all layers and states. Names are only appended, so an index already
  // stored in a track stays right.
  int poseBone(const std::string& boneName) {
    auto& bones = c_.poseBones_;
    const auto it = std::find(bones.begin(), bones.end(), boneName);
    if (it != bones.end()) return static_cast<int>(it - bones.begin());
    bones.push_back(boneName);
    return static_cast<int>(bones.size()) - 1;
  }

  void transition(const Json& t, AnimLayer& layer, const std::string& where) {
    const std::string fromName = text(t, "from");
    const std::string toName = text(t, "to");
    const std::string label = where + ": transition \"" + fromName + " -> " + toName + "\"";
    AnimTransition out;
    out.name = fromName + " -> " + toName;
    out.from = fromName == "Any State" ? AnimatorController::kAnyState : layer.findState(fromName);
    out.to = layer.findState(toName);
    // The source is compared with -1 exactly because kAnyState is -2; testing for below zero would
    // drop each "Any State" transition.
    if (out.from == -1 || out.to < 0) return problem(label + " names a state the layer lacks; dropped");
    out.hasExitTime = flag(t, "hasExitTime", false);
    // There is no upper limit: an exit time of 2.5 is kept, while a negative one becomes 0.
    out.exitTime = std::max(0.0f, number(t, "exitTime", 1));
    out.duration = std::max(0.0f, number(t, "duration", 0));
    // One bad condition drops the whole transition, since without it the rest would hold more
    // often than the file asks.
    if (const Json* conditions = member(t, "conditions"); conditions && conditions->is_array())
      for (const Json& c : *conditions)
        if (!condition(c, out, label)) return;
    if (out.conditions.empty() && !out.hasExitTime)
      return problem(label + " has neither conditions nor an exit time; dropped");
    if (out.from == AnimatorController::kAnyState)
      layer.anyStateTransitions.push_back(std::move(out));
    else
      layer.stateTransitions[static_cast<std::size_t>(out.from)].push_back(std::move(out));
  }

  bool condition(const Json& c, AnimTransition& t, const std::string& label) {
    static const std::map<std::string, AnimConditionMode> modes = {
        {"If", AnimConditionMode::If},         {"IfNot", AnimConditionMode::IfNot},
        {"Greater", AnimConditionMode::Greater}, {"Less", AnimConditionMode::Less},
        {"Equals", AnimConditionMode::Equals}, {"NotEqual", AnimConditionMode::NotEqual}};
    const std::string paramName = text(c, "parameter");
    const std::string modeName = text(c, "mode");
    AnimCondition out;
    out.parameter = c_.findParameter(paramName);
    const auto mode = modes.find(modeName);
    if (out.parameter < 0 || mode == modes.end()) {
      problem(label + ": condition on \"" + paramName + "\" with mode \"" + modeName +
              "\" names an unknown parameter or mode; transition dropped");
      return false;
    }
    out.mode = mode->second;
    const AnimParameterType type = c_.parameters_[static_cast<std::size_t>(out.parameter)].type;
    const bool boolean = type == AnimParameterType::Bool || type == AnimParameterType::Trigger;
    const bool boolMode = out.mode == AnimConditionMode::If || out.mode == AnimConditionMode::IfNot;
    // Bool and trigger parameters take only If and IfNot, numeric ones only the comparisons:
    // "Greater" on a bool is refused here, so a stored condition has a mode that fits its
    // parameter.
    if (boolean != boolMode) {
      problem(label + ": mode \"" + modeName + "\" does not fit parameter \"" + paramName + "\"; transition dropped");
      return false;
    }
    out.threshold = number(c, "threshold", 0);
    t.conditions.push_back(out);
    return true;
  }

  AnimatorController& c_;
  std::string source_;
};

std::shared_ptr<const AnimatorController> AnimatorController::fromJsonText(std::string_view text,
                                                                           std::string_view name) {
  std::string error;
  Json root = parseJsonText<Json>(text, &error);
  if (root.is_discarded()) {
    logWarning("animation controller " + std::string(name) + ": " + error);
    return nullptr;
  }
  // The constructor is private, so make_shared cannot reach it. If parsing fails, the partly
  // filled controller is freed on return.
  std::shared_ptr<AnimatorController> c(new AnimatorController());
  c->name_ = std::string(name);
  AnimatorControllerParser parser(*c, name);
  if (!parser.parse(root)) return nullptr;
  return c;
}

std::shared_ptr<const AnimatorController> AnimatorController::load(std::string_view name) {
  // Keyed by the file path, so that tests pointing the assets folder elsewhere
  // get that folder's file; failures are cached too, so they log once.
  static std::unordered_map<std::string, std::shared_ptr<const AnimatorController>> cache;
  const std::string resource = "anim/" + std::string(name) + ".json";
  const auto path = resourcePath(resource);
  // Without a resolved path the resource name serves as the key, so a missing file has a cache
  // entry too.
  const std::string key = path ? path->string() : resource;
  if (const auto it = cache.find(key); it != cache.end()) return it->second;
  std::shared_ptr<const AnimatorController> controller;
  if (const auto text = readResourceText(resource))
    controller = fromJsonText(*text, name);
  // Unreadable content has already logged its own reason in fromJsonText; this line adds the name,
  // and it is the only one when no text could be read.
  if (!controller) logWarning("animation controller not available: \"" + std::string(name) + "\"");
  // The cache holds a reference and drops none, which keeps a loaded controller and the views into
  // it alive. A later edit of the file is not picked up under the same key.
  cache[key] = controller;
  return controller;
}

}  // namespace eng
