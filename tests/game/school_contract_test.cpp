// The school scene holds every object the game looks up by path, name, tag
// and count (the table tests/game/school_contract.json), with the data its
// behaviours are given in the scene. Each test lists every missing entry.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <filesystem>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/files.h"
#include "engine/scene/layers.h"
#include "game/manager/main.h"
#include "game/player/shop_goods.h"
#include "game/school_scene_fixture.h"
#include "game/world/buy.h"

namespace {

using eng::SceneObject;
using eng::Vector3;
using namespace school_test;

// --- The contract table ---------------------------------------------------

struct PathType {
  std::string path, type;
  // The quoted word is the key in the JSON table and the second argument the member it fills, here
  // and in the structs below. Renaming a key means changing the table as well.
  void fields(eng::FieldVisitor& v) { v("path", path); v("type", type); }
};
// The names are wanted at any depth below the path, not just among its direct children.
struct Descendants {
  std::string path;
  std::vector<std::string> names;
  void fields(eng::FieldVisitor& v) { v("path", path); v("names", names); }
};
// The count is exact and covers direct children. An empty name counts them whatever they are
// called.
struct ChildCount {
  std::string path, name;
  int count = 0;
  void fields(eng::FieldVisitor& v) { v("path", path); v("name", name); v("count", count); }
};
// The chain holds one name per level below the path, and count is the exact number of objects
// reached at its end. If the path holds two "A" and each of them three "B", the chain A, B has to
// be listed with 6.
struct DescendantCount {
  std::string path;
  std::vector<std::string> chain;
  int count = 0;
  void fields(eng::FieldVisitor& v) { v("path", path); v("chain", chain); v("count", count); }
};
// min is a lower bound on the tagged objects that carry the component; an empty component accepts
// whatever has the tag.
struct TagRule {
  std::string tag, component;
  int min = 1;
  void fields(eng::FieldVisitor& v) { v("tag", tag); v("min", min); v("component", component); }
};
// The number of audio sources is exact. The child is looked up from the camera, must carry a
// camera of its own and must start switched off.
struct MainCameraRule {
  int audioSources = 0;
  std::string child;
  void fields(eng::FieldVisitor& v) { v("audioSources", audioSources); v("child", child); }
};
// min is compared with the number of objects of that name, plain groups included, while the
// component is asked only of those that carry components.
struct NameRule {
  std::string name, component;
  int min = 1;
  void fields(eng::FieldVisitor& v) { v("name", name); v("min", min); v("component", component); }
};
struct TriggerRule {
  std::string name, layer;
  void fields(eng::FieldVisitor& v) { v("name", name); v("layer", layer); }
};
// A negative max means no upper limit. resolved lists the indices that must lead to an object, and
// resolvedAll adds the whole index range. owners names a second field of the same component that
// runs parallel to this one: one integer per place, -1 while nobody has taken it.
struct RefArray {
  std::string path, type, field, owners;
  int min = 0, max = -1;
  std::vector<int> resolved;
  bool resolvedAll = false;
  void fields(eng::FieldVisitor& v) {
    v("path", path); v("type", type); v("field", field); v("min", min); v("max", max);
    v("resolved", resolved); v("resolvedAll", resolvedAll); v("owners", owners);
  }
};
// Both ends of the range from .. to are included, and a negative to stands for the last entry.
// Each entry in the range may have any one of the listed names.
struct RefNames {
  std::string path, type, field;
  int from = 0, to = -1;
  std::vector<std::string> names;
  void fields(eng::FieldVisitor& v) {
    v("path", path); v("type", type); v("field", field); v("from", from); v("to", to); v("names", names);
  }
};
struct RefNameContains {
  std::string path, type, field, text;
  int index = 0;
  void fields(eng::FieldVisitor& v) { v("path", path); v("type", type); v("field", field); v("index", index); v("text", text); }
};
// The key in the table is "fields", but the member is called names because the visitor method
// already uses that identifier in this struct.
struct FieldList {
  std::string path, type;
  std::vector<std::string> names;
  void fields(eng::FieldVisitor& v) { v("path", path); v("type", type); v("fields", names); }
};
struct NamedEntry {
  int index = 0;
  std::string name;
  void fields(eng::FieldVisitor& v) { v("index", index); v("name", name); }
};
// min bounds the length of the array, and entries pins the text at chosen indices; the other
// indices are free to hold anything.
struct StringArray {
  std::string path, type, field;
  int min = 0;
  std::vector<NamedEntry> entries;
  void fields(eng::FieldVisitor& v) { v("path", path); v("type", type); v("field", field); v("min", min); v("entries", entries); }
};
struct Distance {
  std::string from, to;
  float max = 0;
  void fields(eng::FieldVisitor& v) { v("from", from); v("to", to); v("max", max); }
};
// euler is compared only when it has three numbers. One tolerance serves two measures: metres for
// the place, and the length of the difference between two unit vectors for the facing. A turn
// about the forward axis itself does not change that vector and so goes unnoticed.
struct Position {
  std::string path;
  std::vector<float> at, euler;
  float tolerance = 0.01f;
  void fields(eng::FieldVisitor& v) { v("path", path); v("at", at); v("euler", euler); v("tolerance", tolerance); }
};
// The key "template" is a C++ keyword, so the member needs another name.
struct CanvasRules {
  std::string templatePath;
  std::vector<std::string> objects;
  int lockItems = 0;
  void fields(eng::FieldVisitor& v) { v("template", templatePath); v("objects", objects); v("lockItems", lockItems); }
};
// The root of the table: each member is one section, and the tests below each walk through a few
// of them. A new kind of rule needs its struct, a member here, its key in fields and a loop in a
// test.
struct Contract {
  std::string scene, anyOfComponent;
  std::vector<std::string> objects, inactive;
  std::vector<std::vector<std::string>> anyOf;
  std::vector<PathType> components;
  std::vector<Descendants> descendants;
  std::vector<ChildCount> childCounts;
  std::vector<DescendantCount> descendantCounts;
  std::vector<TagRule> tags;
  MainCameraRule mainCamera;
  std::vector<NameRule> names;
  std::vector<TriggerRule> triggers;
  std::vector<RefArray> refArrays;
  std::vector<RefNames> refNames;
  std::vector<RefNameContains> refNameContains;
  std::vector<FieldList> refFields, stringFields;
  std::vector<StringArray> stringArrays;
  std::vector<Distance> distances;
  std::vector<Position> positions;
  CanvasRules canvas;
  void fields(eng::FieldVisitor& v) {
    v("scene", scene); v("objects", objects); v("anyOf", anyOf); v("anyOfComponent", anyOfComponent);
    v("components", components); v("inactive", inactive); v("descendants", descendants);
    v("childCounts", childCounts); v("descendantCounts", descendantCounts); v("tags", tags);
    v("mainCamera", mainCamera); v("names", names); v("triggers", triggers); v("refArrays", refArrays);
    v("refNames", refNames); v("refNameContains", refNameContains); v("refFields", refFields);
    v("stringFields", stringFields); v("stringArrays", stringArrays); v("distances", distances);
    v("positions", positions); v("canvas", canvas);
  }
};

// A list of problems, printed one per line.
class Report {
 public:
  void add(const std::string& line) { lines_.push_back(line); }
  bool empty() const { return lines_.empty(); }
  // The first line gives the number of problems, so three collected lines are headed "3 missing or
  // wrong:".
  std::string text() const {
    std::ostringstream s;
    s << lines_.size() << " missing or wrong:\n";
    for (const std::string& l : lines_) s << "  " << l << "\n";
    return s.str();
  }

