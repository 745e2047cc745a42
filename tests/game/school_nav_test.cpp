// The school's navigation mesh: one bake of the whole world, then a walk from
// "/WayPoint/Spawn" to every spot that a routine sends characters to (way
// points, desks, seats of every pool, locker standing spots, bus stops, the
// assembly rows, the tea-room row, the shrine yard, the doors of the houses
// and flats). Every spot that cannot be reached is listed.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/files.h"
#include "game/school_scene_fixture.h"

namespace {

using eng::SceneObject;
using eng::Vector3;
using namespace school_test;

struct Target {
  std::string name;
  Vector3 position;
  float tolerance;  // metres the walk may end off it, seen from above and (plus 0.2 m) in height
};

std::string show(const Vector3& p) {
  std::ostringstream s;
  s.precision(4);
  s << "(" << p.x << ", " << p.y << ", " << p.z << ")";
  return s.str();
}

constexpr float kOnSpot = 0.5f;
// Furniture tops (beds, counters): the walk ends on the floor beside them.
constexpr float kBesideFurniture = 1.0f;

class SchoolNavTest : public testing::Test {
 protected:
  void SetUp() override {
    previousData_ = eng::dataFolder();
    folder_ = std::filesystem::path(testing::TempDir()) / "school_nav";
    std::filesystem::remove_all(folder_);
    eng::setDataFolder(folder_);  // a fresh cache: the mesh is really baked
    registerEverything(engine);
  }
  void TearDown() override {
    eng::setDataFolder(previousData_);
    std::filesystem::remove_all(folder_);
  }

  SceneObject* find(const std::string& path) { return engine.scene().findAnyPath(path); }

  void add(const std::string& name, const Vector3& p, float tolerance = kOnSpot) {
    targets.push_back({name, p, tolerance});
  }
  void addObject(const std::string& path, float tolerance = kOnSpot) {
    if (SceneObject* o = find(path))
      add(path, o->transform().position(), tolerance);
    else
      missing.push_back(path + " (not in the scene)");
  }
  void addObject(SceneObject* o, float tolerance = kOnSpot) {
    if (o) add(pathOf(*o), o->transform().position(), tolerance);
  }
  // Leaves under a group of spots.
  void addSpotsBelow(const std::string& path) {
    SceneObject* root = find(path);
    if (!root) {
      missing.push_back(path + " (not in the scene)");
      return;
    }
    std::function<void(eng::Transform&)> walk = [&](eng::Transform& t) {
      for (eng::Transform* c : t.children()) {
        if (c->childCount() == 0) addObject(&c->gameObject(), kBesideFurniture);
        walk(*c);
      }
    };
    walk(root->transform());
  }
  void addField(const std::string& path, const std::string& type, const std::string& field, float tolerance = kOnSpot) {
    SceneObject* o = find(path);
    eng::Component* c = o ? componentOf(*o, type) : nullptr;
    if (!c) {
      missing.push_back(path + " " + type + " (no such component)");
      return;
    }
    const FieldValues values = readField(engine.scene(), *c, field);
    for (std::size_t i = 0; i < values.objects.size(); ++i) {
      SceneObject* target = values.objects[i];
      if (target) add(type + "." + field + "[" + std::to_string(i) + "] " + pathOf(*target), target->transform().position(),
                      tolerance);
    }
  }

