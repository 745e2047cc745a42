/*
 * Lets a food item come to rest under physics, then freezes it and hangs it under the first food
 * of the player's tray. onFrame searches the player's hand until it has found a tray, and the
 * settling test runs whether or not it has.
 */
#include "game/world/fast_food.h"

#include "engine/physics/rigidbody.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "game/character/character.h"
#include "game/manager/main.h"
#include "game/world/tray.h"

namespace game {

namespace {

constexpr int kSettleFrames = 10;
constexpr float kAtRest = 0.03f;

}  // namespace

void fastFood::fields(eng::FieldVisitor& v) {
  v("rb", rb);
  v("count", count);
  v("myTray", myTray);
  v("main", main);
}

void fastFood::onStart() {
  eng::SceneObject* manager = gameObject().scene().find("/Main");
  if (!manager) return;
  main = manager->getComponent<Main>();
  count = 0;
  rb = gameObject().getComponent<eng::Rigidbody>();
  myTray = nullptr;
}

void fastFood::onFrame() {
  Main* m = main.get();
  if (!m) return;
  if (!myTray) {
    const Character* player = Main::rosterCharacter(m->playerNo);
    eng::SceneObject* held = player ? player->holdItem.get() : nullptr;
    if (held && held->name() == "tray") myTray = held->getComponent<tray>();
  }
  eng::Rigidbody* body = rb.get();
  if (!body) return;
  // The first nine frames end here, because a body that has only just appeared may have no speed
  // yet and would pass as at rest.
  if (count < kSettleFrames) {
    ++count;
    if (count < kSettleFrames) return;
  }
  if (body->velocity().magnitude() >= kAtRest || !transform().parent()) return;
  body->setKinematic(true);
  // This runs each frame, so food frozen before the tray was known still joins it later. The first
  // food must not become its own parent.
  if (tray* t = myTray.get())
    if (eng::SceneObject* first = t->food.get(); first && first != &gameObject() && transform().parent() != &first->transform())
      transform().setParent(&first->transform());
}

}  // namespace game
