/*
 * Decides on a timer whether a desk's study things are visible. onStart hides them and settles the
 * owner, then onFrame regularly passes the answer of inUse to showLessonThings. Main supplies the
 * chairs, the roster and the clock that these decisions rest on.
 */
#include "game/world/desk.h"

#include <array>
#include <utility>

#include "engine/app/engine.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "game/character/character.h"
#include "game/manager/main.h"

namespace game {

namespace {

constexpr float kCheckSeconds = 2;
constexpr float kChairReach = 0.5f;
constexpr float kOwnerReach = 0.6f;
constexpr int kStudents = 48;

// The lessons by the clock, seconds since midnight, each [from, to).
constexpr std::array<std::pair<int, int>, 6> kLessons = {
    {{28800, 30600}, {32400, 34200}, {36000, 37800}, {39600, 41400}, {46800, 48600}, {50400, 52200}}};

// The end is exclusive: 28800 (8:00) is in the first lesson, 30600 (8:30) no longer is.
bool inLesson(float datetime) {
  for (auto [from, to] : kLessons)
    if (datetime >= static_cast<float>(from) && datetime < static_cast<float>(to)) return true;
  return false;
}

void setShown(const eng::ObjectRef& ref, bool on) {
  // setActive is called only on a real change, so the repeated checks do not switch an object to
  // the state it already has.
  if (eng::SceneObject* o = ref.get(); o && o->activeSelf() != on) o->setActive(on);
}

float distance(const eng::SceneObject& a, const eng::SceneObject& b) {
  return (a.transform().position() - b.transform().position()).magnitude();
}

}  // namespace

void desk::fields(eng::FieldVisitor& v) {
  v("main", main);
  v("ob1", ob1);
  v("ob2", ob2);
  v("owner", owner);
  v("timer", timer);
  v("item", item);
}

void desk::onStart() {
  item = {};
  if (eng::SceneObject* manager = gameObject().scene().find("/Main")) main = manager->getComponent<Main>();
  setShown(ob1, false);
  setShown(ob2, false);
  // An owner set beforehand is kept. Otherwise the index in studentChair becomes the roster
  // number, and the lowest one in reach wins.
  if (owner != -1) return;
  for (int r = 0; r < kStudents && r < static_cast<int>(Main::studentChair.size()); ++r) {
    const eng::SceneObject* seat = Main::studentChair[static_cast<std::size_t>(r)].get();
    if (seat && distance(*seat, gameObject()) < kChairReach) {
      owner = r;
      return;
    }
  }
}

bool desk::inUse() const {
  const Main* m = main.get();
  const Character* student = Main::rosterCharacter(owner);
  // A missing manager or student reads as not in use, which hides the things.
  return m && student && inLesson(m->datetime) && distance(student->gameObject(), gameObject()) < kOwnerReach &&
         student->taikuNo == 0;
}

void desk::showLessonThings(bool on) {
  setShown(ob1, on);
  setShown(ob2, on);
  if (Character* student = Main::rosterCharacter(owner)) setShown(student->ob1, on);
}

void desk::onFrame() {
  timer -= eng::engineTime().deltaTime;
  if (timer > 0) return;
  // Set afresh rather than added to, so a long frame leads to one check, not several.
  timer = kCheckSeconds;
  showLessonThings(inUse());
}

}  // namespace game
