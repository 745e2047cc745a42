// The town's cars on the real school: the route they choose, how many there
// are, what makes them stop or run someone over, and how they take hits.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/text_mesh.h"
#include "engine/scene/object.h"
#include "game/character/character.h"
#include "game/game_fixture.h"
#include "game/manager/main.h"
#include "game/walkers.h"
#include "game/world/car.h"
#include "game/world/car_ai.h"
#include "game/world/point.h"
#include "game/world/tram.h"

namespace {

using game::Car;
using game::CarAI;
using game_test::GameRun;

// Far from every road: nothing touches a car driven here but what a test puts there.
const eng::Vector3 kLonelyRoad{150, 0, 300};

// The school with its traffic running, plus shortcuts to the first car, the manager and the
// player. Pointers stay null when something is missing, so tests assert ready() before using them.
// `run` is declared first and the constructor fills the rest from it.
struct Town {
  // A lower frame rate makes long waits cheaper, but secondsStopped() counts in sixtieths and fits
  // the default rate alone.
  explicit Town(float fps = 60) : run(1, fps) {
    walkers::startUp(run);
    if (eng::SceneObject* o = run.find("/CarAI")) traffic = o->getComponent<CarAI>();
    if (traffic && !traffic->cars.empty()) car = traffic->cars[0]->getComponent<Car>();
    main = run.main();
    player = run.character(2);
  }
  bool ready() const { return traffic && car && main && player; }

  // The car alone on the lonely road, heading +z at full speed toward route
  // point 2 (far to the south-west of it), no stop running.
  void alone() {
    // Clears what an earlier contact may have left: a running stop, a reduced brake, a route under
    // way. `hp` is not touched, so a test that damages the car has to set it itself.
    car->transform().setPositionAndRotation(kLonelyRoad, eng::Quaternion::identity());
    car->next = 2;
    car->old = 1;
    car->stopFlag = false;
    // Puts the next decision tick a little ahead, so the car does not choose a new route point in
    // the frame that follows.
    car->timer = 0.1f;
    car->brake = 1;
    run.runFrames(1);
  }
  // Seconds until a stop that is running ends (the next tick clears the flag).
  double secondsStopped() {
    // Gives 0 for a car that is not stopped. The cap of 600 frames, 10 s, makes a stop that never
    // ends fail the test instead of hanging it.
    int frames = 0;
    while (car->stopFlag && frames < 600) {
      run.runFrames(1);
      ++frames;
    }
    return frames / 60.0;
  }

