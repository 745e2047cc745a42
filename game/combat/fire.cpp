/*
 * Carries one flame from its start to its burning out, and lets the player light the first.
 * onStart claims a place in Main::FireCount, onFrame advances both timers and calls spread until a
 * neighbour is lit, and onTriggerEnter hands touched bodies to flameTouches. The count is shared
 * with Main::FireSystem, so a flame may give back only a place it took; counted_ remembers whether
 * it did.
 */
#include "game/combat/fire.h"

#include "engine/app/engine.h"
#include "engine/core/random.h"
#include "engine/data/fields.h"
#include "engine/physics/collider.h"
#include "engine/scene/object.h"
#include "engine/scene/registry.h"
#include "engine/scene/scene.h"
#include "game/character/character.h"
#include "game/character/walk_support.h"
#include "game/combat/burning.h"
#include "game/combat/contact_names.h"
#include "game/manager/main.h"
#include "game/manager/scene_util.h"

namespace game {

namespace {

constexpr std::uint32_t kDefaultLayerOnly = 1u;
constexpr float kPlayerAhead = 2;
constexpr float kPlayerUp = 0.8f;

}  // namespace

void fire::fields(eng::FieldVisitor& v) {
  v("timer", timer);
  v("timer2", timer2);
  v("main", main);
  v("flag", flag);
}

void fire::onStart() {
  if (eng::SceneObject* manager = gameObject().scene().find("/Main")) main = manager->getComponent<Main>();
  if (Main* m = main.get()) {
    // Leaves before the increment, so counted_ stays false. Disabling the component keeps it from
    // acting until it is destroyed.
    if (m->FireCount >= kMaxCount) {
      gameObject().scene().destroy(&gameObject());
      setEnabled(false);
      return;
    }
    ++m->FireCount;
    counted_ = true;
  }
  flag = true;
}

void fire::onFrame() {
  const float dt = eng::engineTime().deltaTime;
  timer += dt;
  timer2 += dt;
  if (timer >= kLifeSeconds) {
    if (Main* m = main.get(); m && counted_) --m->FireCount;
    counted_ = false;
    setEnabled(false);
    gameObject().scene().destroy(&gameObject());
    return;
  }
  if (timer2 < kSpreadSeconds || !flag) return;
  // Reset before the attempt, so a blocked try waits another full interval instead of repeating
  // every frame.
  timer2 = 0;
  spread();
}

void fire::spread() {
  const Main* m = main.get();
  // With 19 flames alive a twentieth may still be lit; with 20 the attempt is dropped.
  if (m && m->FireCount > kMaxCount - 1) return;
  eng::Random& random = eng::gameRandom();
  const float x = random.range(-0.5f, 0.5f);
  const float y = random.range(0.0f, 0.5f);
  const float z = random.range(-0.5f, 0.5f);
  // Normalizing makes the line exactly 1 m long, and since y is never negative the fire does not
  // spread downwards.
  const eng::Vector3 direction = eng::Vector3(x, y, z).normalized();
  const eng::Vector3 from = transform().position();
  eng::PhysicsWorld* world = physicsWorld();
  hit = world ? world->linecast(from, from + direction, kDefaultLayerOnly) : std::nullopt;
  if (hit) return;
  instantiateNamed("fire", from + direction, eng::Quaternion::identity());
  flag = false;
}

void fire::onTriggerEnter(eng::Collider& other) {
  if (!isBodyRootName(other.transform().root().gameObject().name())) return;
  if (Character* c = bodyCharacterOf(other.gameObject()))
    flameTouches(*c, main.get(), transform().forward(), thawedNo_);
}

eng::Routine Main::FireSystem() {
  if (FireCount < fire::kMaxCount) {
    if (const eng::SceneObject* player = rosterBody(2)) {
      const eng::Transform& t = player->transform();
      instantiateNamed("fire", t.position() + t.forward() * kPlayerAhead + eng::Vector3::up() * kPlayerUp,
                       eng::Quaternion::identity());
    }
  }
  co_await eng::nextFrame();
}

void registerFire(eng::ComponentRegistry& registry) { registry.add<fire>("fire"); }

}  // namespace game
