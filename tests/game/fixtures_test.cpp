// Rows 21 to 31 of the player's table: the nurse's scale and rod, the dress
// stand and the balls, the bus stops, the school-shop counter, mounting a
// vehicle, reloading, the photo booth and the swings.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/math/mathx.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "game/combat/weapon.h"
#include "game/manager/main2.h"
#include "game/manager/scene_util.h"
#include "game/fixture_rows.h"
#include "game/walkers.h"

namespace {

using game::Character;
using game::Main;
using fixture_rows::RowOutcome;
using fixture_rows::Stand;

// Places in the table count from 1 and both ends are included. Most tests run the whole range, so
// they also check which row wins when several could act.
constexpr int kFirst = 21;
constexpr int kLast = 31;

TEST(Fixtures, TheScaleAndTheRodReadBySexModelAndACarriedCharacter) {
  Stand s{1};
  ASSERT_TRUE(s.ready() && s.p.nurse3 && s.p.nurse2);
  Character& carried = s.f.put(0, {0, 0, 6});
  // One reading at the scale (weight true) or at the rod, with the exact text the player must say.
  struct Case {
    bool weight;
    int sex, model;
    float height;
    float carriedHeight;  // 0: nobody carried
    bool english;
    const char* said;
  } cases[] = {
      {true, 0, 0, 1.0f, 0, true, "My weight is\n53.0kg"},
      {true, 1, 2, 1.1f, 0, true, "My weight is\n61.4kg"},
      // The carried one's height counts with the player's own factor, after the model's.
      {true, 0, 1, 1.0f, 0.9f, true, "My weight is\n99.6kg"},
      {true, 0, 0, 1.0f, 0, false, "体重53kg"},
      {false, 0, 3, 1.0f, 0, true, "My height is\n142.2cm"},
      {false, 1, 1, 1.0f, 0, true, "My height is\n161.5cm"},
      {false, 0, 0, 1.0f, 0, false, "身高158cm"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.said);
    Main::English = k.english;
    const eng::SceneObject& station = k.weight ? *s.p.nurse3 : *s.p.nurse2;
    // Set off to the side of the station, so the equal positions at the end prove that pressing A
    // moved the player onto it.
    s.at(station.transform().position() + eng::Vector3(0.3f, 0, 0.3f));
    s.p.sex = k.sex;
    s.p.model = k.model;
    s.p.height = k.height;
    carried.height = k.carriedHeight;
    // isDakko holds the roster number of the carried character, or -1 for nobody. Only the third
    // case carries one.
    s.p.isDakko = k.carriedHeight > 0 ? carried.no : -1;
    // The first pass has no click and must only offer the prompt. The second, with A pressed,
    // takes the reading.
    EXPECT_EQ(s.rows(kFirst, kLast), RowOutcome::endFrame);
    EXPECT_EQ(s.prompt(), k.english ? (k.weight ? "(A)Mesure Weight" : "(A)Mesure Height")
                                    : Main::TL(k.weight ? "(A)测量体重" : "(A)测量身高"));
    s.press('A');
    s.rows(kFirst, kLast);
    EXPECT_EQ(s.balloon(), Main::TL(k.said));
    EXPECT_EQ(s.p.transform().position(), station.transform().position());
  }
}

TEST(Fixtures, ABallsPromptWinsOverTheDressStandUnlessAChangesTheCostume) {
  Stand s;
  ASSERT_TRUE(s.ready() && s.p.dress && s.p.ball);
  const eng::Vector3 stand = s.p.dress->transform().position();
  // The player ends up 0.1 from the stand and 0.2 from the ball, so both rows apply. The ball's
  // row comes later and overwrites the prompt, unless A lets the stand end the frame first.
  s.p.ball->transform().setPosition(stand + eng::Vector3(0.3f, 0, 0));
  s.at(stand + eng::Vector3(0.1f, 0, 0));
  EXPECT_EQ(s.rows(kFirst, kLast), RowOutcome::endFrame);
  EXPECT_EQ(s.prompt(), "(A)脚踢球");
  s.p.sex = 0;
  s.p.model = 0;
  // The last costume before the gap: one step on would be 13, and the skip carries it to 30.
  s.p.cosNo = 12;
  s.press('A');
  EXPECT_EQ(s.rows(kFirst, kLast), RowOutcome::endFrame);
  EXPECT_EQ(s.prompt(), "(A)Change Costume");
  EXPECT_EQ(s.p.cosNo, 30) << "a woman's costumes skip 13 to 29, as at the locker";
}

TEST(Fixtures, TheBusStopSeatsThePlayerAndTheDraggedBody) {
  Stand s{1};
  ASSERT_TRUE(s.ready());
  const auto* spots = game::componentAt<game::Main2>(s.p.main2);
  // The size is checked first because way point 30 is the stop used below.
  ASSERT_TRUE(spots && spots->wayPoints.size() > 30 && spots->wayPoints[30]);
  eng::SceneObject* seat = s.find("/bus/seat");
  ASSERT_TRUE(seat);
  Character& body = s.f.put(0, {});
  body.isDead = true;
  s.at(spots->wayPoints[30]->transform().position() + eng::Vector3(0.4f, 0, 0));
  body.transform().setPosition(s.p.transform().position() + eng::Vector3(0, 0, 0.8f));
  // isDrag holds the roster number of the dragged body, which is how the bus row knows whom to
  // seat along with the player.
  s.p.isDrag = body.no;
  EXPECT_EQ(s.rows(kFirst, kLast), RowOutcome::endFrame);
  EXPECT_EQ(s.prompt(), "(A)Take the Bus");
  s.press('A');
  s.rows(kFirst, kLast);
  EXPECT_TRUE(s.p.isBus);
  EXPECT_EQ(s.p.busName, "bus");
  EXPECT_EQ(s.p.transform().parent(), &seat->transform());
  // The player sits exactly at the seat's origin and, as its child, moves with the bus. For the
  // body only the parent is checked.
  EXPECT_EQ(s.p.transform().localPosition(), eng::Vector3());
  EXPECT_EQ(body.transform().parent(), &seat->transform());
}

// The shop counter with a clerk, shared by the two tests below. clerk stays null when the scene or
// the shop is missing, so each test asserts on it before anything else.
struct Counter {
  Stand s{1};
  Character* clerk = nullptr;
  eng::Vector3 counter;

