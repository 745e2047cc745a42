// The seats, flats and house doorways of the school as its first frame
// leaves them; the desks in and out of lessons, the fireworks fuse and the
// first steps of the small records.
#include <gtest/gtest.h>

#include "engine/math/quaternion.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "game/character/character.h"
#include "game/combat_scene.h"
#include "game/game_fixture.h"
#include "game/manager/main.h"
#include "game/manager/scene_util.h"
#include "game/reaction_scene.h"
#include "game/walkers.h"
#include "game/world/chair.h"
#include "game/world/desk.h"
#include "game/world/fire_works.h"
#include "game/world/house.h"
#include "game/world/medicine.h"
#include "game/world/one_room.h"
#include "game/world/syringe.h"

namespace {

// Gathers the three lists before any frame has run, then reads what a single frame made of them.
// The lists may hold inactive objects: chairs and houses are filtered by activeInHierarchy, while
// flats are checked without that filter.
TEST(WorldRecords, SeatsStartFreeFlatsKnowTheirSpotsAndHousesTheirManager) {
  game_test::GameRun run;
  const auto chairs = run.scene().findAllComponents<game::chair>(true);
  ASSERT_FALSE(chairs.empty());
  // Without this, the check for -1 below could pass on a value the chair already had; with 7 in
  // place, the -1 has to be written during the frame.
  for (game::chair* c : chairs) c->reserveNo = 7;  // as if taken before the first step
  const auto flats = run.scene().findAllComponents<game::OneRoom>(true);
  const auto houses = run.scene().findAllComponents<game::house>(true);
  ASSERT_FALSE(flats.empty());
  ASSERT_FALSE(houses.empty());
  run.runFrames(1);

  bool maidCafeSeat = false;
  for (const game::chair* c : chairs) {
    if (!c->gameObject().activeInHierarchy()) continue;
    EXPECT_EQ(c->reserveNo, -1) << c->gameObject().path();
    // The flag is ORed, so a later chair of type 0 cannot clear it; one active chair with a
    // non-zero type is enough.
    maidCafeSeat = maidCafeSeat || c->type != 0;
  }
  EXPECT_TRUE(maidCafeSeat);  // the scene's café kinds are kept
  for (const game::OneRoom* f : flats) {
    EXPECT_TRUE(f->home && f->chair && f->bed && f->toilet) << f->gameObject().path();
  }
  for (const game::house* h : houses) {
    if (!h->gameObject().activeInHierarchy()) continue;
    EXPECT_TRUE(h->main) << h->gameObject().path();
    EXPECT_TRUE(h->first);
  }
}

}  // namespace

namespace {

using game::Character;
using game::Main;

// A student's desk as the start-up places it, in a lesson with its student
// where the test puts it.
struct DeskAtLesson {
  reaction_scene::Field f{1};
  Character* student = nullptr;
  // Stays null when the field is not ready or the student has no desk component, so a test must
  // check it before calling the helpers, which dereference it.
  game::desk* own = nullptr;

