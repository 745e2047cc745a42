// Registry entries extended from another file keep what they had.
#include <gtest/gtest.h>

#include <memory>

#include "engine/scene/component.h"
#include "engine/scene/registry.h"

namespace {

// Checks that a component type's registry entry can be built up in steps. The test adds a method
// with add and another with extend, then calls both through the entry on a plain Tally, whose
// counters show which one ran. The registry is a process-wide singleton, so the names registered
// here are ones made up for this test.
class Tally : public eng::Behaviour {
 public:
  int first = 0;
  int second = 0;
  void one() { ++first; }
  void two() { ++second; }
};

TEST(RegistryExtend, AddsMethodsWithoutDroppingTheEarlierOnes) {
  auto& registry = eng::ComponentRegistry::instance();
  registry.add<Tally>("TallyForExtend").method("one", &Tally::one);
  registry.extend<Tally>("TallyForExtend").method("two", &Tally::two);
  const eng::ComponentRegistry::Entry* entry = registry.find("TallyForExtend");
  ASSERT_NE(entry, nullptr);
  ASSERT_EQ(entry->methods.count("one"), 1u);
  ASSERT_EQ(entry->methods.count("two"), 1u);
  Tally t;
  entry->methods.at("one")(t);
  entry->methods.at("two")(t);
  EXPECT_EQ(t.first, 1);
  EXPECT_EQ(t.second, 1);
  // Looking up by type leads to the same entry as looking up by name, so extend added to the entry
  // and did not put a second one beside it.
  EXPECT_EQ(registry.find(typeid(Tally)), entry);

  // Extending a name nobody added creates its entry as add would.
  registry.extend<Tally>("TallyOnlyExtended").method("two", &Tally::two);
  const eng::ComponentRegistry::Entry* fresh = registry.find("TallyOnlyExtended");
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(fresh->methods.count("two"), 1u);
  std::unique_ptr<eng::Component> made = registry.create("TallyOnlyExtended");
  EXPECT_NE(dynamic_cast<Tally*>(made.get()), nullptr);
}

}  // namespace