  Counter() {
    if (!s.ready() || !s.p.shop) return;
    counter = s.p.shop->transform().position();
    clerk = &s.f.put(0, {}, 2);
    // Tells the game which roster number is the clerk; the counter's rows depend on this person
    // being near.
    Main::shopperNo = clerk->no;
  }
  // Run before each case. It lets go of any dragged body, moves the clerk and empties the clerk's
  // purse, so that the purse afterwards holds just this case's takings.
  void setUp(float clerkDistance, int money) {
    s.free();
    clerk->transform().setPosition(counter + eng::Vector3(clerkDistance, 0, 0));
    clerk->money = 0;
    s.at(counter + eng::Vector3(0, 0, 0.3f));
    s.p.money = money;
  }
  // A fresh dead body of `type` at roster number `no`, dragged by the player.
  Character* drag(int no, int type) {
    Character* body = walkers::place(s.f.run, no, counter + eng::Vector3(0, 0, 1), type);
    if (!body) return nullptr;
    body->isDead = true;
    s.p.isDrag = no;
    return body;
  }
  // Sets the magazines in the gun's own record only. The player keeps a separate count, which the
  // test has to set itself.
  game::weapon* holdGun(int magazine) {
    s.p.holdItem = game::instantiateNamed("Pistol", counter, eng::Quaternion::identity());
    auto* record = game::componentAt<game::weapon>(s.p.holdItem);
    if (record) record->magazine = magazine;
    return record;
  }
};

TEST(Fixtures, TheCounterBuysZombiesByKindAndLanguageOnlyWithAClerkAtHand) {
  Counter c;
  ASSERT_TRUE(c.clerk);
  // The clerk is too far away at 2.1 and near enough at 1.5. Type 54 brings 200 in Chinese but 100
  // in English, while type 50 brings 100 in Chinese.
  struct Case {
    float clerkAt;
    int type;
    bool english;
    const char* prompt;
    int paid;
  } cases[] = {
      {2.1f, 54, true, "You can't buy\nbecause no clerk", 0},
      {2.1f, 54, false, "没有店员\n买不到", 0},
      {1.5f, 54, false, "(A)卖僵尸(+$2)", 200},
      {1.5f, 50, false, "(A)卖僵尸(+$1)", 100},
      {1.5f, 54, true, "(A)sell zombie(+$1)", 100},
  };
  // Raised before each use, so the bodies get numbers 21 to 25. The unsold ones stay on the
  // roster, and a reused number would clash with them.
  int no = 20;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.prompt);
    Main::English = k.english;
    c.setUp(k.clerkAt, 0);
    ASSERT_TRUE(c.drag(++no, k.type));
    // A is pressed in the cases without a clerk too, so the zero payment there is a refusal and
    // not a missing click.
    c.s.press('A');
    EXPECT_EQ(c.s.rows(kFirst, kLast), RowOutcome::endFrame);
    EXPECT_EQ(c.s.prompt(), k.english ? k.prompt : Main::TL(k.prompt));
    // Money is counted in hundredths of a dollar: "+$2" on the prompt pays 200.
    EXPECT_EQ(c.s.p.money, k.paid);
    EXPECT_EQ(c.s.p.isDrag, k.paid ? -1 : no);
    // A sold spawned zombie leaves the roster.
    EXPECT_EQ(Main::rosterCharacter(no) == nullptr, k.paid > 0);
  }
}

