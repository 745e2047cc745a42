// The town crowd's own frame: the near miss by the player's vehicle, the
// seated member, the once-a-second detail tick near the camera; and the
// riders of the rotating ride getting off.
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/animator.h"
#include "engine/math/quaternion.h"
#include "engine/render/renderer.h"
#include "engine/scene/object.h"
#include "game/character/character.h"
#include "game/manager/main.h"
#include "game/manager/scene_util.h"
#include "game/reaction_scene.h"

namespace {

using game::Character;
using game::Main;
using reaction_scene::Field;
using st = Character::st;

// Sets up people of type 40, or riders on the ride, in a small field and checks how they respond
// to the player, the camera or a seat. Each test makes its own field and makes sure it is ready
// before touching anyone. Positions, speeds and timers are written directly; then either one step
// is called by itself or frames are run, and the fields of the person are read back. Cases lie on
// both sides of a limit, so a moved limit fails a row.
constexpr int kCrowd = 40;

TEST(Crowd, OnlyAFastVehicleCloseByFrightensACrowdMember) {
  struct Case {
    const char* what;
    float speed, metres;
    bool frightened;
  };
  // The second row lowers only the speed and the third only widens the distance, so each shows
  // that one condition alone is not enough.
  const Case cases[] = {
      {"speed 2.5 at 1.2 m", 2.5f, 1.2f, true},
      {"speed 2.0 at 1.2 m", 2.0f, 1.2f, false},
      {"speed 2.5 at 1.4 m", 2.5f, 1.4f, false},
  };
  Field f(1);
  ASSERT_TRUE(f.ready());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The member is put down anew for each row. The later rows expect reputation 0 and target 0,
    // which the first row's fright would spoil if it were left over.
    Character& m = f.put(0, {0, 0, 0}, kCrowd);
    f.putPlayer({c.metres, 0, 0});
    f.player->isMobile = true;
    f.player->speed = c.speed;
    // Called directly, with no frame in between, so the state read below is what this one step
    // made of it.
    m.Mob();
    EXPECT_EQ(m.state == static_cast<int>(st::escape2), c.frightened);
    EXPECT_EQ(m.reputation[2], c.frightened ? -10 : 0);
    EXPECT_EQ(m.targetNo, c.frightened ? 2 : 0);
  }
  // Its own line, before the flight's first words replace it: seen on a
  // member whose flight cannot start any more (gone from the world).
  Character& m = f.put(0, {0, 0, 0}, kCrowd);
  f.putPlayer({1.2f, 0, 0});
  f.player->isMobile = true;
  m.isExit = true;
  m.Mob();
  EXPECT_EQ(Field::balloon(m), "Be carefull!");
  f.player->isMobile = false;
}

TEST(Crowd, ASeatedCrowdMemberKeepsItsSeatsRotation) {
  Field f(1);
  ASSERT_TRUE(f.ready());
  Character& m = f.put(0, {0, 0, 0}, kCrowd);
  walkers::cameraNear(m);
  eng::SceneObject* seat = f.run.scene().createObject("bench");
  // The seat stands exactly where the member is, so the rotation is the only thing to take over
  // from it.
  seat->transform().setPositionAndRotation(m.transform().position(), eng::Quaternion::euler(0, 70, 0));
  m.goal = seat;
  m.isGoal = true;
  eng::Animator* animator = m.anim ? m.anim->getComponent<eng::Animator>() : nullptr;
  ASSERT_NE(animator, nullptr);
  animator->setEnabled(true);  // near the camera
  animator->setBool("SitDown", true);
  // Parameter and state are both set, with no fade time, so the member counts as seated from the
  // first frame.
  animator->crossFade("SitDown", 0);
  for (int frame = 0; frame < 10; ++frame) {
    // Turned away again before every frame: a rotation taken over only once, on sitting down,
    // would fail on the second pass.
    m.transform().setRotation(eng::Quaternion::identity());
    f.run.runFrames(1);
    EXPECT_LT(eng::Quaternion::angle(m.transform().rotation(), seat->transform().rotation()), 0.5f) << frame;
  }
}

TEST(Crowd, TheDetailTickWaitsUntilTheCameraIsWithinTenMetres) {
  Field f(1);
  ASSERT_TRUE(f.ready());
  Character& m = f.put(0, {0, 0, 0}, kCrowd, 0);
  ASSERT_TRUE(m.cameraTransform && m.skinRender);
  m.timerFast = 0;
  // The body far-switched off, as level of detail left it beyond 40 m.
  game::setRendererEnabled(m.skinRender, false);
  // Looks the renderer up on each call and treats a missing one as not drawn.
  const auto drawn = [&] {
    auto* r = game::componentAt<eng::Renderer>(m.skinRender);
    return r && r->enabled;
  };
  m.cameraTransform->transform().setPosition(m.transform().position() + eng::Vector3{0, 0, -12});
  // Long enough for two ticks of one second, so a body still hidden afterwards was passed over and
  // not merely waiting its turn.
  f.run.runSeconds(2.5);
  EXPECT_FALSE(drawn()) << "12 m away: no level of detail";
  // The distance is kept up to date even though the body stays hidden.
  EXPECT_NEAR(m.distCamera, 12, 0.1f);
  m.cameraTransform->transform().setPosition(m.transform().position() + eng::Vector3{0, 0, -8});
  // One full tick interval plus a small margin.
  EXPECT_TRUE(f.run.runUntil(drawn, 1.1)) << "within 10 m: at the next tick";
}

TEST(Crowd, RidersWithinFiveMetresGetOffWhenThePlayerLeavesTheRide) {
  Field f(3);
  ASSERT_TRUE(f.ready());
  eng::SceneObject* ride = f.m->krutil.get();
  ASSERT_NE(ride, nullptr);
  struct Rider {
    const char* what;
    float metres;
    bool carried;
    bool getsOff;
  };
  const Rider riders[] = {{"4.9 m from the player", 4.9f, false, true},
                          {"6 m from the player", 6.0f, false, false},
                          {"carried by the player", 1.0f, true, false}};
  // Riders are set off from this point along x alone, so their distance to the player is exactly
  // the number in the row.
  const eng::Vector3 player = ride->transform().position() + eng::Vector3{0, 0.5f, 0};
  f.player->transform().setPosition(player);
  for (int i = 0; i < 3; ++i) {
    Character& c = f.at(i);
    c.transform().setPosition(player + eng::Vector3{riders[i].metres, 0, 0});
    c.transform().setParent(&ride->transform());
    c.wait = true;
    // At 1 m this rider is well inside the 5 m limit, so being carried is the only thing that
    // keeps it on.
    if (riders[i].carried) f.player->isDakko = c.no;
  }
  f.player->getoffNearHuman(ride);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(riders[i].what);
    const Character& c = f.at(i);
    EXPECT_EQ(c.wait, !riders[i].getsOff);
    EXPECT_EQ(c.transform().parent() == &ride->transform(), !riders[i].getsOff);
    // Leaving the ride changes the parent but must not move the rider in the world.
    EXPECT_LT(eng::Vector3::distance(c.transform().position(), player + eng::Vector3{riders[i].metres, 0, 0}), 1e-3f)
        << "where it stood";
  }
  f.player->isDakko = -1;
}

}  // namespace
