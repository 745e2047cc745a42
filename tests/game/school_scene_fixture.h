#pragma once
// Loading the school scene headless, and reading the data of its components
// whether their type is built yet (a real component) or still pending (kept
// as its data until the behaviour exists).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/app/engine.h"
#include "engine/app/engine_setup.h"
#include "engine/data/json_record.h"
#include "engine/nav/nav_mesh.h"
#include "engine/scene/object.h"
#include "engine/scene/registry.h"
#include "engine/scene/scene.h"
#include "game/component_lookup.h"
#include "game/manager/game_setup.h"

namespace school_test {

using component_lookup::componentOf;
using component_lookup::componentsOf;
using component_lookup::typeName;

inline void registerEverything(eng::Engine& engine) {
  eng::registerEngineComponents();
  game::setupGame(engine);
}

// One named field of a component, as references, texts or numbers, taken
// from a real component's fields or from a pending component's data (where
// references are still their path texts).
class FieldProbe : public eng::FieldVisitor {
 public:
  explicit FieldProbe(std::string name) : wanted_(std::move(name)) {}

  bool found = false;
  std::vector<eng::SceneObject*> refs;
  std::vector<std::string> texts;
  std::vector<int> ints;
  std::vector<float> floats;
  std::vector<eng::Vector3> vectors;

  bool loading() const override { return false; }
  void field(std::string_view n, bool& v) override { if (take(n)) ints.push_back(v ? 1 : 0); }
  void field(std::string_view n, int& v) override { if (take(n)) ints.push_back(v); }
  void field(std::string_view n, std::int64_t& v) override { if (take(n)) ints.push_back(static_cast<int>(v)); }
  void field(std::string_view n, float& v) override { if (take(n)) floats.push_back(v); }
  void field(std::string_view n, double& v) override { if (take(n)) floats.push_back(static_cast<float>(v)); }
  void field(std::string_view n, std::string& v) override { if (take(n)) texts.push_back(v); }
  void field(std::string_view n, eng::Vector2&) override { take(n); }
  void field(std::string_view n, eng::Vector3& v) override { if (take(n)) vectors.push_back(v); }
  void field(std::string_view n, eng::Quaternion&) override { take(n); }
  void field(std::string_view n, eng::Color&) override { take(n); }
  void field(std::string_view n, eng::ObjectRef& v) override { if (take(n)) refs.push_back(v.get()); }
  bool beginArray(std::string_view n, std::size_t&) override {
    if (depth_ == 0 && n == wanted_) {
      found = true;
      inWanted_ = true;
    }
    ++depth_;
    return true;
  }
  void endArray() override {
    if (--depth_ == 0) inWanted_ = false;
  }
  bool beginRecord(std::string_view) override {
    ++depth_;
    return true;
  }
  void endRecord() override { --depth_; }

 private:
  // Array elements come with an empty name, a plain field with its own.
  bool take(std::string_view n) {
    if (inWanted_ && depth_ == 1 && n.empty()) return true;
    if (depth_ == 0 && n == wanted_) {
      found = true;
      return true;
    }
    return false;
  }

  std::string wanted_;
  int depth_ = 0;
  bool inWanted_ = false;
};

struct FieldValues {
  bool found = false;
  std::size_t size = 0;
  std::vector<eng::SceneObject*> objects;  // references, resolved (null when not)
  std::vector<std::string> texts;          // texts (for pending data: also the reference paths)
  std::vector<int> ints;
};

// Reads field `name` of `c`; references are resolved in `scene`.
inline FieldValues readField(eng::Scene& scene, eng::Component& c, const std::string& name) {
  FieldValues out;
  if (auto* pending = dynamic_cast<eng::PendingComponent*>(&c)) {
    // In pending data a reference is its path text; try texts, then numbers.
    // A number read as a text (or a text as a number) is left unchanged, so
    // the reading that gives values tells the kind of the field.
    std::vector<std::string> asTexts;
    std::string asText;
    std::vector<int> asInts;
    eng::readFieldsJson(pending->pendingData, [&](eng::FieldVisitor& v) { v(name, asTexts); });
    eng::readFieldsJson(pending->pendingData, [&](eng::FieldVisitor& v) { v(name, asText); });
    eng::readFieldsJson(pending->pendingData, [&](eng::FieldVisitor& v) { v(name, asInts); });
    const bool texts = std::any_of(asTexts.begin(), asTexts.end(), [](const std::string& t) { return !t.empty(); });
    if (!asText.empty()) asTexts = {asText};
    else if (!texts) asTexts.clear();
    if (!asTexts.empty()) asInts.clear();
    out.found = !asTexts.empty() || !asInts.empty();
    out.texts = asTexts;
    out.ints = asInts;
    out.size = asTexts.empty() ? asInts.size() : asTexts.size();
    for (const std::string& t : asTexts) out.objects.push_back(t.empty() ? nullptr : scene.findAnyPath(t));
    return out;
  }
  FieldProbe probe(name);
  c.fields(probe);
  out.found = probe.found;
  out.objects = probe.refs;
  out.texts = probe.texts;
  out.ints = probe.ints;
  out.size = std::max({probe.refs.size(), probe.texts.size(), probe.ints.size()});
  return out;
}

// Every object of the scene, depth first in scene order, inactive ones included.
inline void forEachObject(eng::Scene& scene, const std::function<void(eng::SceneObject&)>& visit) {
  std::function<void(eng::Transform&)> walk = [&](eng::Transform& t) {
    visit(t.gameObject());
    for (eng::Transform* c : t.children()) walk(*c);
  };
  for (eng::Transform* root : scene.roots()) walk(*root);
}

inline std::string pathOf(const eng::SceneObject& o) {
  std::string path = "/" + o.name();
  for (const eng::Transform* t = o.transform().parent(); t; t = t->parent()) path = "/" + t->gameObject().name() + path;
  return path;
}

// A collider's trigger flag from its data (real or pending).
inline bool isTriggerCollider(eng::Component& c) {
  const std::string type = typeName(c);
  if (type != "BoxCollider" && type != "SphereCollider" && type != "CapsuleCollider" && type != "MeshCollider")
    return false;
  std::string text;
  if (auto* pending = dynamic_cast<eng::PendingComponent*>(&c))
    text = pending->pendingData;
  else
    text = eng::writeFieldsJson([&](eng::FieldVisitor& v) { c.fields(v); });
  bool trigger = false;
  eng::readFieldsJson(text, [&](eng::FieldVisitor& v) { v("isTrigger", trigger); });
  return trigger;
}

// Expands "{a..b}" (numbers a to b) and "{~a..b}" (copy numbering: nothing
// for 0, " (k)" for k) in a contract pattern.
inline std::vector<std::string> expandPattern(const std::string& pattern) {
  const auto open = pattern.find('{');
  if (open == std::string::npos) return {pattern};
  const auto close = pattern.find('}', open);
  const std::string body = pattern.substr(open + 1, close - open - 1);
  const bool copies = !body.empty() && body[0] == '~';
  const std::string range = copies ? body.substr(1) : body;
  const auto dots = range.find("..");
  const int from = std::stoi(range.substr(0, dots)), to = std::stoi(range.substr(dots + 2));
  std::vector<std::string> out;
  for (int k = from; k <= to; ++k) {
    const std::string piece = copies ? (k == 0 ? std::string() : " (" + std::to_string(k) + ")") : std::to_string(k);
    for (const std::string& rest : expandPattern(pattern.substr(close + 1)))
      out.push_back(pattern.substr(0, open) + piece + rest);
  }
  return out;
}

}  // namespace school_test
