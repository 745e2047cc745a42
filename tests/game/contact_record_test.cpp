// The contacts the game hears over a minute of a full-cast lunch, step by
// step, against the record kept in tests/fixtures/contacts: a change to the
// physics world that alters who touches whom, when, or in which order shows
// here. The record keeps one line per step that heard contacts: the step,
// how many enters, stays and exits, and a digest of them all in delivery
// order (kind and both colliders, each named by its body's roster number and
// its path below it). A difference prints the contacts of the step as they
// are now.
//
// CAMPUS_RECORD_CONTACTS=1 writes the record anew instead of comparing (say
// why in the commit).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "whole_cast.h"

namespace {

using Kind = eng::PhysicsWorld::ContactKind;

const std::filesystem::path kRecord =
    std::filesystem::path(CAMPUS_ASSETS_DIR).parent_path() / "tests/fixtures/contacts/full_cast_lunch.txt";

const char* kindName(Kind k) {
  switch (k) {
    case Kind::TriggerEnter: return "trigger-enter";
    case Kind::TriggerStay: return "trigger-stay";
    case Kind::TriggerExit: return "trigger-exit";
    case Kind::CollisionEnter: return "collision-enter";
    case Kind::CollisionStay: return "collision-stay";
    case Kind::CollisionExit: return "collision-exit";
  }
  return "?";
}

// The contacts of one step as they are told, and the record's line for them.
struct Step {
  std::uint64_t step = 0;
  int enters = 0, stays = 0, exits = 0;
  std::vector<std::string> contacts;

  std::string line() const {
    std::uint64_t digest = 14695981039346656037ull;  // FNV-1a over the contacts' lines
    for (const std::string& c : contacts)
      for (char ch : c + '\n') digest = (digest ^ static_cast<unsigned char>(ch)) * 1099511628211ull;
    char hex[9];
    std::snprintf(hex, sizeof hex, "%08x", static_cast<unsigned>(digest ^ (digest >> 32)));
    return std::to_string(step) + ' ' + std::to_string(enters) + ' ' + std::to_string(stays) + ' ' +
           std::to_string(exits) + ' ' + hex;
  }
};

class Recorder {
 public:
  explicit Recorder(std::uint64_t firstStep) : firstStep_(firstStep) {
    // Every body is named "npc" or after its character: the roster number tells them apart.
    for (std::size_t no = 0; no < game::Main::ch.size(); ++no)
      if (const eng::SceneObject* body = game::Main::ch[no].get()) rosterNo_[body] = static_cast<int>(no);
  }
  void note(const eng::PhysicsWorld::ContactNote& n) {
    const std::uint64_t step = n.step - firstStep_;
    if (steps.empty() || steps.back().step != step) steps.push_back(Step{step, 0, 0, 0, {}});
    Step& s = steps.back();
    switch (n.kind) {
      case Kind::TriggerEnter:
      case Kind::CollisionEnter: ++s.enters; break;
      case Kind::TriggerStay:
      case Kind::CollisionStay: ++s.stays; break;
      case Kind::TriggerExit:
      case Kind::CollisionExit: ++s.exits; break;
    }
    std::string contact = kindName(n.kind);
    contact += ' ';
    contact += nameOf(*n.a);
    contact += " | ";
    contact += nameOf(*n.b);
    s.contacts.push_back(std::move(contact));
  }
  std::vector<Step> steps;

 private:
  std::string nameOf(const eng::Collider& c) const {
    std::vector<const std::string*> below;
    const eng::Transform* t = &c.transform();
    for (; t->parent(); t = t->parent()) below.push_back(&t->gameObject().name());
    const auto it = rosterNo_.find(&t->gameObject());
    std::string name;
    if (it != rosterNo_.end()) {
      name += '#';
      name += std::to_string(it->second);
    } else {
      name += t->gameObject().name();
    }
    for (auto part = below.rbegin(); part != below.rend(); ++part) {
      name += '/';
      name += **part;
    }
    return name;
  }
  std::uint64_t firstStep_;
  std::map<const eng::SceneObject*, int> rosterNo_;
};

std::vector<std::string> readLines(const std::filesystem::path& file) {
  std::vector<std::string> lines;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);)
    if (!line.empty() && line[0] != '#') lines.push_back(line);
  return lines;
}

// A minute of the full cast with every contact noted takes minutes under the
// sanitizers: the release pass of scripts/test runs it.
class ContactRecord : public game_test::WholeCast {
 protected:
  void SetUp() override {
#ifdef __SANITIZE_ADDRESS__  // set by the compiler in the sanitizer build
    GTEST_SKIP() << "runs in the release build's pass of scripts/test";
#endif
    WholeCast::SetUp();
  }
};

TEST_F(ContactRecord, AMinuteOfTheFullCastLunchHearsTheContactsItHeardBefore) {
  eng::PhysicsWorld* physics = run.engine().service<eng::PhysicsWorld>();
  ASSERT_NE(physics, nullptr);
  m->lunchTime();
  Recorder recorder(physics->stepCount());
  physics->setContactWatch([&](const eng::PhysicsWorld::ContactNote& n) { recorder.note(n); });
  run.runSeconds(60);
  physics->setContactWatch(nullptr);

  if (std::getenv("CAMPUS_RECORD_CONTACTS")) {
    std::filesystem::create_directories(kRecord.parent_path());
    std::ofstream out(kRecord);
    out << "# step (physics steps since lunch began), enters, stays, exits, digest\n";
    for (const Step& s : recorder.steps) out << s.line() << '\n';
    out.close();
    ASSERT_TRUE(out) << "could not write " << kRecord;
    GTEST_SKIP() << "wrote " << recorder.steps.size() << " steps to " << kRecord;
  }
  const std::vector<std::string> expected = readLines(kRecord);
  ASSERT_FALSE(expected.empty()) << "no record at " << kRecord;
  const std::vector<Step>& got = recorder.steps;
  std::size_t i = 0;
  while (i < expected.size() && i < got.size() && expected[i] == got[i].line()) ++i;
  if (i < expected.size() || i < got.size()) {
    std::string now = i < got.size() ? got[i].line() : "<end>";
    if (i < got.size())
      for (const std::string& c : got[i].contacts) now += "\n    " + c;
    ADD_FAILURE() << "the contacts part from the record at its line " << i + 1 << " of " << expected.size()
                  << "\n  recorded: " << (i < expected.size() ? expected[i] : "<end>") << "\n  now:      " << now;
  }
  EXPECT_EQ(got.size(), expected.size());
}

}  // namespace
