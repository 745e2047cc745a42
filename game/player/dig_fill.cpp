// Making bodies disappear: digging and filling the gravel with a shovel
// (the last fill buries the dead and the sleeping lying beside it), and a
// body sold at the shop counter taken out of the world.
#include <cstddef>
#include <string>

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/math/quaternion.h"
#include "engine/routine/routine.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "game/character/character.h"
#include "game/manager/main.h"
#include "game/manager/scene_util.h"
#include "game/player/player_support.h"
#include "game/world/suna.h"

namespace game {

namespace {

constexpr float kStrokeDepth = 0.04f;
constexpr int kStrokes = 5;
constexpr int kGrainsPerFill = 100;
constexpr float kGrainHeight = 1;
constexpr float kGrainSpread = 0.8f;
constexpr float kBuryReach = 2;
constexpr int kSpawnedZombie = 50;
constexpr int kSpawnedZombieGirl = 54;

// 100 grains over the patch, children of the gravel; false (logged once,
// nothing made) when the grain template is missing.
bool pourGrains(eng::SceneObject& gravel, const eng::Vector3& patch) {
  eng::Scene& scene = gravel.scene();
  if (!scene.templateExists("suna")) {
    static bool said = false;
    if (!said) eng::logWarning("gravel: no grain template \"suna\", the stroke is not counted");
    said = true;
    return false;
  }
  eng::Random& random = eng::gameRandom();
  for (int i = 0; i < kGrainsPerFill; ++i) {
    const eng::Vector3 offset{random.range(-2.0f, 2.0f), random.range(-1.0f, 1.0f), random.range(-1.0f, 1.0f)};
    const eng::Vector3 at = eng::Vector3(patch.x, kGrainHeight, patch.z) + offset * kGrainSpread;
    instantiateNamed("suna", at, eng::Quaternion::identity(), &gravel.transform());
  }
  return true;
}

// Every dead or sleeping character but the player, one log line each; those
// lying nearer than 2 m to the patch are buried (a sleeper dies first).
void buryNear(const eng::Vector3& patch, int playerNo) {
  for (std::size_t i = 0; i < Main::chcc.size(); ++i) {
    const int no = static_cast<int>(i);
    Character* c = Main::rosterCharacter(no);
    if (no == playerNo || !c || !(c->isDead || c->sleep)) continue;
    const float d = eng::Vector3::distance(c->transform().position(), patch);
    std::string line = "no=";
    line += std::to_string(no);
    line += " d=";
    line += eng::formatFloat(d);
    eng::logMessage(line);
    if (d >= kBuryReach) continue;
    if (!c->isDead) c->noBloodkill(c->transform().forward(), 10, 0);
    for (const eng::ObjectRef* part : {&c->skinRender, &c->myHair, &c->myHair2, &c->myHair3, &c->myMegane, &c->armBand})
      setRendererEnabled(*part, false);
    c->isExit = true;
  }
}

}  // namespace

eng::Routine Character::DigFill() {
  const eng::ObjectRef gravelRef = triggerItemObj;
  const eng::ObjectRef pileRef = sunaObj;
  if (!gravelRef || !pileRef) co_return;
  co_await eng::seconds(1);
  eng::SceneObject* gravel = gravelRef.get();
  suna* pile = componentAt<suna>(pileRef);
  if (!gravel || !pile) co_return;
  eng::Transform& depth = gravel->transform();
  if (!pile->flag) {
    eng::Vector3 at = depth.localPosition();
    at.z -= kStrokeDepth;
    depth.setLocalPosition(at);
    if (++pile->count > kStrokes - 1) {
      pile->count = kStrokes;
      pile->flag = true;
    }
    co_return;
  }
  const eng::Transform* patchObject = depth.parent();
  const eng::Vector3 patch = patchObject ? patchObject->position() : depth.position();
  if (!pourGrains(*gravel, patch)) co_return;
  if (--pile->count > 0) co_return;
  eng::Vector3 at = depth.localPosition();
  at.z = 0;
  depth.setLocalPosition(at);
  if (main) main->AllDestroy2(gravel);
  pile->count = 0;
  pile->flag = false;
  buryNear(patch, playerNo);
}

void Character::makeDeadbodyToExit(int no2) {
  Character* body = Main::rosterCharacter(no2);
  if (!body || !body->isDead) return;
  Character* player = Main::rosterCharacter(playerNo);
  if (player && player->isDrag == no2) {
    player->dragDisConnect(no2);
    player->isDrag = -1;
  }
  if (body->type != kSpawnedZombie && body->type != kSpawnedZombieGirl) {
    body->isExit = true;
    return;
  }
  body->stopAllRoutines();
  const auto slot = static_cast<std::size_t>(no2);
  if (eng::SceneObject* o = Main::rosterBody(no2)) o->scene().destroy(o);
  Main::ch[slot] = {};
  Main::chcc[slot] = {};
}

}  // namespace game
