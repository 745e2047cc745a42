#pragma once
// The school for the tests of the errand and club routines, on top of
// walkers.h: the clock held, the seats and toilet stalls bound as play binds
// them, English lines, and characters that start no conversation of their own.
// Each frame run through it samples every balloon and every state a
// character takes, and keeps the camera near the watched character, whose
// floating texts are then shown (none float beyond 6 m of the camera).
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "game/character/character.h"
#include "game/game_fixture.h"
#include "game/manager/main.h"
#include "game/school_class.h"
#include "game/walkers.h"
#include "game/world/point.h"

namespace errand_scene {

using st = game::Character::st;

inline int of(st s) { return static_cast<int>(s); }

struct ErrandScene {
  explicit ErrandScene(game_test::GameRun& run) : run(run) {
    walkers::startUp(run);
    m = run.main();
    if (m) m->gameInit();
    game::Main::English = true;
  }

  // A character of `type` and `sex` at `at`, needs at rest.
  game::Character* person(int no, const eng::Vector3& at, int type = 0, int sex = 0) {
    game::Character* c = walkers::place(run, no, at, type, sex);
    if (!c) return nullptr;
    c->timer2 = 1e6f;  // no conversation begun on its own
    c->hpMax = 100;
    c->hp = 50;
    c->hungry = 0;
    c->urine = 0;
    cast.push_back(c);
    return c;
  }

  // A guard in the guards' own body (its start-up sends it on patrol).
  game::Character* guard(int no, const eng::Vector3& at) {
    game::Character* c =
        run.placeCharacter(no, "Tavinel/sakura", at, "", static_cast<int>(game::CharacterType::guard), 1, 0);
    if (!c) return nullptr;
    if (!c->playerHipmaster) c->setupNPC(no, true);
    c->transform().setPositionAndRotation(at, eng::Quaternion::identity());
    c->timer2 = 1e6f;
    c->hpMax = 100;
    c->hp = 50;
    cast.push_back(c);
    return c;
  }

  // `state` started through the dispatcher, toward `goal`.
  static void start(game::Character* c, st state, eng::SceneObject* goal = nullptr) {
    c->goal = goal;
    c->goalNo = -1;
    c->state = of(state);
    c->newGoal();
  }

  void frame() {
    run.runFrames(1);
    if (watched) walkers::cameraNear(*watched);
    balloons.sample(cast);
    for (const game::Character* c : cast) {
      std::vector<int>& seen = states[c->no];
      if (seen.empty() || seen.back() != c->state) seen.push_back(c->state);
    }
  }
  bool runUntil(const std::function<bool()>& done, double limitSeconds) {
    const double end = run.engine().time().unscaledTime + limitSeconds;
    while (!done()) {
      if (run.engine().time().unscaledTime >= end) return false;
      frame();
    }
    return true;
  }
  void runSeconds(double seconds) {
    runUntil([] { return false; }, seconds);
  }
  bool took(int no, st state) const {
    const auto it = states.find(no);
    if (it == states.end()) return false;
    for (int s : it->second)
      if (s == of(state)) return true;
    return false;
  }

  // The texts of the floating texts alive now.
  std::vector<std::string> floatingTexts() {
    std::vector<std::string> out;
    for (game::point* p : run.scene().findAllComponents<game::point>())
      if (!p->gameObject().destroyPending()) out.push_back(p->text);
    return out;
  }
  bool floating(const std::string& text) {
    for (const std::string& t : floatingTexts())
      if (t == text) return true;
    return false;
  }

  game_test::GameRun& run;
  game::Main* m = nullptr;
  std::vector<game::Character*> cast;
  game::Character* watched = nullptr;
  school_class::BalloonLog balloons;
  std::map<int, std::vector<int>> states;
};

inline float flatDistance(const eng::Vector3& a, const eng::Vector3& b) {
  return eng::Vector3::distance({a.x, 0, a.z}, {b.x, 0, b.z});
}

}  // namespace errand_scene
