// Reading JSON texts that may come from outside: nesting, many members, and
// members that do not fit their fields.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/controller.h"
#include "engine/app/engine.h"
#include "engine/core/log.h"
#include "engine/data/json_record.h"
#include "engine/scene/loader.h"

namespace {

// Nested record that gives a refused member a dotted path, inner.f. Its f starts at 5 while
// Probe's own f starts at 2, so a value stored in the wrong one shows.
struct Inner {
  float f = 5;
  void fields(eng::FieldVisitor& v) { v("f", f); }
};

// The defaults are part of the checks: a member that is refused must leave them in place, so i
// still at 7 means nothing was stored and i at 1 means the text was read.
struct Probe {
  int i = 7;
  std::int64_t big = 8;
  bool b = true;
  float f = 2;
  double d = 3;
  std::string s = "s";
  std::vector<float> list{9, 9, 9};
  Inner inner;
  eng::Vector3 v{1, 1, 1};
  void fields(eng::FieldVisitor& visitor) {
    visitor("i", i);
    visitor("big", big);
    visitor("b", b);
    visitor("f", f);
    visitor("d", d);
    visitor("s", s);
    visitor("list", list);
    visitor("inner", inner);
    visitor("v", v);
  }
};

// A depth of 3 gives "[[[]]]": balanced text, so depth is the sole reason to refuse it.
std::string nested(std::size_t depth, char open = '[', char close = ']') {
  return std::string(depth, open) + std::string(depth, close);
}

// A depth of 2 gives {"a":{"a":1}}, nesting through member values instead of array elements.
std::string nestedObjects(std::size_t depth) {
  std::string text;
  for (std::size_t k = 0; k < depth; ++k) text += "{\"a\":";
  text += "1";
  return text + std::string(depth, '}');
}

TEST(JsonDepth, TooDeepTextsAreRefusedWhole) {
  struct Case {
    std::string text;
    bool reads;
  };
  // The record's own object is the first level.
  const std::vector<Case> cases = {
      {R"({"a":)" + nested(100'000) + R"(,"i":1})", false},
      {R"({"a":)" + nestedObjects(100'000) + R"(,"i":1})", false},
      {R"({"a":)" + nested(255) + R"(,"i":1})", true},
      {R"({"a":)" + nested(256) + R"(,"i":1})", false},
      // Brackets inside strings are text, escaped quotes included.
      {R"({"s":")" + std::string(1000, '[') + R"(","i":1})", true},
      {R"({"s":"\")" + std::string(1000, '{') + R"(","i":1})", true},
  };
  for (const auto& c : cases) {
    Probe probe;
    std::string error;
    EXPECT_EQ(eng::fromJsonText(c.text, probe, &error), c.reads) << c.text.substr(0, 40);
    // The member i stands after the deep value, so 1 proves that reading went on past it. 255
    // arrays inside the record's object make 256 levels and pass; 256 arrays make 257 and are
    // refused.
    EXPECT_EQ(probe.i, c.reads ? 1 : 7);
    if (!c.reads) {
      EXPECT_EQ(error, "nested deeper than 256 levels");
    }
  }
}

TEST(JsonDepth, SceneAndControllerTextsAreBoundedToo) {
  // Echo is a setting outside this test, so it is turned back on at the end. The EXPECT checks do
  // not leave the test when they fail, so that last call is still reached.
  eng::setLogEcho(false);
  const std::string deep = R"({"objects":[)" + nested(100'000) + "]}";
  eng::LogCapture log;
  eng::Engine engine;
  EXPECT_FALSE(eng::loadSceneData(engine.scene(), deep, "deep"));
  EXPECT_TRUE(log.contains("scene deep is not a readable scene file"));
  EXPECT_EQ(eng::AnimatorController::fromJsonText(deep, "deep"), nullptr);
  EXPECT_TRUE(log.contains("animation controller deep: nested deeper than 256 levels"));
  eng::setLogEcho(true);
}

TEST(JsonRecordRead, ManyMembersReadInLinearTime) {
  // An object that keeps its members in text order would compare every new
  // member with all earlier ones: hours for this text.
  std::string text = "{";
  // None of these names belongs to Probe, and i comes last, so the reader has to get through all
  // 100,000 before it can set the field.
  for (int k = 0; k < 100'000; ++k) text += "\"m" + std::to_string(k) + "\":0,";
  text += R"("i":1})";
  Probe probe;
  ASSERT_TRUE(eng::fromJsonText(text, probe));
  EXPECT_EQ(probe.i, 1);
}

TEST(JsonRecordRead, MembersThatDoNotFitKeepTheirFieldsAndAreCounted) {
  struct Case {
    const char* text;
    std::size_t count;
    // Path of the first refused member: list elements carry an index counted from zero, as in
    // list[1].
    const char* first;
  };
  const std::vector<Case> cases = {
      {R"({"f":1e39})", 1, "f"},
      {R"({"f":-1e39})", 1, "f"},
      {R"({"d":"3"})", 1, "d"},
      {R"({"i":3.5})", 1, "i"},
      {R"({"i":1e12})", 1, "i"},
      {R"({"i":"7"})", 1, "i"},
      {R"({"big":1e300})", 1, "big"},
      {R"({"b":1})", 1, "b"},
      {R"({"s":5})", 1, "s"},
      {R"({"list":[1,1e39,3]})", 1, "list[1]"},
      {R"({"list":{"x":1}})", 1, "list"},
      {R"({"inner":{"f":1e39}})", 1, "inner.f"},
      {R"({"inner":5})", 1, "inner"},
      {R"({"v":[1,2,1e39]})", 1, "v"},
      {R"({"i":"x","f":1e39,"s":null})", 3, "i"},
      {R"({"f":3.4e38,"d":1e300,"i":-5,"list":[],"unknown":"kept out"})", 0, ""},
  };
  for (const auto& c : cases) {
    Probe probe;
    eng::RejectedMembers rejected;
    // A member that does not fit is no read failure: the call still returns true. 1e39 is beyond
    // the largest float, about 3.4e38, while 1e300 fits a double.
    ASSERT_TRUE(eng::fromJsonText(c.text, probe, nullptr, &rejected)) << c.text;
    EXPECT_EQ(rejected.count, c.count) << c.text;
    EXPECT_EQ(rejected.first, c.first) << c.text;
  }
  // What did not fit stays as it was; the rest reads.
  Probe probe;
  ASSERT_TRUE(eng::fromJsonText(R"({"f":1e39,"i":4,"list":[1,1e39,3],"inner":{"f":1e39},"v":[1,2,1e39]})", probe));
  EXPECT_EQ(probe.f, 2);
  EXPECT_EQ(probe.i, 4);
  // Elements are refused one by one: the middle one keeps its old 9 while its neighbours are read.
  EXPECT_EQ(probe.list, (std::vector<float>{1, 9, 3}));
  EXPECT_EQ(probe.inner.f, 5);
  EXPECT_EQ(probe.v.z, 1);
}

}  // namespace