 private:
  std::vector<std::string> lines_;
};

std::string show(const Vector3& p) {
  std::ostringstream s;
  s << "(" << p.x << ", " << p.y << ", " << p.z << ")";
  return s.str();
}

class SchoolContractTest : public testing::Test {
 protected:
  // Runs once for the whole suite, so the tests share one loaded scene and must leave it unchanged
  // for each other. An ASSERT that fails here leaves this function early with loaded_ still false.
  static void SetUpTestSuite() {
    const auto text = eng::readFileText(std::filesystem::path(CAMPUS_ASSETS_DIR).parent_path() / "tests/game/school_contract.json");
    ASSERT_TRUE(text) << "the contract table is missing";
    // The table has to be read before the engine is set up, because it names the scene to load.
    contract_ = std::make_unique<Contract>();
    std::string error;
    ASSERT_TRUE(eng::fromJsonText(*text, *contract_, &error)) << error;
    engine_ = std::make_unique<eng::Engine>();
    registerEverything(*engine_);
    loaded_ = engine_->loadSceneNow(contract_->scene);
  }
  // The engine and its scene are destroyed here, while the program is still running normally,
  // rather than with the other statics at exit.
  static void TearDownTestSuite() {
    engine_.reset();
    contract_.reset();
  }
  // A fatal failure here keeps the test body from running, so the bodies may use the scene without
  // checking that it exists.
  void SetUp() override { ASSERT_TRUE(loaded_) << "assets/scenes/School.json did not load"; }

