#pragma once
// Characters for the hit, death and drop tests: the school started with the
// clock held and play begun (walkers.h), no zombie waves, blood shown, English
// lines, and
// bodies placed on the soccer field ready to be hit (hit guard run out, hp
// and money set).
#include <string>
#include <vector>

#include "engine/math/vector.h"
#include "engine/render/text_mesh.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "game/character/character.h"
#include "game/game_fixture.h"
#include "game/manager/main.h"
#include "game/walkers.h"
#include "game/world/blood.h"

namespace combat_scene {

struct Scene {
  game::Main* main = nullptr;
  game::Character* player = nullptr;
};

inline Scene start(game_test::GameRun& run) {
  walkers::startUp(run);
  game::Main::ZombieSpawn = 0;
  game::Main::English = true;
  game::Main::BloodOk = true;
  Scene s;
  s.main = run.main();
  s.player = walkers::place(run, 2, walkers::kField + eng::Vector3(0, 0, -3));
  if (s.player) s.player->timer3 = 0;
  return s;
}

// A character of a kind `x` metres along the field from the player's spot.
inline game::Character* person(game_test::GameRun& run, int no, float x, int type = 0, int sex = 0,
                               float hp = 100) {
  game::Character* c = walkers::place(run, no, walkers::kField + eng::Vector3(x, 0, 0), type, sex);
  if (!c) return nullptr;
  c->hp = c->hpMax = hp;
  c->timer3 = 0;
  c->money = 1000;
  c->distCamera = 1;
  return c;
}

// A wave zombie (kind 50) with its animated body.
inline game::Character* zombie(game_test::GameRun& run, int no, float x, float hp = 100) {
  const eng::Vector3 at = walkers::kField + eng::Vector3(x, 0, 0);
  game::Character* c = run.placeCharacter(no, "Tavinel/npc", at, "Tavinel/zomOyaji", 50, 1, 0);
  if (!c) return nullptr;
  if (!c->playerHipmaster) c->setupNPC(no, true);
  c->transform().setPosition(at);
  c->hp = c->hpMax = hp;
  c->timer3 = 0;
  c->money = 1000;
  c->distCamera = 1;
  return c;
}

inline std::string balloon(const game::Character& c) {
  const auto* mesh = c.fukidasi ? c.fukidasi->getComponent<eng::TextMesh>() : nullptr;
  return mesh ? mesh->text : std::string();
}

// Live objects of a name (copies' "(Clone)" included in the name test).
inline std::vector<eng::SceneObject*> named(game_test::GameRun& run, const std::string& name) {
  std::vector<eng::SceneObject*> out;
  for (eng::SceneObject* o : run.scene().allObjects())
    if (!o->destroyPending() && o->name().rfind(name, 0) == 0) out.push_back(o);
  return out;
}

// Blasts under way: each leaves one "Explosion" for 6 s.
inline int explosions(game_test::GameRun& run) { return static_cast<int>(named(run, "Explosion").size()); }

// Fireworks shells in the sky: each stays 15 s.
inline int fireworksShells(game_test::GameRun& run) { return static_cast<int>(named(run, "Eff_FireWorks_").size()); }

inline int puddles(game_test::GameRun& run) {
  int n = 0;
  for (game::Blood* b : run.scene().findAllComponents<game::Blood>())
    if (!b->gameObject().destroyPending()) ++n;
  return n;
}

}  // namespace combat_scene
