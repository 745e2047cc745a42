// Playing catch: where the catcher steps before it answers, how it throws or
// kicks the ball back, and how clearing its thrower ends the answer.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "engine/anim/animator.h"
#include "engine/math/vector.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "game/character/character.h"
#include "game/manager/main.h"
#include "game/manager/scene_util.h"
#include "game/reaction_scene.h"
#include "game/school_class.h"
#include "game/world/ball2.h"

namespace {

using game::Character;
using game::Main;
using reaction_scene::Field;
using st = Character::st;

// The strike's trigger is taken by the animator in the frame it is fired: the
// state it leads into shows it.
bool playsOrEnters(const Character& c, std::string_view state) {
  // Looks at the next state too, because during a blend the strike is not yet the current one. A
  // body without an animator counts as not playing.
  auto* animator = c.anim ? c.anim->getComponent<eng::Animator>() : nullptr;
  return animator && (animator->getCurrentState(0).isName(state) || animator->getNextState(0).isName(state));
}

// Builds the moment just after a catch, so that goCatchBall can be called directly. If the ball
// cannot be made, the constructor returns early and ready() is false, so a test must assert
// ready() before it uses the ball.
struct Catch {
  Field f{2};
  Character* catcher = nullptr;
  Character* thrower = nullptr;
  eng::SceneObject* ball = nullptr;

