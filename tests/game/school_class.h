#pragma once
// One class of the school and its homeroom teacher for the tests of the
// school-day routines, on top of the shared fixture and walkers.h: class 2
// (students 8 to 15) and its teacher (roster 49) put into the roster as the
// population puts them: each student with its classroom chair and desk built
// and a school bag on its back, everybody at its start position (students at
// their homes in town, the teacher at a spawn spot). Nobody else but the
// start-up's three characters is in the roster.
//
// BalloonLog samples every balloon once a frame, so a test can ask which
// lines a character showed while a routine ran.
#include <map>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/math/vector.h"
#include "engine/render/text_mesh.h"
#include "engine/scene/object.h"
#include "game/character/character.h"
#include "game/game_fixture.h"
#include "game/manager/main.h"
#include "game/walkers.h"

namespace school_class {

inline constexpr int kClassNo = 2;
inline constexpr int kFirstStudent = 8;
inline constexpr int kStudents = 8;
inline constexpr int kTeacher = 49;

struct SchoolClass {
  std::vector<game::Character*> students;  // by roster number from kFirstStudent
  game::Character* teacher = nullptr;

  game::Character* student(int no) const { return students[static_cast<std::size_t>(no - kFirstStudent)]; }
  std::vector<game::Character*> everyone() const {
    std::vector<game::Character*> all = students;
    all.push_back(teacher);
    return all;
  }
};

// Students kFirstStudent .. kFirstStudent + count - 1 and, with `withTeacher`,
// the teacher. `atStart` false leaves them standing on the field.
inline SchoolClass place(game_test::GameRun& run, int count = kStudents, bool withTeacher = true,
                         bool atStart = true) {
  walkers::startUp(run);
  game::Main* manager = run.main();
  SchoolClass k;
  for (int no = kFirstStudent; no < kFirstStudent + count; ++no) {
    game::Character* c = walkers::place(run, no, walkers::kField, 0, no % 2);
    manager->placeStudentChair(no);
    manager->SetDeskChair(manager->getMyDesk(no), no);
    manager->giveSchoolBag(*c);
    if (atStart) manager->setStartPos(0, no);
    k.students.push_back(c);
  }
  if (withTeacher) {
    k.teacher = walkers::place(run, kTeacher, walkers::kField, 1, 0);
    if (atStart) manager->setStartPos(1, kTeacher);
  }
  // The new chairs and desks take their first step (a chair starts free).
  run.runFrames(1);
  return k;
}

inline bool near(const eng::Vector3& a, const eng::Vector3& b, float tolerance = 1e-3f) {
  return eng::Vector3::distance(a, b) <= tolerance;
}

// Where each school bag lies on its desk (local to the desk).
inline eng::Vector3 bagPlaceOnDesk(const std::string& bag) {
  if (bag == "bag") return {0.39f, 0.055f, 0.0018f};
  if (bag == "bag2") return {0.3168f, 0.2237f, 0.004f};
  return {0.368f, 0.379f, 0.004f};
}

inline std::string balloonText(const game::Character& c) {
  const auto* mesh = c.fukidasi ? c.fukidasi->getComponent<eng::TextMesh>() : nullptr;
  return mesh ? mesh->text : std::string();
}

inline bool animBool(const game::Character& c, const char* name) {
  auto* animator = c.anim ? c.anim->getComponent<eng::Animator>() : nullptr;
  return animator && animator->getBool(name);
}

struct BalloonLog {
  std::map<int, std::vector<std::string>> lines;

  void sample(const std::vector<game::Character*>& who) {
    for (const game::Character* c : who) {
      const std::string text = balloonText(*c);
      std::vector<std::string>& seen = lines[c->no];
      if (!text.empty() && (seen.empty() || seen.back() != text)) seen.push_back(text);
    }
  }
  bool said(int no, const std::string& text) const {
    const auto it = lines.find(no);
    if (it == lines.end()) return false;
    for (const std::string& line : it->second)
      if (line == text) return true;
    return false;
  }
};

}  // namespace school_class
