// Facing, the look choice and the head look-at component.
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/animator.h"
#include "engine/render/text_mesh.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "game/character/character.h"
#include "game/character/look_at.h"
#include "game/game_fixture.h"
#include "game/manager/main.h"
#include "game/walkers.h"

namespace {

using game::Character;
using game_test::GameRun;

// Most of these tests call the facing and look choice methods directly on placed characters and
// read the rotation, look target, mood or balloon straight afterwards, so that little else can
// have changed them. The LookAt component is instead added to a character's mecanim object and
// driven by running frames, since its fade and sampling depend on time. A balloon keeps its last
// text, so a test empties it before checking that a further call says nothing.
std::string balloon(const Character& c) { return c.fukidasi->getComponent<eng::TextMesh>()->text; }

TEST(Facing, FacingAPointOnAHigherFloorTurnsOnlyTheYaw) {
  GameRun run;
  Character* c = walkers::place(run, 10, walkers::kField);
  ASSERT_NE(c, nullptr);
  // The point is 3 m to the side, 3 m ahead and 4 m up. Only the flat part counts, giving a yaw of
  // 45 degrees with the body still upright.
  c->LookAtNow(walkers::kField + eng::Vector3(3, 4, 3));
  EXPECT_EQ(c->transform().up(), eng::Vector3::up());
  EXPECT_EQ(c->transform().forward(), eng::Vector3(1, 0, 1).normalized());
  const eng::Quaternion before = c->transform().rotation();
  // Its own position gives no direction to turn to, so the rotation must stay exactly as it was.
  c->LookAtNow(10);
  EXPECT_EQ(c->transform().rotation(), before) << "its own number";
}

TEST(Facing, ASeatedHumanIsTurnedOnlyByLookAtNow2AndASeatedZombieByAll) {
  GameRun run;
  Character* other = walkers::place(run, 11, walkers::kField + eng::Vector3(5, 0, 0));
  ASSERT_NE(other, nullptr);
  for (const int type : {0, 50}) {
    // The human gets number 10 and the zombie 12, so the second does not take the number of the
    // first, which is still in the scene.
    Character* c = walkers::place(run, 10 + (type == 50 ? 2 : 0), walkers::kField, type);
    ASSERT_NE(c, nullptr);
    // The animator's flag alone makes the character count as seated here.
    c->anim->getComponent<eng::Animator>()->setBool("SitDown", true);
    const eng::Quaternion seated = c->transform().rotation();
    const bool turns = type == 50;
    // Each check also puts the seated rotation back. Without that, a second turn toward the same
    // target would change nothing and be read as no turn.
    const auto turned = [&] {
      const bool moved = !(c->transform().rotation() == seated);
      c->transform().setRotation(seated);
      return moved;
    };
    c->LookAtNow(11);
    EXPECT_EQ(turned(), turns) << "by number, kind " << type;
    c->LookAtNow(other->transform());
    EXPECT_EQ(turned(), turns) << "by placement, kind " << type;
    c->LookAtNow(other->transform().position());
    EXPECT_EQ(turned(), turns) << "by point, kind " << type;
    c->LookAtNow(&other->gameObject());
    EXPECT_EQ(turned(), turns) << "by object, kind " << type;
    c->LookAtNow2(other->transform().position());
    EXPECT_TRUE(turned()) << "LookAtNow2, kind " << type;
  }
}

TEST(Facing, TheLookChoiceDriftsTheMoodPicksNearCharactersAndGreetsOnce) {
  GameRun run;
  Character* c = walkers::place(run, 10, walkers::kField);
  Character* other = walkers::place(run, 11, walkers::kField + eng::Vector3(0, 0, 9));
  ASSERT_TRUE(c && other);
  c->state = static_cast<int>(Character::st::gotoSchool);
  run.runFrames(1);
  const float dt = 1.0f / 60;
  c->LookNearestCharacter();
  // The nearest visible character is recorded even when it is too far away to become the look
  // target. The limit lies between the 7 m and 9 m tried here.
  EXPECT_EQ(c->lookableNearestNo, 11);
  // One call with somebody visible raises the mood by 0.01 / 60, counted from a mood of 0.
  EXPECT_FLOAT_EQ(c->emotion, 0.01f * dt);
  EXPECT_EQ(c->lookTarget, -1) << "9 m is too far to look at";

  other->transform().setPosition(walkers::kField + eng::Vector3(0, 0, 7));
  run.runFrames(1);
  c->LookNearestCharacter();
  EXPECT_EQ(c->lookTarget, 11);
  EXPECT_EQ(balloon(*c), "早上好");
  c->fukidasi->getComponent<eng::TextMesh>()->text.clear();
  c->LookNearestCharacter();
  EXPECT_EQ(balloon(*c), "") << "no second greeting while it stays the look target";

  // Nobody visible: the mood falls by 0.01 x the frame time on every call.
  other->transform().setPosition(walkers::kField + eng::Vector3(0, 0, -20));
  run.runFrames(1);
  const float mood = c->emotion;
  c->LookNearestCharacter();
  c->LookNearestCharacter();
  EXPECT_EQ(c->lookableNearestNo, -1);
  // No frame runs between the two calls, yet both lower the mood. The drift therefore belongs to
  // the call, and calling more often per frame would speed it up.
  EXPECT_FLOAT_EQ(c->emotion, mood - 0.02f * dt);

  // In the photo booth the look target is dropped and nothing is chosen.
  c->lookableNearestNo = 11;
  c->lookTarget = 11;
  run.main()->inPrecra = true;
  c->LookNearestCharacter();
  EXPECT_EQ(c->lookTarget, -1);
  // The other character is still out of sight, so a real choice would have set this to -1, as it
  // did above. The kept 11 shows that the method returned before choosing.
  EXPECT_EQ(c->lookableNearestNo, 11);
}

TEST(Facing, ABoySeeingThePlayerInABathTowelFollowsHerOnce) {
  GameRun run;
  Character* player = walkers::place(run, 2, walkers::kField + eng::Vector3(0, 0, 4));
  // The last argument makes this character a boy. The player stands 4 m ahead of him, close enough
  // to be looked at.
  Character* c = walkers::place(run, 10, walkers::kField, 0, 1);
  ASSERT_TRUE(player && c);
  player->cosNo = 4;
  run.runFrames(1);
  c->LookNearestCharacter();
  // "哇", and at once the follow begins with its answer.
  EXPECT_EQ(balloon(*c), "OK");
  EXPECT_EQ(c->state, static_cast<int>(Character::st::FollowMe));
  EXPECT_EQ(c->goalNo, 2);
  c->fukidasi->getComponent<eng::TextMesh>()->text.clear();
  c->LookNearestCharacter();
  EXPECT_EQ(balloon(*c), "") << "already following";
}

TEST(HeadLookAt, WithoutAHeadItLogsOnceAndSwitchesOff) {
  GameRun run;
  Character* c = walkers::place(run, 10, walkers::kField);
  ASSERT_NE(c, nullptr);
  auto* look = c->mecanim->addComponent<game::LookAt>();
  // Three frames give a component that stayed on the chance to log again, which the count below
  // would catch.
  run.runFrames(3);
  EXPECT_FALSE(look->enabled());
  int lines = 0;
  for (const auto& line : run.log.lines())
    if (line.text.find("No head transform - LookAt disabled") != std::string::npos) ++lines;
  EXPECT_EQ(lines, 1);
}

TEST(HeadLookAt, TheWeightFadesInAndTheTargetIsSampledEveryFiveSeconds) {
  GameRun run;
  Character* c = walkers::place(run, 10, walkers::kField);
  ASSERT_TRUE(c && c->playerHead);
  walkers::cameraNear(*c);
  auto* look = c->mecanim->addComponent<game::LookAt>();
  // The head is set before the first frame, or the component would switch itself off as in the
  // test above.
  look->head = c->playerHead;
  run.runFrames(1);
  const eng::Vector3 first = walkers::kField + eng::Vector3(3, 1.5f, 5);
  const eng::Vector3 second = walkers::kField + eng::Vector3(-3, 1.5f, 5);
  look->lookAtTargetPosition = first;
  run.runSeconds(0.1);
  // Half way after 0.1 s and full by 0.25 s fits a fade of about 0.2 s. The wide bounds leave room
  // for a frame more or less.
  EXPECT_GT(look->lookAtWeight, 0.3f);
  EXPECT_LT(look->lookAtWeight, 0.7f);
  run.runSeconds(0.15);
  EXPECT_FLOAT_EQ(look->lookAtWeight, 1);
  EXPECT_EQ(look->lookAtTargetPosition0, eng::Vector3::zero()) << "no sample in the first second";
  run.runSeconds(1);
  // About 1.27 s have now passed, so the first sample has been taken.
  EXPECT_EQ(look->lookAtTargetPosition0, first);
  look->lookAtTargetPosition = second;
  // Sampled at about 1 s, next at about 6 s.
  run.runSeconds(3.5);
  // At about 4.8 s the new target is set but not yet sampled, so the old one still holds.
  EXPECT_EQ(look->lookAtTargetPosition0, first);
  run.runSeconds(1.5);
  // At about 6.3 s the second sample is in.
  EXPECT_EQ(look->lookAtTargetPosition0, second);
  // By then the looked-at point has turned onto the sample's direction.
  const eng::Vector3 head = c->playerHead->transform().position();
  // The two targets lie about 31 degrees either side of straight ahead, so the gaze has swung some
  // 62 degrees since the sample. The angle is measured from the head, so the distance of the
  // looked-at point does not matter.
  EXPECT_LT(eng::Vector3::angle(look->lookAtPosition - head, second - head), 1.0f);
}

TEST(HeadLookAt, PointsRaisedByAHeightStayAboveGround) {
  GameRun run;
  Character* c = walkers::place(run, 10, walkers::kField);
  ASSERT_NE(c, nullptr);
  // 1 - 3 would be -2, which is raised to 0. x and z pass through unchanged.
  EXPECT_EQ(c->getPosWithY({2, 1, 3}, -3), eng::Vector3(2, 0, 3));
  EXPECT_EQ(c->getPosWithY({2, 1, 3}, 0.5f), eng::Vector3(2, 1.5f, 3));
}

}  // namespace
