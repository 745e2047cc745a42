// Start positions for a new day, a free spot near a spawn point, each
// character's desk or post, and the classroom furniture built at start-up.
#include <string>

#include "engine/app/engine.h"
#include "engine/core/random.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "game/manager/main.h"
#include "game/manager/scene_util.h"
#include "game/world/desk.h"
#include "game/world/one_room.h"

namespace game {
namespace {

void putAt(Character& c, const eng::Vector3& position) { c.transform().setPosition(position); }

}  // namespace

// Students below 28 have places of their own; students from 28 up share the spawn points with
// types 1 to 5. Student 2 matches no case and stays put, as does anyone whose marker or house is
// missing.
void Main::setStartPos(int type, int i) {
  Character* c = rosterCharacter(i);
  if (!c) return;
  eng::Scene& scene = gameObject().scene();
  const bool staffLike = (type >= 1 && type <= 5) || (type == 0 && i >= 28);
  if (type == 0 && !staffLike) {
    if (i == 0 || i == 1 || i == 3) {
      // Number 0 goes to point 9, number 1 to point 11 and number 3 to point 16.
      const std::size_t point = i == 0 ? 9 : i == 1 ? 11 : 16;
      if (point < points.size() && points[point]) putAt(*c, points[point]->transform().position());
    } else if (i >= 4 && i <= 7) {
      if (eng::SceneObject* home = oneRoomHome(scene, i)) putAt(*c, home->transform().position());
    } else if (i >= 8 && i <= 27) {
      // Number 8 takes house 0 and number 27 house 19, in the order in which onStart numbered the
      // houses.
      const auto house = static_cast<std::size_t>(i - 8);
      if (house < myHome.size() && myHome[house]) {
        const eng::Transform& h = myHome[house]->transform();
        // One metre ahead and four to the left along the house's own axes, then 2.8 m straight
        // down.
        putAt(*c, h.position() + h.forward() * 1.0f - h.right() * 4.0f + eng::Vector3{0, -2.8f, 0});
      }
    }
    return;
  }
  if (!staffLike) return;
  eng::SceneObject* spot = eng::gameRandom().range(0, 9999) < 5000 ? Spawn.get() : Spawn2.get();
  if (!spot) return;
  // The character is put on the spot first because getStartPos measures from where its object
  // stands and returns an offset to add, not a position.
  putAt(*c, spot->transform().position());
  putAt(*c, c->transform().position() + getStartPos(&c->gameObject(), 4));
}

// Tries up to 20 random offsets in a square reaching `dis` each way along the world axes, and
// returns the first whose straight line from the object is unobstructed. Without a physics service
// the first draw is taken. A null object or 20 blocked draws give no offset, so the caller stays
// on the spot.
eng::Vector3 Main::getStartPos(eng::SceneObject* ob, float dis) {
  if (!ob) return {};
  const eng::Vector3 p = ob->transform().position();
  auto* physics = eng::Engine::current().service<eng::PhysicsWorld>();
  eng::Random& random = eng::gameRandom();
  for (int attempt = 0; attempt < 20; ++attempt) {
    const float r1 = random.range(-dis, dis);
    const float r2 = random.range(-dis, dis);
    const eng::Vector3 candidate = p + eng::Vector3::forward() * r1 + eng::Vector3::right() * r2;
    if (!physics || !physics->linecast(p, candidate)) return candidate - p;
  }
  return {};
}

eng::SceneObject* Main::getMyDesk(int no) {
  Character* c = rosterCharacter(no);
  if (!c) return nullptr;
  eng::Scene& scene = gameObject().scene();
  // Posts with a fixed place are settled by type first, since their roster numbers say nothing
  // about a room.
  switch (static_cast<CharacterType>(c->type)) {
    case CharacterType::clerk: return scene.find("/School/shopChair");
    case CharacterType::principal: return scene.find("/School/TeacherRoom/Chair (6)");
    case CharacterType::nurse: return scene.find("/WayPoint/nurse");
    case CharacterType::lecturer: return scene.find("/School/TeacherRoom/Chair (7)");
    default: break;
  }
  // A teacher's place after TeacherStartNo is the classroom: the first gets "ClassRoom", the third
  // "ClassRoom (2)". Other numbers fall through to the student chairs.
  const int k = no - TeacherStartNo;
  if (k >= 0 && k < classMax) {
    const std::string room = k == 0 ? "ClassRoom" : "ClassRoom (" + std::to_string(k) + ")";
    return scene.find("/School/" + room + "/Teacher");
  }
  if (no >= 0 && no < static_cast<int>(studentChair.size())) return studentChair[static_cast<std::size_t>(no)].get();
  return nullptr;
}

// Builds a student's chair and desk around the seat's anchor and then reverses the link: the
// furniture starts as the anchor's children and the anchor ends as the chair's child, so it
// follows when the chair moves.
void Main::SetDeskChair(eng::SceneObject* anchor, int no2) {
  if (!anchor) return;
  eng::Transform& a = anchor->transform();
  eng::SceneObject* chair = instantiateNamed("Chair", a.position(), a.rotation(), &a);
  eng::SceneObject* desk = instantiateNamed("desk02", a.position(), a.rotation(), &a);
  if (!chair || !desk) return;
  chair->transform().setRotation(a.rotation());
  // The offsets and scales here are in the anchor's space, so they must be set while the pieces
  // are still its children.
  chair->transform().setLocalPosition({0, 0, -1.4f});
  chair->transform().setLocalScale({5, 5, 5});
  desk->transform().setRotation(a.rotation());
  desk->transform().setLocalPosition({0, 0.02f, -0.5f});
  desk->transform().setLocalScale({5, 5, 5});
  desk->transform().setParent(nullptr);
  // The chair has to leave the anchor before the anchor is hung under it; the other order would
  // make each the parent of the other.
  chair->transform().setParent(nullptr);
  a.setParent(&chair->transform());
  if (Character* c = rosterCharacter(no2)) {
    c->myChair = chair;
    c->myDesk = desk;
  }
  // The desk stands half a metre before the chair's anchor, just beyond the
  // reach of the desk's own search for its student: it is told whose it is.
  if (auto* record = desk->getComponent<game::desk>()) record->owner = no2;
}

void Main::SetTeacherDesk(eng::SceneObject* anchor) {
  if (!anchor) return;
  eng::Transform& a = anchor->transform();
  eng::SceneObject* desk = instantiateNamed("desk01", a.position(), eng::Quaternion::identity(), &a);
  if (!desk) return;
  // Unlike a student's furniture, this desk stays a child of the anchor, so its offset and scale
  // remain relative to it.
  desk->transform().setRotation(a.rotation());
  desk->transform().setLocalPosition({0.32f, 0, 2.22f});
  desk->transform().setLocalScale({5, 5, 5});
}

}  // namespace game