TEST(Fixtures, BulletsCostFiveDollarsAndReloadingNeedsBothMagazines) {
  Counter c;
  ASSERT_TRUE(c.clerk);
  Main::English = true;
  // $5 is 500 in the player's money, so 499 is one short and 500 is just enough. The failed
  // purchase must leave money and magazines as they were.
  struct Case {
    int money;
    const char* prompt;
    int moneyAfter, magazineAfter;
  } cases[] = {{499, "bullets:Not enough money($5)", 499, 0}, {500, "(A)Buy bullets($5)", 0, 1}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.money);
    c.setUp(1.5f, k.money);
    game::weapon* record = c.holdGun(0);
    ASSERT_TRUE(record);
    c.s.p.magazine = 0;
    c.s.p.reload = 5;
    c.s.press('A');
    EXPECT_EQ(c.s.rows(kFirst, kLast), RowOutcome::endFrame);
    EXPECT_EQ(c.s.prompt(), k.prompt);
    EXPECT_EQ(c.s.p.money, k.moneyAfter);
    EXPECT_EQ(c.s.p.magazine, k.magazineAfter);
    EXPECT_EQ(record->magazine, k.magazineAfter);
    // What the player pays goes to the clerk: 500 - 0 = 500 after the sale, 499 - 499 = 0 after
    // the refusal.
    EXPECT_EQ(c.clerk->money, k.money - k.moneyAfter);
  }

  c.setUp(1.5f, 0);
  // Five metres away from the counter, so that the shop's row does not take the frame before the
  // reload row is reached.
  c.s.at(c.counter + eng::Vector3(0, 0, 5));
  game::weapon* record = c.holdGun(0);
  // The two counts disagree on purpose: the player's says one magazine, the gun's record says
  // none. The prompt still appears and the row still ends the frame, but nothing is loaded.
  c.s.p.magazine = 1;
  c.s.p.reload = 0;
  c.s.press('A');
  EXPECT_EQ(c.s.rows(kFirst, kLast), RowOutcome::endFrame);
  EXPECT_EQ(c.s.prompt2(), "(A)Reload");
  EXPECT_EQ(c.s.p.reload, 0) << "the gun's own record has no magazine left";
  record->magazine = 1;
  c.s.press('A');
  c.s.rows(kFirst, kLast);
  // With a magazine in both counts the reload goes through: one magazine is spent, and both the
  // player's count and the record's go up to the gun's maximum.
  EXPECT_EQ(c.s.p.reload, record->maxBullets);
  EXPECT_EQ(record->bullets, record->maxBullets);
  EXPECT_EQ(c.s.p.magazine, 0);
  EXPECT_EQ(record->magazine, 0);
}

