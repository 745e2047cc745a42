#pragma once
// The player at work in the town's cafés and shops: play entered on the real
// school (seed 7, 60 fps), the clock held, English texts, the player put
// where a test wants it. What the pickup sensor reports is set by hand where
// the sensor is not the point; buttons are gamepad clicks (pressed in one
// frame, released before the next, where the handler reads them), so every
// action goes through the player's whole frame and its priority table.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "engine/anim/animator.h"
#include "engine/input/input.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/scene/object.h"
#include "game/character/character.h"
#include "game/game_fixture.h"
#include "game/manager/main.h"
#include "game/manager/scene_util.h"
#include "game/walkers.h"

namespace cafe_scene {

inline constexpr const char* kA = "joystick button 0";
inline constexpr const char* kB = "joystick button 1";
// Open floor of the fast-food café, between its counter and its tables.
inline const eng::Vector3 kFastFoodFloor{4, 0, 56.5f};

struct Play {
  game_test::GameRun run{7};
  game::Main* m = nullptr;
  game::Character* player = nullptr;

  Play() {
    if (!run.enterPlay()) return;
    run.holdTheClock();
    m = run.main();
    player = run.character(2);
    game::Main::English = true;
  }
  bool ready() const { return m && player; }

  // The player standing at `at`, facing `yaw` degrees, hands empty, the
  // camera near; the sensor has seen the objects it left and met, and then
  // reports nothing.
  void putPlayer(const eng::Vector3& at, float yaw = 0) {
    player->transform().setPositionAndRotation(at, eng::Quaternion::euler(0, yaw, 0));
    player->holdItem = {};
    player->isItemHave = -1;
    player->holdItem2 = {};
    player->isItemHave2 = -1;
    walkers::cameraNear(*player);
    run.runSeconds(0.3);
    untouch();
  }
  // The sensor's report of `o` (item number `itemNo`), as it makes it.
  void touch(eng::SceneObject* o, int itemNo) {
    player->pickupItemObj = o;
    player->pickupItem = itemNo;
    player->triggerItemObj = {};
  }
  void untouch() { touch(nullptr, -1); }
  // A gamepad click, read by the next frame's handler.
  void press(const char* button) {
    eng::input().pressButton(button);
    run.runFrames(1);
    eng::input().releaseButton(button);
    run.runFrames(1);
  }
  // The stick pushed until a seated player is up (it does nothing while the
  // sitting pose is still blending in), then let go until the pose is gone.
  bool standUp() {
    eng::input().setAxis("Vertical", 1);
    const bool up = run.runUntil([&] { return !player->isSitdown; }, 3);
    eng::input().setAxis("Vertical", 0);
    auto* animator = player->anim ? player->anim->getComponent<eng::Animator>() : nullptr;
    return up && run.runUntil(
                     [&] {
                       const std::string_view state = animator ? animator->getCurrentState(0).name : "";
                       return state != "SitDown" && state != "SitDown2" && !animator->isInTransition(0);
                     },
                     3);
  }
  // One frame; then the prompt line it left.
  const std::string& prompt() {
    run.runFrames(1);
    return player->preAction1;
  }
  // A copy of a template, its "(Clone)" dropped.
  eng::SceneObject* make(const std::string& templatePath) {
    return game::instantiateNamed(templatePath, player->transform().position(), eng::Quaternion::identity());
  }
};

}  // namespace cafe_scene
