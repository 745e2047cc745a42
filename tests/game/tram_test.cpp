// The tram on the real school: its shuttle between route points 2 and 13.
#include <gtest/gtest.h>

#include <cmath>

#include "game/manager/main.h"
#include "game/vehicle_scene.h"
#include "game/world/car_ai.h"

namespace {

using vehicle_scene::Vehicles;

// Reads the point's world position through the CarAI component on /CarAI, so the scene must
// already hold that object and the numbered point.
eng::Vector3 routePoint(game_test::GameRun& run, int number) {
  return run.find("/CarAI")->getComponent<game::CarAI>()->point(number)->transform().position();
}

TEST(Tram, ItTurnsBackTowardPoint2InTheFrameItReaches13) {
  Vehicles v;
  ASSERT_TRUE(v.ready());
  const eng::Vector3 end = routePoint(v.run, game::tram::kSouthEnd);
  eng::Transform& t = v.tramObject->transform();
  // One metre short of the south end on its +z side. At 3 metres a second and 60 frames a second a
  // step is 0.05, so about 20 frames reach it, well inside the limit of 60.
  t.setPosition(end + eng::Vector3{0, 0, 1});
  const eng::Quaternion facing = t.rotation();
  ASSERT_EQ(v.tram->next, game::tram::kSouthEnd);
  float before = t.position().z;
  int frames = 0;
  while (v.tram->next == game::tram::kSouthEnd && frames++ < 60) {
    // Refreshed ahead of each frame, so after the loop it holds z from just before the turning
    // frame. That frame skips the check for falling z because next has already changed.
    before = t.position().z;
    v.run.runFrames(1);
    if (v.tram->next == game::tram::kSouthEnd) {
      ASSERT_LT(t.position().z, before);
    }
  }
  ASSERT_EQ(v.tram->next, game::tram::kNorthEnd);
  EXPECT_GT(t.position().z, before);  // already on its way back
  EXPECT_LT(std::abs(t.position().z - end.z), 0.6f);
  v.run.runSeconds(1);
  EXPECT_GT(t.position().z, end.z + 2);
  // The tram runs back without turning round: its z grows while its rotation stays exactly as it
  // was.
  EXPECT_EQ(t.rotation(), facing);
}

TEST(Tram, ItRunsAtThreeMetresASecondTimesTheGameSpeeds) {
  struct Row {
    float speed2, speed4, metresPerSecond;
  };
  // The speed is 3 * speed2 * speed4: 3 * 2 * 1 gives 6 and 3 * 1 * 0.5 gives 1.5.
  for (const Row& row : {Row{1, 1, 3}, Row{2, 1, 6}, Row{1, 0.5f, 1.5f}}) {
    SCOPED_TRACE(row.metresPerSecond);
    Vehicles v;
    ASSERT_TRUE(v.ready());
    game::Main::speed2 = row.speed2;
    game::Main::speed4 = row.speed4;
    v.tramObject->transform().setPosition({20, 0, 100});
    v.run.runFrames(1);
    const eng::Vector3 from = v.tramObject->transform().position();
    v.run.runSeconds(1);
    EXPECT_NEAR(eng::Vector3::distance(v.tramObject->transform().position(), from), row.metresPerSecond, 0.02f);
    EXPECT_NEAR(v.tramObject->transform().position().x, 20, 1e-4f);
  }
}

TEST(Tram, WithoutTheTrafficManagerItStands) {
  game_test::GameRun run;
  run.find("/CarAI")->setActive(false);
  const eng::Vector3 at = run.find("/Tram")->transform().position();
  run.runSeconds(1);
  EXPECT_EQ(run.find("/Tram")->transform().position(), at);
}

TEST(Tram, OnItsEndPointBetweenTicksItHoldsStillRatherThanMoveNowhere) {
  Vehicles v;
  ASSERT_TRUE(v.ready());
  const eng::Vector3 end = routePoint(v.run, game::tram::kSouthEnd);
  v.tramObject->transform().setPosition(end);
  v.tram->timer = 0.5f;
  // One direct tick with no distance left to the target, where normalizing a zero-length step by
  // division would give NaN.
  v.tram->onFrame();
  const eng::Vector3 at = v.tramObject->transform().position();
  EXPECT_EQ(at, end);
  EXPECT_FALSE(std::isnan(at.x) || std::isnan(at.z));
}

}  // namespace
