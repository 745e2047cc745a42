#pragma once
// A few characters on the soccer field for the tests of what characters
// notice and do about it (witnesses, the slow tick, umbrellas): the school's
// start-up with the clock held (walkers.h), English texts, the player moved
// in, and every placed character's own timers held off so that a test calls
// the step it checks itself. Nothing else of the day runs.
#include <string>
#include <vector>

#include "engine/physics/physics_world.h"
#include "engine/render/text_mesh.h"
#include "engine/scene/object.h"
#include "engine/ui/text.h"
#include "game/character/character.h"
#include "game/game_fixture.h"
#include "game/manager/main.h"
#include "game/manager/scene_util.h"
#include "game/walkers.h"

namespace reaction_scene {

inline const eng::Vector3 kAway{200, 0, 0};

struct Field {
  game_test::GameRun run;
  game::Main* m = nullptr;
  game::Character* player = nullptr;
  std::vector<game::Character*> cast;  // roster numbers 10, 11, ...

  explicit Field(int count, float fps = 60) : run(1, fps) {
    for (int i = 0; i < count; ++i) cast.push_back(walkers::place(run, 10 + i, walkers::kField + kAway * (i + 1.0f)));
    player = walkers::place(run, 2, walkers::kField + kAway * -1.0f);
    m = run.main();
    game::Main::English = true;
    game::Main::ZombieSpawn = 0;
  }
  bool ready() const {
    if (!m || !player) return false;
    for (const game::Character* c : cast)
      if (!c) return false;
    return true;
  }
  game::Character& at(int i) { return *cast[static_cast<std::size_t>(i)]; }

  // Character i as a fresh one of its kind at the field + offset, facing +z:
  // no activity running, no knowledge, empty balloon, needs at rest, its own
  // ticks and decisions held off.
  game::Character& put(int i, const eng::Vector3& offset, int type = 0, int sex = 0) {
    game::Character& c = at(i);
    c.stopAllRoutines();
    c.transform().setPositionAndRotation(walkers::kField + offset, eng::Quaternion::identity());
    c.type = type;
    c.sex = sex;
    c.clubNo = 0;
    c.state = 0;
    c.isDead = false;
    c.wait = false;
    // Standing: a chase of the case before walks no further.
    c.isGoal = true;
    c.isGoal2 = false;
    c.speed = 0;
    c.murderNo = c.deadNo = c.reportNo = c.goalNo = -1;
    c.captureReason = -1;
    c.targetNo = 0;
    c.goal = {};
    c.urine = c.hungry = 0;
    c.power = 100;
    c.money = 0;
    c.targetedTeacher = -1;
    c.timerFast = c.timerFast2 = c.timer5 = 1000;
    c.showTalkText("");
    c.reputation.assign(70, 0.0f);
    return c;
  }
  // Everyone but the player off the field.
  void clear() {
    for (std::size_t i = 0; i < cast.size(); ++i) put(static_cast<int>(i), kAway * (i + 1.0f));
    player->transform().setPosition(walkers::kField + kAway * -1.0f);
  }
  // The player at the field + offset, doing nothing remarkable.
  void putPlayer(const eng::Vector3& offset) {
    player->transform().setPosition(walkers::kField + offset);
    player->nowMurder = player->nowSwing = false;
    player->isMobile = false;
    player->bloody = 0;
    player->showMessage("");
  }
  // One frame, then the physics queries see every collider where the test
  // put it.
  void settle() {
    run.runFrames(1);
    run.engine().service<eng::PhysicsWorld>()->syncTransforms();
  }

  static std::string balloon(const game::Character& c) {
    auto* mesh = c.fukidasi ? c.fukidasi->getComponent<eng::TextMesh>() : nullptr;
    return mesh ? mesh->text : "<no balloon>";
  }
  std::string hud() {
    auto* text = game::componentAt<eng::Text>(player->gameMessage);
    return text ? text->text : "<no message line>";
  }
  // "It was seen by NAME(#N)" for character c.
  static std::string seenBy(const game::Character& c) {
    return "It was seen by " + c.getName(c.no) + "(#" + std::to_string(c.no + 1) + ")";
  }
};

}  // namespace reaction_scene