TEST(Fixtures, AVehicleInReachIsOfferedByItsOwnNameAndItsKindAskedFor) {
  Stand s;
  ASSERT_TRUE(s.ready() && s.p.mobiles.size() > 3 && s.p.mobiles[3]);
  const eng::SceneObject& jeep = *s.p.mobiles[3];
  for (bool english : {true, false}) {
    SCOPED_TRACE(english);
    Main::English = english;
    s.at(jeep.transform().position() + eng::Vector3(1.5f, 0, 0));
    // Two lists share one index: the player's mobiles hold the vehicle objects, the manager's hold
    // the rider's roster number, with -1 for an empty seat.
    s.m.mobiles[3] = 20;
    EXPECT_NE(s.rows(kFirst, kLast), RowOutcome::endFrame) << "a vehicle with a rider is skipped";
    s.m.mobiles[3] = -1;
    // An object with nothing but the name "cart" is enough to count as pushing it.
    s.p.holdItem = s.f.run.scene().createObject("cart");
    EXPECT_NE(s.rows(kFirst, kLast), RowOutcome::endFrame) << "not while pushing the cart";
    s.p.holdItem = {};
    // Cleared in each pass, so that the 3 read below comes from this click and not from the
    // previous language.
    s.p.mobileNo = -1;
    s.press('A');
    EXPECT_EQ(s.rows(kFirst, kLast), RowOutcome::endFrame);
    // Only the words around it change with the language; the vehicle's own name stays Chinese in
    // the English prompt.
    EXPECT_EQ(s.prompt(), english ? "(A)Ride 吉普车" : Main::TL("(A)吉普车乘坐"));
    EXPECT_EQ(s.p.mobileNo, 3);
    s.p.isMobile = false;
  }
}

TEST(Fixtures, TheSwingsSwingWhileRiddenAndBoardFromTheirTriggers) {
  Stand s;
  ASSERT_TRUE(s.ready() && s.m.swing2);
  eng::SceneObject* trigger = nullptr;
  // The trigger is a child that bears the same name as the swing's field, so it is looked for
  // below the swing and not in the whole scene.
  for (eng::Transform* child : s.m.swing2->transform().children())
    if (child->gameObject().name() == "swing2") trigger = &child->gameObject();
  ASSERT_TRUE(trigger);
  s.at(trigger->transform().position());
  // Put into the player's sensor by hand, in place of walking into the trigger.
  s.p.pickupItemObj = trigger;
  EXPECT_EQ(s.rows(kFirst, kLast), RowOutcome::endFrame);
  EXPECT_EQ(s.prompt(), "(A)play on a swing");
  s.press('A');
  s.rows(kFirst, kLast);
  ASSERT_TRUE(s.m.onSwing2);
  EXPECT_TRUE(s.p.isSitdown);
  EXPECT_EQ(s.p.transform().parent(), &trigger->transform());
  // One 60th of a second short of 1, so a single pass of the rows brings the axis to 1.
  s.m.swing_axis2 = 1.0f - 1.0f / 60;
  EXPECT_EQ(s.rows(kFirst, kLast), RowOutcome::goOn) << "a ridden swing lets the later rows act";
  EXPECT_NEAR(s.m.swing_axis2, 1.0f, 1e-4f);
  // The angle is the sine of the axis in radians, turned into degrees: sin(1) is about 0.841, or
  // about 48.2 degrees around x.
  EXPECT_LT(eng::Quaternion::angle(s.m.swing2->transform().localRotation(),
                                   eng::Quaternion::euler(std::sin(1.0f) * eng::kRad2Deg, 0, 0)),
            0.05f);
  EXPECT_NEAR(s.p.transform().localPosition().y, -0.8f, 1e-5f);
}

}  // namespace