  static eng::Scene& scene() { return engine_->scene(); }
  static const Contract& contract() { return *contract_; }
  static SceneObject* find(const std::string& path) { return scene().findAnyPath(path); }

  // The component of `type` on `path`, or nothing with a line in the report.
  static eng::Component* component(Report& report, const std::string& path, const std::string& type) {
    SceneObject* o = find(path);
    if (!o) {
      report.add(path + ": no such object");
      return nullptr;
    }
    eng::Component* c = componentOf(*o, type);
    // The line is written here, so a caller that gets null just moves on to its next rule and adds
    // nothing of its own.
    if (!c) report.add(path + ": no " + type + " component");
    return c;
  }

  // Objects of that name; `carrying` keeps those with components only (a
  // plain group may share a marker's name: the root "/item" holds "sball").
  static std::vector<SceneObject*> named(const std::string& name, bool carrying = false) {
    std::vector<SceneObject*> out;
    forEachObject(scene(), [&](SceneObject& o) {
      if (o.name() == name && (!carrying || !o.getComponents<eng::Component>().empty())) out.push_back(&o);
    });
    return out;
  }

 private:
  static inline std::unique_ptr<Contract> contract_;
  static inline std::unique_ptr<eng::Engine> engine_;
  static inline bool loaded_ = false;
};

TEST_F(SchoolContractTest, EveryRequiredPathExists) {
  Report report;
  for (const std::string& pattern : contract().objects)
    for (const std::string& path : expandPattern(pattern))
      if (!find(path)) report.add(path);
  // The first path that leads to an object stands for the whole group, and it alone has to carry
  // the component; later alternatives are not tried even if it lacks it.
  for (const auto& choices : contract().anyOf) {
    SceneObject* hit = nullptr;
    for (const std::string& path : choices)
      if (!hit) hit = find(path);
    if (!hit)
      report.add("none of " + choices.front() + " and its alternatives");
    else if (!componentOf(*hit, contract().anyOfComponent))
      report.add(pathOf(*hit) + ": no " + contract().anyOfComponent + " component");
  }
  // A path that leads nowhere is passed over, since this rule is about the starting state of an
  // object that exists.
  for (const std::string& path : contract().inactive)
    if (SceneObject* o = find(path); o && o->activeSelf()) report.add(path + ": should start inactive");
  EXPECT_TRUE(report.empty()) << report.text();
}

TEST_F(SchoolContractTest, ObjectsCarryTheirComponentsAndParts) {
  Report report;
  // Called for its report lines alone; the returned component is not needed.
  for (const PathType& rule : contract().components) component(report, rule.path, rule.type);
  for (const Descendants& rule : contract().descendants) {
    SceneObject* root = find(rule.path);
    if (!root) {
      report.add(rule.path + ": no such object");
      continue;
    }
    std::set<std::string> parts;
    // A std::function, because the lambda has to call itself by name. It starts with the children,
    // so the root's own name does not count as one of its parts.
    std::function<void(eng::Transform&)> walk = [&](eng::Transform& t) {
      for (eng::Transform* c : t.children()) {
        parts.insert(c->gameObject().name());
        walk(*c);
      }
    };
    walk(root->transform());
    for (const std::string& name : rule.names)
      if (!parts.count(name)) report.add(rule.path + ": no part named " + name);
  }
  for (const ChildCount& rule : contract().childCounts) {
    SceneObject* o = find(rule.path);
    // A missing object stays at 0 and is reported as a wrong count when children are wanted.
    int count = 0;
    if (o)
      for (eng::Transform* c : o->transform().children()) count += rule.name.empty() || c->gameObject().name() == rule.name;
    if (count != rule.count)
      report.add(rule.path + ": " + std::to_string(count) + " children" + (rule.name.empty() ? "" : " named " + rule.name) +
                 ", want " + std::to_string(rule.count));
  }
  for (const DescendantCount& rule : contract().descendantCounts) {
    // The search goes down one level per name and keeps every match, not just the first. With the
    // chain A, B it starts from the root, turns that into its children named A, then into all of
    // their children named B. A missing root leaves the list empty and so counts 0.
    std::vector<eng::Transform*> level;
    if (SceneObject* o = find(rule.path)) level.push_back(&o->transform());
    for (const std::string& name : rule.chain) {
      std::vector<eng::Transform*> next;
      for (eng::Transform* t : level)
        for (eng::Transform* c : t->children())
          if (c->gameObject().name() == name) next.push_back(c);
      level = next;
    }
    if (static_cast<int>(level.size()) != rule.count)
      report.add(rule.path + ": " + std::to_string(level.size()) + " of " + rule.chain.back() + ", want " +
                 std::to_string(rule.count));
  }
  EXPECT_TRUE(report.empty()) << report.text();
}

TEST_F(SchoolContractTest, TagsNamesAndTriggers) {
  Report report;
  for (const TagRule& rule : contract().tags) {
    const auto tagged = scene().findAllWithTag(rule.tag);
    // An object without the component is reported by itself and also left out of the count. With
    // min 2 and two tagged objects, one of them lacking the component, the report gets two lines:
    // the object, and "1 objects, want at least 2".
    int counted = 0;
    for (SceneObject* o : tagged) {
      if (rule.component.empty() || componentOf(*o, rule.component))
        ++counted;
      else
        report.add(pathOf(*o) + " (tag " + rule.tag + "): no " + rule.component + " component");
    }
    if (counted < rule.min)
      report.add("tag " + rule.tag + ": " + std::to_string(counted) + " objects, want at least " + std::to_string(rule.min));
  }
  if (SceneObject* camera = scene().findWithTag("MainCamera")) {
    if (static_cast<int>(componentsOf(*camera, "AudioSource").size()) != contract().mainCamera.audioSources)
      report.add("main camera: want " + std::to_string(contract().mainCamera.audioSources) + " audio sources");
    // The checks on the child exclude each other: its being switched off is looked at only once it
    // is known to exist with a camera, so it adds one line at most.
    eng::Transform* sub = camera->transform().find(contract().mainCamera.child);
    if (!sub || !componentOf(sub->gameObject(), "Camera"))
      report.add("main camera: no child " + contract().mainCamera.child + " with a camera");
    else if (sub->gameObject().activeSelf())
      report.add("main camera: its child " + contract().mainCamera.child + " should start inactive");
  }
  for (const NameRule& rule : contract().names) {
    const auto all = named(rule.name);
    if (static_cast<int>(all.size()) < rule.min) report.add("no object named \"" + rule.name + "\"");
    if (!rule.component.empty())
      for (SceneObject* o : named(rule.name, true))
        if (!componentOf(*o, rule.component)) report.add(pathOf(*o) + ": no " + rule.component + " component");
  }
  for (const TriggerRule& rule : contract().triggers) {
    const auto all = named(rule.name, true);
    if (all.empty()) report.add("no trigger named \"" + rule.name + "\"");
    for (SceneObject* o : all) {
      // One trigger collider among the components is enough; a solid collider beside it does no
      // harm.
      bool trigger = false;
      for (eng::Component* c : o->getComponents<eng::Component>()) trigger = trigger || isTriggerCollider(*c);
      if (!trigger) report.add(pathOf(*o) + ": not a trigger volume");
      if (o->layer() != eng::layerFromName(rule.layer)) report.add(pathOf(*o) + ": not on the layer \"" + rule.layer + "\"");
    }
  }
  EXPECT_TRUE(report.empty()) << report.text();
}

TEST_F(SchoolContractTest, SceneSetDataOfTheManagers) {
  Report report;
  for (const RefArray& rule : contract().refArrays) {
    eng::Component* c = component(report, rule.path, rule.type);
    if (!c) continue;
    // values.size is the number of entries and values.objects holds what they lead to, null where
    // an entry leads nowhere. Length rules use the first, the lookups below the second.
    const FieldValues values = readField(scene(), *c, rule.field);
    const std::string where = rule.type + "." + rule.field;
    if (static_cast<int>(values.size) < rule.min)
      report.add(where + ": " + std::to_string(values.size) + " entries, want at least " + std::to_string(rule.min));
    if (rule.max >= 0 && static_cast<int>(values.size) > rule.max)
      report.add(where + ": " + std::to_string(values.size) + " entries, want at most " + std::to_string(rule.max));
    // A copy, because the table is const and resolvedAll appends to the list. For a field of three
    // entries it adds 0, 1 and 2.
    std::vector<int> wanted = rule.resolved;
    if (rule.resolvedAll)
      for (int i = 0; i < static_cast<int>(values.size); ++i) wanted.push_back(i);
    for (int i : wanted)
      if (i >= static_cast<int>(values.objects.size()) || !values.objects[static_cast<std::size_t>(i)])
        report.add(where + "[" + std::to_string(i) + "] does not lead to an object");
    // Both fields must have the same length, because a place and its owner are matched by index,
    // and at load each cell must still be -1.
    if (!rule.owners.empty()) {
      const FieldValues owners = readField(scene(), *c, rule.owners);
      if (owners.ints.size() != values.size)
        report.add(rule.type + "." + rule.owners + ": " + std::to_string(owners.ints.size()) + " cells for " +
                   std::to_string(values.size) + " places");
      for (int owner : owners.ints)
        if (owner != -1) report.add(rule.type + "." + rule.owners + ": a cell starts taken");
    }
  }
  for (const RefNames& rule : contract().refNames) {
    eng::Component* c = component(report, rule.path, rule.type);
    if (!c) continue;
    const FieldValues values = readField(scene(), *c, rule.field);
    // With five entries, from 2 and to -1, indices 2, 3 and 4 are checked. An empty field gives
    // last = -1, so the loop does not run. An explicit to past the end is still walked, and each
    // index beyond the field is reported.
    const int last = rule.to < 0 ? static_cast<int>(values.objects.size()) - 1 : rule.to;
    for (int i = rule.from; i <= last; ++i) {
      SceneObject* o = i < static_cast<int>(values.objects.size()) ? values.objects[static_cast<std::size_t>(i)] : nullptr;
      const std::set<std::string> allowed(rule.names.begin(), rule.names.end());
      if (!o || !allowed.count(o->name()))
        report.add(rule.type + "." + rule.field + "[" + std::to_string(i) + "]: want an object named " + rule.names.front() +
                   (rule.names.size() > 1 ? " (or another listed name)" : ""));
    }
  }
  for (const RefNameContains& rule : contract().refNameContains) {
    eng::Component* c = component(report, rule.path, rule.type);
    if (!c) continue;
    const FieldValues values = readField(scene(), *c, rule.field);
    // An index past the end is treated like an entry that leads nowhere, so both end in the same
    // report line.
    SceneObject* o = rule.index < static_cast<int>(values.objects.size()) ? values.objects[static_cast<std::size_t>(rule.index)] : nullptr;
    if (!o || o->name().find(rule.text) == std::string::npos)
      report.add(rule.type + "." + rule.field + "[" + std::to_string(rule.index) + "]: its name should contain \"" +
                 rule.text + "\"");
  }
  for (const FieldList& rule : contract().refFields) {
    eng::Component* c = component(report, rule.path, rule.type);
    if (!c) continue;
    for (const std::string& name : rule.names) {
      // A single reference is read through the same call as an array, and its value is the front
      // entry.
      const FieldValues values = readField(scene(), *c, name);
      if (values.objects.empty() || !values.objects.front()) report.add(rule.type + "." + name + " does not lead to an object");
    }
  }
  for (const FieldList& rule : contract().stringFields) {
    eng::Component* c = component(report, rule.path, rule.type);
    if (!c) continue;
    for (const std::string& name : rule.names) {
      // Text fields work the same way: no value at all and an empty string both count as empty.
      const FieldValues values = readField(scene(), *c, name);
      if (values.texts.empty() || values.texts.front().empty()) report.add(rule.type + "." + name + " is empty");
    }
  }
  for (const StringArray& rule : contract().stringArrays) {
    eng::Component* c = component(report, rule.path, rule.type);
    if (!c) continue;
    const FieldValues values = readField(scene(), *c, rule.field);
    if (static_cast<int>(values.texts.size()) < rule.min)
      report.add(rule.type + "." + rule.field + ": " + std::to_string(values.texts.size()) + " entries, want at least " +
                 std::to_string(rule.min));
    // An index past the end is reported just like a wrong text, so a short array can give a line
    // for its length and another for each pinned entry it lacks.
    for (const NamedEntry& e : rule.entries)
      if (e.index >= static_cast<int>(values.texts.size()) || values.texts[static_cast<std::size_t>(e.index)] != e.name)
        report.add(rule.type + "." + rule.field + "[" + std::to_string(e.index) + "]: want \"" + e.name + "\"");
  }
  EXPECT_TRUE(report.empty()) << report.text();
}

TEST_F(SchoolContractTest, SpatialFacts) {
  Report report;
  for (const Distance& rule : contract().distances) {
    SceneObject* a = find(rule.from);
    SceneObject* b = find(rule.to);
    if (!a || !b) {
      report.add(rule.from + " - " + rule.to + ": missing");
      continue;
    }
    // A straight line between the two positions, height included, so objects on different floors
    // are apart even when one is right above the other.
    const float d = (a->transform().position() - b->transform().position()).magnitude();
    if (d > rule.max) report.add(rule.from + " is " + std::to_string(d) + " m from " + rule.to);
  }
  for (const Position& rule : contract().positions) {
    SceneObject* o = find(rule.path);
    if (!o) {
      report.add(rule.path + ": missing");
      continue;
    }
    const Vector3 want{rule.at[0], rule.at[1], rule.at[2]};
    if ((o->transform().position() - want).magnitude() > rule.tolerance)
      report.add(rule.path + " stands at " + show(o->transform().position()) + ", want " + show(want));
    // Directions are compared instead of angles because one facing can be written in several ways:
    // a yaw of 350 and one of -10 give the same forward vector.
    if (rule.euler.size() == 3) {
      const Vector3 forward = eng::Quaternion::euler({rule.euler[0], rule.euler[1], rule.euler[2]}) * Vector3::forward();
      if ((o->transform().forward() - forward).magnitude() > rule.tolerance) report.add(rule.path + " faces the wrong way");
    }
  }

  // The bus halts at its way points 1 (town side) and 3 (beach side); each
  // stop stands close enough to be boarded after a walk that ends about 1 m off.
  eng::Component* bus = component(report, "/bus", "bus");
  eng::Component* main2 = component(report, "/Main2", "Main2");
  if (bus && main2) {
    const FieldValues way = readField(scene(), *bus, "way");
    const FieldValues stops = readField(scene(), *main2, "wayPoints");
    // The sizes come first so that the indices 29 and 30 exist before they are read. Stop 29
    // belongs to way point 1 and stop 30 to way point 3.
    if (way.objects.size() >= 5 && stops.objects.size() >= 31 && way.objects[1] && way.objects[3] && stops.objects[29] &&
        stops.objects[30]) {
      const Vector3 town = way.objects[1]->transform().position(), beach = way.objects[3]->transform().position();
      if (town.z <= 0) report.add("the bus's town station is not on the town side (z > 0)");
      if (beach.z >= -160) report.add("the bus's beach station is not on the beach side (z < -160)");
      if ((stops.objects[29]->transform().position() - town).magnitude() > 5)
        report.add("bus stop 1 is more than 5 m from where the bus halts");
      if ((stops.objects[30]->transform().position() - beach).magnitude() > 5)
        report.add("bus stop 2 is more than 5 m from where the bus halts");
      if (stops.objects[3]->transform().position().z > -182) report.add("the beach spot is not on the beach (z <= -182)");
    } else {
      report.add("the bus route or the bus stops are incomplete");
    }
    // The beach begins at z -182 and runs towards smaller z, so a chair at -181 is reported and
    // one at -190 is not. Entries that lead nowhere are passed over.
    const FieldValues seats = readField(scene(), *main2, "SeaChairs");
    for (SceneObject* s : seats.objects)
      if (s && s->transform().position().z > -182) report.add(pathOf(*s) + " is not on the beach");
  }
  // The tram runs the straight road between route points 2 and 13.
  if (eng::Component* cars = component(report, "/CarAI", "CarAI")) {
    const FieldValues pt = readField(scene(), *cars, "pt");
    // The indices below rest on a route of exactly 16 points; adding or removing one moves the
    // ends of the tram line.
    if (pt.objects.size() == 16 && pt.objects[2] && pt.objects[13]) {
      const Vector3 a = pt.objects[2]->transform().position(), b = pt.objects[13]->transform().position();
      for (int i : {5, 10}) {
        const Vector3 p = pt.objects[static_cast<std::size_t>(i)]->transform().position();
        // The cross product in the x-z plane divided by the length of the line gives the distance
        // of p from it. With a at x 0, z 0, b at x 10, z 0 on the same height and p at x 5, z 2,
        // this is |10 * 2 - 0 * 5| / 10 = 2.
        const float off = std::fabs((b.x - a.x) * (p.z - a.z) - (b.z - a.z) * (p.x - a.x)) / (b - a).magnitude();
        if (off > 0.01f) report.add("route point " + std::to_string(i) + " is off the tram line");
      }
    }
  }
  // Class 1 is upstairs at the end by the gate (east), the player's chair
  // ("Chair (2)") in its front row on the right.
  SceneObject* room1 = find("/School/ClassRoom");
  if (room1) {
    if (room1->transform().position().y < 3) report.add("class 1 is not on the second floor");
    // East is +x, so another classroom with the same or a larger x would be nearer the gate.
    // Numbers without a classroom are skipped.
    for (int k = 1; k < 6; ++k)
      if (SceneObject* other = find("/School/ClassRoom (" + std::to_string(k) + ")");
          other && other->transform().position().x >= room1->transform().position().x)
        report.add("class 1 is not the classroom nearest the main gate");
    SceneObject* mine = find("/School/ClassRoom/Chair (2)");
    if (mine) {
      const Vector3 ahead = mine->transform().forward(), right = mine->transform().right();
      const Vector3 p = mine->transform().position();
      for (int m = 0; m < 8; ++m) {
        // The first chair has no number in its name, so 0 maps to "Chair" and 1 to 7 map to "Chair
        // (1)" to "Chair (7)".
        SceneObject* c = find(m == 0 ? "/School/ClassRoom/Chair" : "/School/ClassRoom/Chair (" + std::to_string(m) + ")");
        if (!c || c == mine) continue;
        const Vector3 d = c->transform().position() - p;
        // The dot products split the offset into how far the other chair is ahead and how far to
        // the right, whichever way the room is turned. An offset of 0 ahead and 1 right is a
        // front-row chair on the wrong side and is reported; 1 behind and 1 right is in a later
        // row and is fine. The 0.01 absorbs rounding.
        if (Vector3::dot(d, ahead) > 0.01f) report.add("a desk of class 1 is in front of the player's");
        if (std::fabs(Vector3::dot(d, ahead)) < 0.01f && Vector3::dot(d, right) > 0.01f)
          report.add("a front desk of class 1 is right of the player's");
      }
    }
  }
  // The west fence leaves its gap at z -56.
  SceneObject* fence = find("/SCHOOL_ALL/Fence2");
  if (fence)
    for (eng::Transform* seg : fence->transform().children()) {
      const Vector3 p = seg->position();
      // This matches a segment whose position has x between -44.5 and -43.5, on the line of the
      // west fence, and z between -58.9 and -53.1, inside the gap.
      if (std::fabs(p.x + 44) < 0.5f && std::fabs(p.z + 56) < 2.9f) report.add("a fence segment closes the west gap");
    }
  EXPECT_TRUE(report.empty()) << report.text();
}

TEST_F(SchoolContractTest, CanvasPanelsAndLockIcons) {
  // Without the template the test is skipped, not failed. The path lookup may give nothing, so it
  // is tested before its result is dereferenced for the check on disk.
  const CanvasRules& rules = contract().canvas;
  if (!eng::resourcePath("templates/" + rules.templatePath + ".json") ||
      !std::filesystem::exists(*eng::resourcePath("templates/" + rules.templatePath + ".json")))
    GTEST_SKIP() << "the canvas template " << rules.templatePath << " is not there yet";
  Report report;
  for (const std::string& pattern : rules.objects)
    for (const std::string& path : expandPattern(pattern))
      if (!find(path)) report.add(path);
  if (eng::Component* main = component(report, "/Main", "Main")) {
    const FieldValues icons = readField(scene(), *main, "LockItems");
    // Icons are counted by the objects they lead to, not by the length of the array, so an entry
    // that leads nowhere does not help to reach the wanted number.
    int resolved = 0;
    for (SceneObject* o : icons.objects) resolved += o != nullptr;
    if (resolved < rules.lockItems)
      report.add("Main.LockItems: " + std::to_string(resolved) + " icons, want " + std::to_string(rules.lockItems));
  }
  EXPECT_TRUE(report.empty()) << report.text();
}

TEST_F(SchoolContractTest, EveryShopMarkersGoodsLoadATemplate) {
  auto* main = find("/Main") ? find("/Main")->getComponent<game::Main>() : nullptr;
  ASSERT_NE(main, nullptr);
  Report report;
  int markers = 0;
  for (SceneObject* marker : named("item", true)) {
    const auto* goods = marker->getComponent<game::buy>();
    if (!goods) {
      report.add(pathOf(*marker) + ": no buy component");
      continue;
    }
    // Counted before the bullets are skipped, so the total below includes the markers that sell
    // them.
    ++markers;
    if (goods->itemName == "bullets") continue;  // bullets refill the held gun and load nothing
    // The path comes from the game's own function, so the test follows any change in how goods map
    // to templates.
    const std::string path = game::goodsTemplatePath(*main, goods->itemName);
    if (!scene().templateExists(path)) report.add(pathOf(*marker) + " sells " + goods->itemName + ": no template " + path);
  }
  // An exact number: adding or removing a shop marker in the scene means changing it here too.
  EXPECT_EQ(markers, 34);
  EXPECT_TRUE(report.empty()) << report.text();
}

}  // namespace