  void collectTargets() {
    addSpotsBelow("/WayPoint");
    addField("/Main2", "Main2", "wayPoints", kBesideFurniture);
    for (const char* pool : {"libChairs", "CouncilChairs", "SeaChairs", "mensToilets"}) addField("/Main2", "Main2", pool);
    addField("/Main", "Main", "points", kBesideFurniture);
    // Desks: the chair is made 1.4 m behind its anchor; the teacher's spot.
    for (const std::string& room : expandPattern("/School/ClassRoom{~0..5}")) {
      addObject(room + "/Teacher");
      for (const std::string& chair : expandPattern(room + "/Chair{~0..7}"))
        if (SceneObject* anchor = find(chair))
          add(chair + " (its chair)", anchor->transform().transformPoint({0, 0, -1.4f}));
        else
          missing.push_back(chair + " (not in the scene)");
    }
    for (const std::string& p : expandPattern("/School/TeacherRoom/Chair{~0..7}")) addObject(p);
    for (const std::string& p : expandPattern("/School/FreeSeat/Chair ({0..36})")) addObject(p);
    for (const char* p : {"/School/shopChair", "/School/shop2", "/School/Toilet/Toilet01", "/School/Toilet/Toilet02",
                          "/School/Toilet/Toilet03"})
      addObject(p);
    for (SceneObject* chair : engine.scene().findAllWithTag("CafeChair")) addObject(chair);
    for (const char* tag : {"CafeFood", "CafeFood3"})
      for (SceneObject* dish : engine.scene().findAllWithTag(tag)) addObject(dish, kBesideFurniture);
    // Standing spots: half a metre in front of a locker (its door for shoe lockers, on the entrance floor).
    for (const char* group : {"/SCHOOL_ALL/lockers", "/SCHOOL_ALL/Menslockers"})
      if (SceneObject* g = find(group))
        for (eng::Transform* locker : g->transform().children())
          add(pathOf(locker->gameObject()) + " (standing spot)", locker->position() + locker->forward() * 0.5f);
    for (const std::string& door : expandPattern("/SCHOOL_ALL/SCHOOL_EQUIP/shoesLocker ({0..5})/door{1..8}"))
      addShoeDoor(door);
    for (const std::string& door : expandPattern("/SCHOOL_ALL/SCHOOL_EQUIP/shoesLocker (8)/door{1..8}")) addShoeDoor(door);
    // The assembly: 48 students in rows off Gym1, the staff line off Gym2.
    if (SceneObject* gym1 = find("/WayPoint/Gym1"))
      for (int r = 0; r < 48; ++r)
        add("assembly place of student " + std::to_string(r),
            gym1->transform().position() + Vector3{-1.5f * static_cast<float>(r % 8), 0, 1.2f * static_cast<float>(r / 8)});
    if (SceneObject* gym2 = find("/WayPoint/Gym2"))
      for (int k = 0; k < 10; ++k)
        add("assembly staff place " + std::to_string(k), gym2->transform().position() + Vector3{0, 0, 0.5f * static_cast<float>(k)});
    // The tea room row and its teacher, the shrine yard.
    SceneObject* main2 = find("/Main2");
    if (eng::Component* c = main2 ? componentOf(*main2, "Main2") : nullptr) {
      const FieldValues wp = readField(engine.scene(), *c, "wayPoints");
      if (wp.objects.size() > 22 && wp.objects[22]) {
        const Vector3 tea = wp.objects[22]->transform().position();
        for (int k = 0; k < 8; ++k) add("tea room place " + std::to_string(k), tea + Vector3{-0.9f * static_cast<float>(k), 0, 0});
        add("tea room teacher", tea + Vector3{-2, 0, 2.2f});
      }
      if (wp.objects.size() > 13 && wp.objects[13]) {
        const Vector3 shrine = wp.objects[13]->transform().position();
        for (float x : {-3.0f, 0.0f, 3.0f})
          for (float z : {-3.0f, 0.0f}) add("shrine visit " + show(Vector3{x, 0, z}), shrine + Vector3{x, 0, z});
      }
    }
    // Town houses: the morning start 1 m out, 4 m left and 2.8 m down from the doorway; flats.
    for (SceneObject* house : engine.scene().findAllWithTag("House")) {
      const eng::Transform& t = house->transform();
      add(pathOf(*house) + " (start spot)", t.position() + t.forward() - t.right() * 4.0f - Vector3{0, 2.8f, 0});
    }
    if (SceneObject* flats = find("/OneRooms"))
      for (eng::Transform* flat : flats->transform().children())
        for (const char* spot : {"home", "chair", "bed", "toilet"})
          addField(pathOf(flat->gameObject()), "OneRoom", spot, kBesideFurniture);
    // Arrivals line up along +x from Spawn2 (0.4 m per roster number, up to about 70).
    if (SceneObject* spawn2 = find("/WayPoint/Spawn2"))
      for (int r = 0; r <= 70; r += 7)
        add("Spawn2 row place " + std::to_string(r), spawn2->transform().position() + Vector3{0.4f * static_cast<float>(r), 0, 0});
  }

  void addShoeDoor(const std::string& path) {
    SceneObject* door = find(path);
    if (!door) {
      missing.push_back(path + " (not in the scene)");
      return;
    }
    Vector3 p = door->transform().position() + door->transform().forward() * 0.5f;
    p.y = 0;
    add(path + " (standing spot)", p);
  }

  eng::Engine engine;
  std::vector<Target> targets;
  std::vector<std::string> missing;

 private:
  std::filesystem::path previousData_, folder_;
};

TEST_F(SchoolNavTest, SpawnReachesEveryPlaceARoutineWalksTo) {
  ASSERT_TRUE(engine.loadSceneNow("School"));
  auto* nav = engine.addService(std::make_unique<eng::NavMesh>());
  const auto started = std::chrono::steady_clock::now();
  ASSERT_TRUE(nav->bake(engine.scene())) << "nothing walkable in the school";
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::printf("school navmesh: %d tiles baked in %.2f s\n", nav->tileCount(), seconds);
  RecordProperty("bake_seconds", std::to_string(seconds));

  SceneObject* spawn = find("/WayPoint/Spawn");
  ASSERT_NE(spawn, nullptr);
  const Vector3 from = spawn->transform().position();
  collectTargets();

  std::vector<std::string> failures = missing;
  eng::NavPath path;
  for (const Target& t : targets) {
    if (!nav->calculatePath(from, t.position, eng::kAllNavAreas, path)) {
      failures.push_back(t.name + " at " + show(t.position) + ": not on the mesh");
      continue;
    }
    const Vector3 end = path.corners.back();
    const float off = std::hypot(end.x - t.position.x, end.z - t.position.z);
    if (path.status != eng::NavPathStatus::Complete || off > t.tolerance ||
        std::fabs(end.y - t.position.y) > t.tolerance + 0.2f)
      failures.push_back(t.name + " at " + show(t.position) + ": the walk ends at " + show(end) +
                         (path.status == eng::NavPathStatus::Complete ? "" : " (cut off)"));
  }
  std::printf("school navmesh: %zu places planned from %s\n", targets.size(), show(from).c_str());
  std::ostringstream report;
  for (const std::string& f : failures) report << "\n  " << f;
  EXPECT_TRUE(failures.empty()) << failures.size() << " places cannot be reached:" << report.str();
  EXPECT_GT(targets.size(), 500u);
}

}  // namespace
