// Where the cast starts the day and the classroom furniture built for it.
#include <string>

#include "game/game_fixture.h"

namespace {

using game::Character;
using game::Main;
using game_test::GameRun;

// The tolerance is a straight-line distance and inclusive, 1 cm unless the caller says otherwise.
bool near(const eng::Vector3& a, const eng::Vector3& b, float tolerance = 0.01f) {
  return eng::Vector3::distance(a, b) <= tolerance;
}

// A body stands where it was put, its controller settled a few centimetres onto the ground.
bool standsAt(const Character* c, const eng::Vector3& spot) {
  const eng::Vector3 at = c->transform().position();
  return std::abs(at.x - spot.x) < 0.01f && std::abs(at.z - spot.z) < 0.01f && std::abs(at.y - spot.y) < 0.1f;
}

// Maps a student number to the seat anchor in the scene, eight seats to a room. Number 19 gives
// room 2, seat 3: "/School/ClassRoom (2)/Chair (3)". Index 0 carries no suffix, so number 0 is
// "/School/ClassRoom/Chair".
std::string chairPath(int r) {
  const int room = r / 8;
  const int seat = r % 8;
  return "/School/" + (room == 0 ? std::string("ClassRoom") : "ClassRoom (" + std::to_string(room) + ")") + "/" +
         (seat == 0 ? std::string("Chair") : "Chair (" + std::to_string(seat) + ")");
}

// A copy of a spot's place and turn, taken before play begins. It has to be a copy, because the
// seat anchors are reparented to the new chairs once the furniture is built.
struct Anchor {
  eng::Vector3 position;
  eng::Quaternion rotation;
};

TEST(StartPositions, DesksAndChairsAtTheirOffsets) {
  GameRun run;
  run.runFrames(1);
  std::vector<Anchor> anchors;
  // 48 seats are six rooms of eight. They are read while only the menu is up, before the furniture
  // exists.
  for (int r = 0; r < 48; ++r) {
    eng::SceneObject* anchor = run.find(chairPath(r));
    ASSERT_NE(anchor, nullptr) << r;
    anchors.push_back({anchor->transform().position(), anchor->transform().rotation()});
  }
  std::vector<Anchor> teacherSpots;
  for (int k = 0; k < 6; ++k) {
    eng::SceneObject* spot = run.find("/School/" + (k == 0 ? std::string("ClassRoom") : "ClassRoom (" + std::to_string(k) + ")") + "/Teacher");
    ASSERT_NE(spot, nullptr) << k;
    teacherSpots.push_back({spot->transform().position(), spot->transform().rotation()});
  }
  run.click("/Canvas/TopMenu/Button12");
  ASSERT_TRUE(run.runUntil([&] { return run.main()->loadComplete3; }, 3));

  ASSERT_EQ(Main::studentChair.size(), 48u);
  for (int r = 0; r < 48; ++r) {
    const Character* c = run.character(r);
    ASSERT_NE(c->myChair.get(), nullptr) << r;
    ASSERT_NE(c->myDesk.get(), nullptr) << r;
    const Anchor& a = anchors[static_cast<std::size_t>(r)];
    const eng::Transform& chair = c->myChair->transform();
    const eng::Transform& desk = c->myDesk->transform();
    EXPECT_EQ(chair.parent(), nullptr);
    EXPECT_EQ(desk.parent(), nullptr);
    // Offsets are turned by the anchor's rotation, so they follow the way the seat faces: the
    // chair 1.4 m behind the anchor and the desk 0.5 m behind, which leaves 0.9 m between them.
    EXPECT_TRUE(near(chair.position(), a.position + a.rotation * eng::Vector3{0, 0, -1.4f})) << r;
    EXPECT_TRUE(near(desk.position(), a.position + a.rotation * eng::Vector3{0, 0.02f, -0.5f})) << r;
    EXPECT_TRUE(near(chair.lossyScale(), {5, 5, 5}));
    // The anchor now rides with the chair it stood for.
    EXPECT_EQ(Main::studentChair[static_cast<std::size_t>(r)]->transform().parent(), &chair) << r;
    EXPECT_EQ(c->myChair->name(), "Chair");
    EXPECT_EQ(c->myDesk->name(), "desk02");
  }
  for (int k = 0; k < 6; ++k) {
    const std::string spotPath =
        "/School/" + (k == 0 ? std::string("ClassRoom") : "ClassRoom (" + std::to_string(k) + ")") + "/Teacher";
    // Searched below the teacher's spot, so unlike the students' desks this one stays a child of
    // its anchor.
    eng::Transform* desk = run.find(spotPath)->transform().find("desk01");
    ASSERT_NE(desk, nullptr) << k;
    const Anchor& a = teacherSpots[static_cast<std::size_t>(k)];
    EXPECT_TRUE(near(desk->position(), a.position + a.rotation * eng::Vector3{0.32f, 0, 2.22f})) << k;
  }
  // Numbers beyond the seated students get a fixed scene object or, like 57, nothing, so callers
  // must be ready for null.
  EXPECT_EQ(run.main()->getMyDesk(54), run.find("/School/shopChair"));
  EXPECT_EQ(run.main()->getMyDesk(56), run.find("/WayPoint/nurse"));
  EXPECT_EQ(run.main()->getMyDesk(57), nullptr);
}

TEST(StartPositions, StudentsStartAtTheirSpotsFlatsAndHouses) {
  GameRun run;
  run.runFrames(1);
  Main* main = run.main();
  run.click("/Canvas/TopMenu/Button12");
  ASSERT_TRUE(run.runUntil([&] { return main->loadComplete3; }, 3));
  // Pairs of character number and index into the manager's points. Number 2 is left out because it
  // is the player.
  const std::pair<int, std::size_t> spots[] = {{0, 9}, {1, 11}, {3, 16}};
  for (const auto& [r, point] : spots)
    EXPECT_TRUE(standsAt(run.character(r), main->points[point]->transform().position()))
        << r;
  for (int r = 4; r <= 7; ++r) {
    eng::SceneObject* home = run.find("/OneRooms/OneRoomM" + std::to_string(r) + "/home");
    ASSERT_NE(home, nullptr) << r;
    EXPECT_TRUE(standsAt(run.character(r), home->transform().position())) << r;
  }
  for (int r = 8; r <= 27; ++r) {
    // Houses are numbered from student 8 on: student 8 has myHome[0] and student 27 has
    // myHome[19].
    const eng::Transform& h = main->myHome[static_cast<std::size_t>(r - 8)]->transform();
    EXPECT_TRUE(standsAt(run.character(r), h.position() + h.forward() - h.right() * 4 + eng::Vector3{0, -2.8f, 0}))
        << r << " " << run.character(r)->transform().position().y << " " << h.position().y;
  }
  // Staff and the older students start within 4 m of one of the two spawn spots.
  for (int r : {28, 40, 48, 53, 55}) {
    const eng::Vector3 at = run.character(r)->transform().position();
    const float toSpawn = eng::Vector3::distance(at, main->Spawn->transform().position());
    const float toSpawn2 = eng::Vector3::distance(at, main->Spawn2->transform().position());
    // The offset is drawn per axis, up to 4 m each way, so the farthest corner is 4 times the
    // square root of two, about 5.66 m, from the spawn point. 1.4143 is rounded up to leave a
    // little room.
    EXPECT_LE(std::min(toSpawn, toSpawn2), 4 * 1.4143f) << r;
  }

  const eng::Vector3 player = run.character(2)->transform().position();
  // The player and number 57 are left where they are. No frame runs between reading and comparing,
  // so exact equality can be asked for.
  main->setStartPos(0, 2);
  EXPECT_EQ(run.character(2)->transform().position(), player);
  const eng::Vector3 crowd = run.character(57)->transform().position();
  main->setStartPos(40, 57);
  EXPECT_EQ(run.character(57)->transform().position(), crowd);

  // House 4 belongs to student 12: 1 m ahead, 4 m left and 2.8 m below its reference.
  run.character(12)->transform().setPosition({0, 50, 0});
  // The student was just lifted to y 50, so only a real move can pass. No frame follows, so the
  // body has not settled and the tight tolerance of near applies.
  main->setStartPos(0, 12);
  const eng::Transform& house4 = main->myHome[4]->transform();
  EXPECT_TRUE(near(run.character(12)->transform().position(),
                   house4.position() + house4.forward() - house4.right() * 4 + eng::Vector3{0, -2.8f, 0}));
}

// getStartPos returns an offset to add to the spawn point, not a position in the world. It stays
// on the ground plane, and a zero range or a null spawn point gives a zero offset.
TEST(StartPositions, FreeSpotNearASpawnPoint) {
  GameRun run;
  run.runFrames(1);
  Main* main = run.main();
  eng::SceneObject* spawn = main->Spawn.get();
  // The offset varies from call to call, so the bounds are checked on twenty draws.
  for (int i = 0; i < 20; ++i) {
    const eng::Vector3 offset = main->getStartPos(spawn, 4);
    EXPECT_LE(std::abs(offset.x), 4.0f);
    EXPECT_LE(std::abs(offset.z), 4.0f);
    EXPECT_EQ(offset.y, 0);
  }
  EXPECT_EQ(main->getStartPos(spawn, 0), (eng::Vector3{0, 0, 0}));
  EXPECT_EQ(main->getStartPos(nullptr, 4), (eng::Vector3{0, 0, 0}));
}

}  // namespace