  GameRun run;
  CarAI* traffic = nullptr;
  Car* car = nullptr;
  game::Main* main = nullptr;
  game::Character* player = nullptr;
};

// Texts already marked for destruction are left out, since they can still be found in the scene
// until their removal is carried out.
std::vector<game::point*> liveTexts(GameRun& run) {
  std::vector<game::point*> out;
  for (game::point* p : run.scene().findAllComponents<game::point>())
    if (!p->gameObject().destroyPending()) out.push_back(p);
  return out;
}

// Looks at direct children alone and compares whole names; children awaiting destruction do not
// count.
int childrenNamed(const eng::SceneObject& parent, const std::string& name) {
  int n = 0;
  for (const eng::Transform* child : parent.transform().children())
    if (child->gameObject().name() == name && !child->gameObject().destroyPending()) ++n;
  return n;
}

TEST(Traffic, ACarTakesTheSlotsOfItsPointButNeverTurnsBack) {
  Town town;
  ASSERT_TRUE(town.ready());
  struct Row {
    int at, from;
    std::map<int, double> shares;  // successor -> expected share of the draws
  };
  // Each row puts the car at a point, coming from a neighbour. The last two have the way back in
  // different slots: refusing it must leave the other two equally likely wherever it stands.
  const Row rows[] = {
      {3, 4, {{2, 1.0}}},             // 3 has 4 and 2: back to 4 is refused
      {0, 1, {{7, 1.0}}},             // 0 has 1 and 7
      {2, 1, {{3, 0.5}, {5, 0.5}}},   // three successors, the way back in slot 2
      {10, 11, {{13, 0.5}, {5, 0.5}}},  // the way back in slot 0
  };
  Car& car = *town.car;
  constexpr int kTrials = 400;
  for (const Row& row : rows) {
    SCOPED_TRACE("at point " + std::to_string(row.at) + " from " + std::to_string(row.from));
    std::map<int, int> taken;
    for (int trial = 0; trial < kTrials; ++trial) {
      car.next = row.at;
      car.old = row.from;
      // Standing on its point with the timer run out, the car has to choose in this very call.
      // onFrame() is called directly, so 400 draws need no simulated driving.
      car.transform().setPosition(town.traffic->point(row.at)->transform().position());
      car.timer = 0;
      car.onFrame();
      // `old` takes the value of the point just reached, which proves that a choice was made and
      // that `next` is a fresh draw.
      ASSERT_EQ(car.old, row.at);
      ++taken[car.next];
    }
    // Catches the forbidden turn back as well as any point that is not a neighbour, even if drawn
    // once.
    for (const auto& [successor, count] : taken)
      EXPECT_TRUE(row.shares.count(successor)) << "went on to " << successor;
    // For a share of 0.5 the expected count is 200 of 400 with a spread of about 10, so 0.08
    // allows 32 draws either way, a little over three times the spread.
    for (const auto& [successor, share] : row.shares)
      EXPECT_NEAR(taken[successor] / static_cast<double>(kTrials), share, 0.08) << "to " << successor;
  }
}

// The count is written in one game and read in a second. Zero is a valid setting and must give an
// empty list, not a default.
TEST(Traffic, TheSavedCarCountTakesEffectAtTheNextStart) {
  for (int count : {0, 3, 15}) {
    SCOPED_TRACE(std::to_string(count) + " cars");
    {
      // The first game has to be gone before the second starts, hence the inner block. The count
      // is set, then saved, then the data is kept past the end of this run.
      GameRun first;
      first.startUp();
      ASSERT_TRUE(first.main());
      first.main()->env1.cars = count;
      ASSERT_TRUE(first.main()->envSave());
      first.keepData();
    }
    GameRun second(1, 60, "School", false);
    eng::SceneObject* root = second.find("/CarAI");
    ASSERT_TRUE(root);
    const CarAI* traffic = root->getComponent<CarAI>();
    ASSERT_TRUE(traffic);
    EXPECT_EQ(traffic->carMax, count);
    ASSERT_EQ(traffic->cars.size(), static_cast<std::size_t>(count));
    // Each entry must be a live object, made from one of the two car kinds, hung under the CarAI
    // object and carrying the Car component.
    for (const eng::ObjectRef& car : traffic->cars) {
      ASSERT_TRUE(car);
      EXPECT_TRUE(car->name() == "Car" || car->name() == "Car2") << car->name();
      EXPECT_EQ(car->transform().parent(), &root->transform());
      EXPECT_TRUE(car->getComponent<Car>());
    }
  }
}

TEST(Traffic, WhatACarMeetsStopsItRunsThePlayerOverOrNothing) {
  Town town;
  ASSERT_TRUE(town.ready());
  eng::SceneObject* tramObject = town.run.find("/Tram");
  ASSERT_TRUE(tramObject);
  // The tram must not drive off by itself while its collider is borrowed for contacts; switching
  // off the component leaves the collider usable.
  tramObject->getComponent<game::tram>()->setEnabled(false);
  eng::Collider* tramTrigger = tramObject->getComponent<eng::BoxCollider>();
  game::Character* pedestrian = town.run.character(0);
  ASSERT_TRUE(pedestrian && tramTrigger);
  ASSERT_EQ(pedestrian->gameObject().name(), "npc");
  eng::Collider* pedestrianBody = pedestrian->gameObject().getComponentInChildren<eng::Collider>();
  eng::Collider* playerBody = town.player->gameObject().getComponent<eng::CharacterController>();
  ASSERT_TRUE(pedestrianBody && playerBody);
  // Takes the second car, so the setting in force has to give at least two.
  eng::Collider* otherCar = town.traffic->cars[1]->getComponent<eng::BoxCollider>();

  Car& car = *town.car;
  // The toucher `ahead` metres before the car along its heading, for this one contact.
  auto meet = [&](eng::Collider& other, float ahead) {
    // The toucher is put in place, reported by a direct call and put back before any frame runs,
    // so the physics does not add contacts of its own. A negative `ahead` places it behind the
    // car.
    eng::Transform& t = other.gameObject().transform();
    const eng::Vector3 was = t.position();
    t.setPosition(car.transform().position() + car.transform().forward() * ahead);
    car.onTriggerEnter(other);
    t.setPosition(was);
  };
  struct Row {
    const char* what;
    std::function<void()> contact;
    double stopSeconds;  // 0: the car drives on
    float playerHpLoss;
  };
  // Vehicles count when they are far enough in front: 0.6 m stops the car for 1 s, 0.4 m and 0 m
  // do not. A pedestrian stops it for 2 s even from behind. The player does not stop it but loses
  // 10 * 1.3 = 13 hp on foot and nothing while riding.
  const Row rows[] = {
      {"the tram 0.6 m ahead", [&] { meet(*tramTrigger, 0.6f); }, 1, 0},
      {"the tram 0.4 m ahead", [&] { meet(*tramTrigger, 0.4f); }, 0, 0},
      {"the tram beside", [&] { meet(*tramTrigger, 0); }, 0, 0},
      {"another car 0.6 m ahead", [&] { meet(*otherCar, 0.6f); }, 1, 0},
      {"a pedestrian behind", [&] { meet(*pedestrianBody, -3); }, 2, 0},
      // getDamage2 weighs every hit by 1.3: the car's 10 take 13.
      {"the player on foot", [&] { meet(*playerBody, 1); }, 0, 13},
      {"the player riding", [&] { town.player->isBus = true; meet(*playerBody, 1); }, 0, 0},
      {"a second contact during a stop",
       [&] {
         // The tram starts a stop of 1 s and half of it passes. The pedestrian's 2 s must neither
         // restart nor extend it, so 0.5 s remain to be measured.
         meet(*tramTrigger, 0.6f);
         town.run.runSeconds(0.5);
         meet(*pedestrianBody, 1);
       },
       0.5, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // Rows share one town. Without this reset the riding row's `isBus` would shield the player in
    // later rows, and an earlier hit would count in the next row's loss.
    town.alone();
    town.player->isBus = false;
    town.player->timer3 = 0;
    town.player->hp = 100;
    row.contact();
    // 0.05 s is three frames at 60 frames a second, room for the tick that clears the flag.
    EXPECT_NEAR(town.secondsStopped(), row.stopSeconds, 0.05);
    EXPECT_FLOAT_EQ(100 - town.player->hp, row.playerHpLoss);
  }
}

TEST(Traffic, ACarDrivingUpToAPersonInTheRoadStopsBeforeIt) {
  Town town;
  ASSERT_TRUE(town.ready());
  game::Character* pedestrian = town.run.character(0);
  ASSERT_TRUE(pedestrian);
  town.alone();
  const eng::Transform& car = town.car->transform();
  // Here the contact comes from the car's own driving, not from a direct call: it starts 12 m
  // short and has 3 s to notice the pedestrian.
  pedestrian->transform().setPosition(car.position() + car.forward() * 12);
  ASSERT_TRUE(town.run.runUntil([&] { return town.car->stopFlag; }, 3));
  // Shorter than the 2 s a pedestrian stops a car for, so the car is still halted when the gap is
  // measured.
  town.run.runSeconds(1.5);
  // The distance along the car's heading, so a sideways offset does not make the gap look larger.
  const float gap = eng::Vector3::dot(pedestrian->transform().position() - car.position(), car.forward());
  EXPECT_GT(gap, 2.1f);  // the bonnet reaches 2.1 m ahead of the car's middle
  // alone() set the brake to 1; a stopped car has it at 0.1.
  EXPECT_FLOAT_EQ(town.car->brake, 0.1f);
}

TEST(Traffic, HitsShowTheirDamageThenSmokeThenOneExplosionAndAWreck) {
  // At 10 frames a second the 20 s take about 200 frames instead of 1200.
  Town town(10);  // the smoke's 20 s at a coarse step
  ASSERT_TRUE(town.ready());
  Car& car = *town.car;
  town.alone();
  auto* sound = dynamic_cast<eng::AudioSource*>(town.main->audioSource.get());
  ASSERT_TRUE(sound);
  const eng::Vector3 fw{1, 0, 0};

  for (const auto& [pow, text] : std::vector<std::pair<float, std::string>>{{5, "-5"}, {2.5f, "-2.5"}, {20, "-20"}}) {
    // Full again for each hit. The hardest leaves 100 - 20 = 80, and none of the three may bring
    // smoke, as the check after the loop confirms.
    car.hp = 100;
    // Read before the hit, because the car may move in the frame that follows.
    const eng::Vector3 at = car.transform().position() + car.offset;
    car.fire(fw, pow);
    std::vector<game::point*> texts = liveTexts(town.run);
    ASSERT_EQ(texts.size(), 1u);
    auto* mesh = texts[0]->gameObject().getComponent<eng::TextMesh>();
    // The text and its colour are checked after a frame of the game has run, the number of texts
    // straight after the hit.
    town.run.runFrames(1);
    EXPECT_EQ(mesh->text, text);
    EXPECT_EQ(mesh->color.r, 1);
    EXPECT_EQ(mesh->color.g, 1);
    EXPECT_EQ(mesh->color.b, 0);
    EXPECT_LT(eng::Vector3::distance(texts[0]->transform().position(), at), 0.4f);
    EXPECT_FLOAT_EQ(car.hp, 100 - pow);
    // Cleared away so that the next hit again finds exactly one text.
    town.run.scene().destroy(&texts[0]->gameObject());
    town.run.runFrames(1);
  }
  EXPECT_EQ(childrenNamed(car.gameObject(), "Smoke"), 0);

  // 6 - 5 leaves 1 hp: low enough for smoke, still above zero, so no explosion yet.
  car.hp = 6;
  car.fire(fw, 5);
  EXPECT_EQ(childrenNamed(car.gameObject(), "Smoke"), 1);
  EXPECT_EQ(childrenNamed(car.gameObject(), "Explosion"), 0);
  // The two waits bracket the smoke's life: still there after 19.5 s, gone after 20.5 s.
  town.run.runSeconds(19.5);
  EXPECT_EQ(childrenNamed(car.gameObject(), "Smoke"), 1);
  town.run.runSeconds(1);
  EXPECT_EQ(childrenNamed(car.gameObject(), "Smoke"), 0);

  // Silences what is still playing, so that the clip looked for below belongs to this explosion.
  sound->stop();
  // 1 - 5 takes the car below zero.
  car.fire(fw, 5);
  EXPECT_EQ(childrenNamed(car.gameObject(), "Smoke"), 0);  // smoke comes once
  EXPECT_EQ(childrenNamed(car.gameObject(), "Explosion"), 1);
  EXPECT_EQ(childrenNamed(car.gameObject(), "Eff_Fire_Fix"), 1);
  for (const eng::Transform* child : car.transform().children())
    if (child->gameObject().name() == "Explosion") {
      EXPECT_EQ(child->localScale(), (eng::Vector3{5, 5, 5}));
      EXPECT_EQ(child->localPosition(), car.offset);
    }
  bool boom = false;
  for (const eng::AudioSource::Voice& voice : sound->voices())
    boom = boom || (voice.clip && voice.clip->name == "se34");
  EXPECT_TRUE(boom);

  // The wreck: further hits only push, it drives no more and stops for nobody.
  auto* body = car.gameObject().getComponent<eng::Rigidbody>();
  ASSERT_TRUE(body);
  // Starts the body from rest, so the velocity measured below comes from this hit, along `fw`,
  // which is +x.
  body->setVelocity({});
  // Texts of the last hits may still be around, so the count is compared with itself instead of
  // with 0.
  const std::size_t textsBefore = liveTexts(town.run).size();
  car.fire(fw, 20);
  town.run.runFrames(1);
  EXPECT_GT(body->velocity().x, 0);
  EXPECT_EQ(liveTexts(town.run).size(), textsBefore);
  EXPECT_EQ(childrenNamed(car.gameObject(), "Explosion"), 1);
  // Takes the push away again; otherwise the wreck would slide and the position check below would
  // fail without any driving.
  body->setVelocity({});
  const eng::Vector3 wreckAt = car.transform().position();
  // The same contact stops a working car for 2 s; a wreck must ignore it.
  car.onTriggerEnter(*town.run.character(0)->gameObject().getComponentInChildren<eng::Collider>());
  town.run.runSeconds(1);
  EXPECT_FALSE(car.stopFlag);
  EXPECT_LT(eng::Vector3::distance(car.transform().position(), wreckAt), 0.01f);
}

TEST(Traffic, ACarOnThePointItDrivesToNeitherMovesNorTurnsThatFrame) {
  Town town;
  ASSERT_TRUE(town.ready());
  Car& car = *town.car;
  const eng::Quaternion facing = eng::Quaternion::euler(0, 37, 0);
  // On the point itself the way to go has length zero and gives no direction to turn to. An odd
  // angle of 37 degrees is used so that a reset to some default heading would show.
  car.transform().setPositionAndRotation(town.traffic->point(car.next)->transform().position(), facing);
  car.timer = 1;  // no decision tick this frame
  // Full speed, so it is not the brake that keeps the car in place.
  car.brake = 1;
  car.onFrame();
  EXPECT_EQ(car.transform().rotation(), facing);
  EXPECT_EQ(car.transform().position(), town.traffic->point(car.next)->transform().position());
}

// A broken route: the fault said once for all the cars and the tram, and
// none of them moves.
TEST(Traffic, CarsAndTheTramStandOnABrokenRoute) {
  struct Row {
    const char* what;
    std::function<void(CarAI&)> breakIt;
    const char* line;
  };
  // The first two rows fail on the number of points. The third keeps all 16 entries and empties
  // one, so the fault must name its index instead of a count.
  const Row rows[] = {
      {"a point short", [](CarAI& t) { t.pt.pop_back(); }, "CarAI: needs 16 route points, has 15"},
      {"no points", [](CarAI& t) { t.pt.clear(); }, "CarAI: needs 16 route points, has 0"},
      {"point 7 gone", [](CarAI& t) { t.pt[7] = {}; }, "CarAI: route point 7 is missing"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    GameRun run;
    CarAI* traffic = run.find("/CarAI")->getComponent<CarAI>();
    ASSERT_GE(traffic->cars.size(), 2u);
    // Broken before the first frame runs, so no car has yet driven on the intact route.
    row.breakIt(*traffic);
    // Two idle cars, apart (new cars all stand where they were made).
    traffic->cars[0]->transform().setPosition(kLonelyRoad);
    traffic->cars[1]->transform().setPosition(kLonelyRoad + eng::Vector3{10, 0, 0});
    // The other cars are switched off so they cannot touch or push the two that are watched.
    for (std::size_t i = 2; i < traffic->cars.size(); ++i) traffic->cars[i]->setActive(false);
    const eng::Vector3 tramBefore = run.find("/Tram")->transform().position();
    run.runSeconds(1);
    // Two cars and the tram use the route for a whole second, yet the fault is logged once.
    EXPECT_EQ(run.log.count(row.line), 1);
    EXPECT_LT(eng::Vector3::distance(traffic->cars[0]->transform().position(), kLonelyRoad), 0.01f);
    EXPECT_EQ(run.find("/Tram")->transform().position(), tramBefore);
  }
}

}  // namespace