  // The thrower on the field, the catcher `metres` along +x holding the
  // caught ball as the catch leaves it: kinematic, a trigger, in hand.
  Catch(float metres, const std::string& ballName) {
    thrower = &f.put(1, {0, 0, 0});
    catcher = &f.put(0, {metres, 0, 0});
    walkers::cameraNear(*catcher);
    ball = f.run.scene().instantiate(ballName, catcher->transform().position(), eng::Quaternion::identity());
    if (!ball) return;
    ball->setName(game::withoutClone(ball->name()));
    if (auto* body = game::componentAt<eng::Rigidbody>(ball)) body->setKinematic(true);
    if (auto* sphere = game::componentAt<eng::SphereCollider>(ball)) sphere->setTrigger(true);
    // The soccer ball hangs on the catcher's own transform, 0.15 above its origin, while the
    // basketball goes into the right hand. Either way the ball has a parent that the throw must
    // remove.
    if (ballName == "sball") {
      ball->transform().setParent(&catcher->transform(), false);
      ball->transform().setLocalPosition({0, 0.15f, 0});
    } else {
      catcher->itemEquipRightHand(ball);
    }
    // These three fields are what the answer works from: the ball held, the item state and the
    // roster number to throw back to. After the throw they are empty, -1 and, a little later, -1.
    catcher->holdItem = ball;
    catcher->isItemHave = 5;
    catcher->targetNo = thrower->no;
  }
  bool ready() const { return f.ready() && ball; }
};

TEST(CatchBall, TheCatcherStepsIntoPlaceAndSendsTheBallBackAtTheThrower) {
  struct Case {
    const char* what;
    float metres;
    const char* ball;
    bool far;
    const char* trigger;
  };
  const Case cases[] = {
      {"a soccer ball 12 m away: walks toward the thrower, kicks", 12, "sball", true, "Kick"},
      {"a basketball 5 m away: shuffles on the spot, swings", 5, "bball", false, "Swing3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Catch t(c.metres, c.ball);
    ASSERT_TRUE(t.ready());
    const eng::Vector3 start = t.catcher->transform().position();
    t.catcher->goCatchBall();
    EXPECT_EQ(t.catcher->state, static_cast<int>(st::catchball));
    EXPECT_TRUE(t.catcher->wait) << "held still while it turns to the thrower";

    // The step: planned after the 2-3 s turn.
    ASSERT_TRUE(t.f.run.runUntil([&] { return !t.catcher->wait; }, 3.1));
    const eng::Vector3 thrower = t.thrower->transform().position();
    // From 12 m the goal lies near the thrower and the speed is a walk or faster; from 5 m it lies
    // near the starting place and the speed stays low.
    if (c.far) {
      EXPECT_GE(t.catcher->speed, 1.5f);
      EXPECT_LE(t.catcher->speed, 3.0f);
      EXPECT_LT(eng::Vector3::distance(t.catcher->goalPos, thrower), 3.0f);
    } else {
      EXPECT_GE(t.catcher->speed, 0.4f);
      EXPECT_LE(t.catcher->speed, 1.3f);
      EXPECT_LT(eng::Vector3::distance(t.catcher->goalPos, start), 3.0f);
    }

    // The answer: the strike's trigger, then the ball flies from the hand.
    bool kicked = false;
    bool swung = false;
    ASSERT_TRUE(t.f.run.runUntil(
        [&] {
          kicked = kicked || playsOrEnters(*t.catcher, "Kick");
          swung = swung || playsOrEnters(*t.catcher, "Swing3");
          return !t.catcher->holdItem;
        },
        30));
    EXPECT_EQ(kicked, std::string(c.trigger) == "Kick");
    EXPECT_EQ(swung, std::string(c.trigger) == "Swing3");
    EXPECT_EQ(t.catcher->isItemHave, -1);
    EXPECT_EQ(t.ball->transform().parent(), nullptr);
    auto* flight = game::componentAt<game::ball2>(t.ball);
    ASSERT_NE(flight, nullptr);
    EXPECT_EQ(flight->owner, t.catcher->no);
    // Read as soon as the ball is released, while the flight still has its full time.
    EXPECT_EQ(flight->timer, 5);
    auto* body = game::componentAt<eng::Rigidbody>(t.ball);
    ASSERT_NE(body, nullptr);
    EXPECT_FALSE(body->isKinematic());
    EXPECT_FALSE(body->useGravity());
    EXPECT_FALSE(game::componentAt<eng::SphereCollider>(t.ball)->isTrigger());
    EXPECT_EQ(reaction_scene::Field::balloon(*t.catcher), "Here,\ncatch!");
    t.f.run.runFrames(2);
    // The throw aims one unit above the thrower's origin. A dot product over 0.95 allows about 18
    // degrees between the flight and that line, and the two frames before it let the ball get its
    // velocity.
    const eng::Vector3 aim = t.thrower->transform().position() + eng::Vector3::up() - t.ball->transform().position();
    EXPECT_GT(eng::Vector3::dot(body->velocity().normalized(), aim.normalized()), 0.95f);

    // Then free time, the thrower forgotten.
    ASSERT_TRUE(t.f.run.runUntil([&] { return t.catcher->targetNo == -1; }, 3.1));
    EXPECT_NE(t.catcher->state, static_cast<int>(st::catchball));
  }
}

// The answer looks its thrower up again as it goes on, so clearing targetNo ends it at the next
// stage. It then stops where it is: the state stays catchball and the ball stays held, with no
// change to free time.
TEST(CatchBall, ACatcherWhoseThrowerIsClearedStopsWithoutAThrowOrAHandOver) {
  struct Case {
    const char* what;
    int targetNo;
    double after;  // seconds into the answer
  };
  // The turn lasts 2 to 3 s, so 1.0 s always falls inside it and 3.1 s always after it. Number 400
  // shows that a number outside the roster is treated like no thrower.
  const Case cases[] = {
      {"cleared during the turn", -1, 1.0},
      {"cleared during the step", -1, 3.1},
      {"a roster number past the roster", 400, 1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Catch t(5, "sball");
    ASSERT_TRUE(t.ready());
    t.catcher->goCatchBall();
    t.f.run.runSeconds(c.after);
    t.catcher->targetNo = c.targetNo;
    t.f.run.runSeconds(6);
    EXPECT_EQ(t.catcher->state, static_cast<int>(st::catchball));
    EXPECT_TRUE(t.catcher->holdItem) << "the ball still in hand";
    EXPECT_NE(reaction_scene::Field::balloon(*t.catcher), "Here,\ncatch!");
  }
}

}  // namespace
