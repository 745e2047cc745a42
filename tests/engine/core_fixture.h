#pragma once
// Shared pieces of the engine core tests: a behaviour that writes what
// happens to it into one journal, so tests can assert on the order.
#include <string>
#include <vector>

#include "engine/app/engine.h"
#include "engine/data/fields.h"
#include "engine/scene/registry.h"

namespace coretest {

inline std::vector<std::string>& journal() {
  static std::vector<std::string> j;
  return j;
}

class Recorder : public eng::Behaviour {
 public:
  Recorder() = default;
  explicit Recorder(std::string l) : label(std::move(l)) {}
  std::string label = "?";
  eng::ObjectRef target;
  std::vector<eng::ObjectRef> targets;
  int number = 0;

  void fields(eng::FieldVisitor& v) override {
    v("label", label);
    v("target", target);
    v("targets", targets);
    v("number", number);
  }
  void note(const std::string& what) { journal().push_back(label + ":" + what); }
  void onCreate() override { note("create"); }
  void onEnable() override { note("enable"); }
  void onStart() override { note("start"); }
  void onFrame() override { note("frame"); }
  void onLateFrame() override { note("late"); }
  void onPhysicsStep() override { note("physics"); }
  void onDisable() override { note("disable"); }
  void onDestroy() override { note("destroy"); }
  void ping() { note("ping"); }
  void greet(const std::string& who) { note("greet " + who); }
};

inline void registerCoreTestTypes() {
  eng::ComponentRegistry::instance()
      .add<Recorder>("Recorder")
      .method("ping", &Recorder::ping)
      .message("greet", &Recorder::greet);
}

// Journal entries with a given prefix removed of others (e.g. only "a:").
inline std::vector<std::string> entriesOf(const std::string& label) {
  std::vector<std::string> out;
  for (const auto& e : journal())
    if (e.rfind(label + ":", 0) == 0) out.push_back(e.substr(label.size() + 1));
  return out;
}

}  // namespace coretest