namespace {

TEST(Fixtures, TheMissionRewardNeedsTheLivingPrincipalAtTheDesk) {
  Stand s;
  ASSERT_TRUE(s.ready() && s.p.principalDesk);
  const int principalNo = Main::TeacherStartNo + Main::classMax + 1;
  const eng::Vector3 desk = s.p.principalDesk->transform().position();
  Character* principal = walkers::place(s.f.run, principalNo, desk + eng::Vector3(0, 0, 1.2f), 3);
  ASSERT_TRUE(principal);
  // 1 is a reward waiting to be collected; collecting it turns the entry to 2.
  s.m.mis1.locked[0] = 1;
  s.at(desk + eng::Vector3(0, 0, 0.5f));
  principal->isDead = true;
  // Only rows 21 to 23 are run. The helper returns the last row that acted, so a later row could
  // otherwise hide the notApplicable expected here.
  EXPECT_EQ(s.rows(kFirst, 23), RowOutcome::notApplicable);
  principal->isDead = false;
  EXPECT_EQ(s.rows(kFirst, 23), RowOutcome::endFrame);
  EXPECT_EQ(s.prompt(), "(A)Get the mission reward");
  s.press('A');
  s.rows(kFirst, 23);
  EXPECT_EQ(s.m.mis1.locked[0], 2);
}

TEST(Fixtures, ThePhotoBoothPosesOnlyThoseFreeToPoseWithinThreeMetres) {
  Stand s{4};
  ASSERT_TRUE(s.ready());
  s.f.putPlayer({});
  s.free();
  // The first two stand just inside and just outside three metres. The other two are only 2 m
  // away, so what keeps them from posing is the toilet state or being dragged, not the distance.
  struct Case {
    eng::Vector3 at;
    int state;
    bool dragged;
    bool poses;
  } cases[] = {{{0, 0, 2.9f}, 0, false, true},
               {{0, 0, 3.1f}, 0, false, false},
               {{2, 0, 0}, static_cast<int>(Character::st::actToilet), false, false},
               {{-2, 0, 0}, 0, true, false}};
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    Character& c = s.f.put(static_cast<int>(i), cases[i].at);
    c.state = cases[i].state;
    // Starts at zero, so a value between 2 and 7 afterwards can only come from the pose.
    c.timer4 = 0;
    if (cases[i].dragged) s.p.isDrag = c.no;
  }
  s.m.inPrecra = true;
  s.press('B');
  EXPECT_EQ(s.rows(kFirst, kLast), RowOutcome::endFrame);
  EXPECT_EQ(s.prompt2(), "(A)capture (B)pose (R)cap+SNS");
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    const Character& c = s.f.at(static_cast<int>(i));
    // Compares the whole range test with the expected answer, so it also fails when somebody poses
    // who should not.
    EXPECT_EQ(c.timer4 >= 2 && c.timer4 <= 7, cases[i].poses);
    if (cases[i].poses) {
      // Those who pose are turned to face -z, whichever way they stood before.
      EXPECT_LT(eng::Quaternion::angle(c.transform().rotation(), eng::Quaternion::euler(0, 180, 0)), 0.01f);
    }
  }
  EXPECT_GE(s.p.timer4, 2) << "the player poses too";
}

}  // namespace