  // A constructor cannot use ASSERT, so a field that is not ready ends it early with both pointers
  // null. The order matters: SetDeskChair comes before myDesk is read, and the frame at the end
  // lets the desk take its first step.
  DeskAtLesson() {
    if (!f.ready()) return;
    student = &f.put(0, {0, 0, 0});
    eng::SceneObject* anchor = f.run.scene().createObject("anchor");
    anchor->transform().setPosition(walkers::kField + eng::Vector3(3, 0, 3));
    f.m->SetDeskChair(anchor, student->no);
    own = game::componentAt<game::desk>(student->myDesk);
    f.run.runFrames(1);
  }
  // Measures from the desk's own position along world x, so standAt(0.3f) puts the student 0.3 m
  // from the desk at the desk's height.
  void standAt(float metres) {
    const eng::Transform& t = own->transform();
    student->transform().setPosition(t.position() + eng::Vector3(metres, 0, 0));
  }
  // Returns the state of the desk's ob1 and also expects ob2 to agree, so a half-shown desk fails
  // the test even if the returned value is the wanted one. A missing object counts as hidden.
  bool shown() const {
    const bool book = own->ob1 && own->ob1->activeSelf();
    EXPECT_EQ(own->ob2 && own->ob2->activeSelf(), book);
    return book;
  }
  // This is the student's ob1, a different object from the desk's ob1 that shown() reads.
  bool penShown() const { return student->ob1 && student->ob1->activeSelf(); }
};

// The cases run in order on one desk and one student, so what a case leaves shown must be hidden
// again by the next: 30599 shows the things, and 30600, one second later, must put them away.
TEST(WorldRecords, ADeskShowsItsLessonThingsOnlyWhileItsStudentSitsInALesson) {
  DeskAtLesson d;
  ASSERT_TRUE(d.own);
  EXPECT_EQ(d.own->owner, d.student->no);  // told by the placing, not searched
  ASSERT_TRUE(d.own->ob1 && d.own->ob2);
  ASSERT_TRUE(d.student->ob1);
  EXPECT_FALSE(d.shown());
  const struct {
    const char* what;
    // Seconds since midnight: 28800 is 08:00, 30600 is 08:30, 33000 is 09:10, 43200 is 12:00 and
    // 51000 is 14:10.
    float clock, metres;
    int taikuNo;
    bool inUse;
  } cases[] = {
      {"seated in the first lesson", 28800, 0.3f, 0, true},
      {"seated at the end of the first lesson", 30599, 0.3f, 0, true},
      {"seated in the break", 30600, 0.3f, 0, false},
      {"seated in the afternoon's second lesson", 51000, 0.3f, 0, true},
      {"standing 0.7 m off in a lesson", 33000, 0.7f, 0, false},
      {"seated, but with a PE lesson", 33000, 0.3f, 1, false},
      {"seated at lunch", 43200, 0.3f, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    d.f.m->datetime = c.clock;
    d.student->taikuNo = c.taikuNo;
    d.standAt(c.metres);
    // The result is read after about two seconds of game time and not on the next frame, which
    // leaves the desk time to notice the new clock, distance and taikuNo.
    d.f.run.runSeconds(2.05);
    EXPECT_EQ(d.shown(), c.inUse);
    EXPECT_EQ(d.penShown(), c.inUse);
  }
}

// The two desks bracket the reach: 0.45 m from the chair finds the owner, 0.55 m does not. The
// owner is the chair's index in studentChair, here 5, and -1 means nobody.
TEST(WorldRecords, ADeskWithoutAStudentTakesTheOneWhoseChairIsNearAndNoneOtherwise) {
  reaction_scene::Field f(0);
  ASSERT_TRUE(f.ready());
  eng::SceneObject* seat = f.run.scene().createObject("seat");
  seat->transform().setPosition(walkers::kField + eng::Vector3(10, 0, 10));
  // Replaces the whole table with 48 empty entries, so entry 5 is the one chair a desk can find.
  // It has to be filled before the frame in which the desks look for their owner.
  Main::studentChair.assign(48, {});
  Main::studentChair[5] = seat;
  eng::SceneObject* near = f.run.scene().instantiate("desk02", seat->transform().position() + eng::Vector3(0, 0, 0.45f),
                                                     eng::Quaternion::identity());
  eng::SceneObject* far = f.run.scene().instantiate("desk02", seat->transform().position() + eng::Vector3(0, 0, 0.55f),
                                                    eng::Quaternion::identity());
  ASSERT_TRUE(near && far);
  f.run.runFrames(1);
  EXPECT_EQ(near->getComponent<game::desk>()->owner, 5);
  EXPECT_EQ(far->getComponent<game::desk>()->owner, -1);
  // 29000 is 08:03:20, inside the first lesson, so the hour cannot be the reason why the ownerless
  // desk shows nothing.
  f.m->datetime = 29000;
  f.run.runSeconds(2.1);
  EXPECT_FALSE(far->getComponent<game::desk>()->ob1->activeSelf());
}

TEST(WorldRecords, AFireworkGoesOffOnceWhenItsFuseRunsOut) {
  reaction_scene::Field f(0);
  ASSERT_TRUE(f.ready());
  const eng::Vector3 at = walkers::kField + eng::Vector3(20, 0, 0);
  eng::SceneObject* lit = f.run.scene().instantiate("FireWorks", at, eng::Quaternion::identity());
  eng::SceneObject* unlit = f.run.scene().instantiate("FireWorks", at + eng::Vector3(5, 0, 0), eng::Quaternion::identity());
  ASSERT_TRUE(lit && unlit);
  // The fuse is set after this frame, so nothing done in the first step can overwrite type and
  // timer.
  f.run.runFrames(1);
  auto* fuse = lit->getComponent<game::FireWorks>();
  fuse->type = 1;
  fuse->timer = 0.5f;
  // A timer of 0 means not lit, as opposed to due at once: if this one went off too, the shell
  // counts below would be too high.
  unlit->getComponent<game::FireWorks>()->timer = 0;
  // Stops 0.05 s short of the 0.5 s fuse; the next 0.1 s carries the time to 0.55 s, just past it.
  f.run.runSeconds(0.45);
  EXPECT_EQ(combat_scene::fireworksShells(f.run), 0);
  f.run.runSeconds(0.1);
  EXPECT_EQ(combat_scene::fireworksShells(f.run), 1);
  f.run.runSeconds(8);
  EXPECT_EQ(combat_scene::fireworksShells(f.run), 2) << "two shells for a show of type 1, once";
}

TEST(WorldRecords, RecordsTakeTheirFirstStepValues) {
  reaction_scene::Field f(0);
  ASSERT_TRUE(f.ready());
  // 0 and 9 have names of their own, while 10 and -1 lie outside the named numbers and get the
  // unknown name; -1 is tried in both languages.
  const struct {
    int no;
    bool english;
    const char* name;
  } bottles[] = {{0, true, "Poison"},           {5, true, "AntiZombie liquid"}, {9, true, "Petrified"},
                 {10, true, "Unknown liquid"},  {-1, true, "Unknown liquid"},   {7, false, "HP恢复药"},
                 {-1, false, "不明的药"}};
  for (const auto& b : bottles) {
    SCOPED_TRACE(b.no);
    Main::English = b.english;
    eng::SceneObject* o = f.run.scene().instantiate("medicine", walkers::kField, eng::Quaternion::identity());
    ASSERT_TRUE(o);
    auto* bottle = o->getComponent<game::Medicine>();
    ASSERT_TRUE(bottle);
    // Set between instantiate and the first frame, because the name is made from the number in
    // that frame. The flag starts as true so that the false expected below must come from the
    // step.
    bottle->no = b.no;
    bottle->empty = true;
    f.run.runFrames(1);
    EXPECT_EQ(bottle->name, b.name);
    EXPECT_FALSE(bottle->empty);
    f.run.scene().destroy(o);
  }
  // The last row leaves English false, and the static would keep that value beyond the loop.
  Main::English = true;
  eng::SceneObject* syringe = f.run.scene().instantiate("syringe", walkers::kField, eng::Quaternion::identity());
  ASSERT_TRUE(syringe && syringe->getComponent<game::Syringe>());
  // The opposite of the bottle: a syringe's first step makes it empty, so the test starts it as
  // full.
  syringe->getComponent<game::Syringe>()->empty = false;
  f.run.runFrames(1);
  EXPECT_TRUE(syringe->getComponent<game::Syringe>()->empty);
}

}  // namespace
