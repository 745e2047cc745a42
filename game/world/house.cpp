/*
 * Builds a house interior when the player enters the doorway and removes it on leaving.
 * Main::inRoom and Main::targetRoom are shared by all doorways, so one interior stands at a time
 * and a second entry is ignored until an exit clears the flag.
 */
#include "game/world/house.h"

#include "engine/core/random.h"
#include "engine/physics/collider.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "game/character/character.h"
#include "game/manager/main.h"
#include "game/manager/scene_util.h"

namespace game {

namespace {

// Colliders may sit on limbs or carried things, so the Character is sought on the topmost object.
bool isPlayerBody(eng::Collider& other) {
  const Character* c = other.gameObject().transform().root().gameObject().getComponent<Character>();
  return c && c->no == 2;
}

}  // namespace

void house::onStart() {
  if (eng::SceneObject* o = gameObject().scene().find("/Main")) main = o->getComponent<Main>();
  first = true;
}

void house::onTriggerEnter(eng::Collider& other) {
  Main* m = main.get();
  if (!m || m->inRoom || !isPlayerBody(other)) return;
  m->inRoom = true;
  eng::Scene& scene = gameObject().scene();
  // Clears an interior still recorded from before, so that the new one does not overwrite the only
  // reference to it.
  if (eng::SceneObject* previous = m->targetRoom.get()) scene.destroy(previous);
  m->targetRoom = {};
  eng::Transform* home = transform().parent();
  eng::SceneObject* room = instantiateNamed(no % 2 != 0 ? "room2" : "room", {}, eng::Quaternion::identity(), home);
  if (!room) return;
  room->transform().setLocalPosition({});
  room->transform().setLocalRotation(eng::Quaternion::identity());
  m->targetRoom = room;
  // Reached only once the room exists; if it could not be made, the first visit and its gifts are
  // kept for a later entry.
  if (first) {
    first = false;
    furnish(*room);
  }
}

// Uses `main` unchecked, so call it only after the manager has been found, as onTriggerEnter does.
void house::furnish(eng::SceneObject& room) {
  Main& m = *main;
  eng::Random& random = eng::gameRandom();
  const eng::Vector3 at = room.transform().position();
  if (random.range(0, 9999) < kCoinChance) {
    const float value = static_cast<float>(random.range(50, 149));
    const float x = random.range(-0.5f, 0.5f);
    const float y = random.range(2.0f, 3.0f);
    const float z = random.range(-0.5f, 0.5f);
    m.dropCoin(value, at + eng::Vector3{x, y, z});
  }
  for (int i = 0; i < 2; ++i) {
    const auto c = static_cast<std::size_t>(random.range(kFirstItem, kLastItem));
    // An index beyond the table or an unnamed entry is skipped without a redraw, so fewer than two
    // items may appear.
    if (c >= m.gameItems.size() || m.gameItems[c].empty()) continue;
    const float x = random.range(-0.5f, 0.5f);
    const float y = random.range(1.0f, 2.0f);
    const float z = random.range(-0.5f, 0.5f);
    // No parent is passed, unlike for the room itself, so the items are not tied to the interior.
    instantiateNamed(m.gameItems[c], at + eng::Vector3{x, y, z}, room.transform().rotation());
  }
}

void house::onTriggerExit(eng::Collider& other) {
  Main* m = main.get();
  if (!m || !m->inRoom || !isPlayerBody(other)) return;
  m->inRoom = false;
  if (eng::SceneObject* room = m->targetRoom.get()) gameObject().scene().destroy(room);
  m->targetRoom = {};
}

}  // namespace game
