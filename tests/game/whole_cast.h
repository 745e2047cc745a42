#pragma once
// A test on the whole cast of a new game without zombies: the top menu's
// Button12 clicked and the population waited for (49 frames).
#include <gtest/gtest.h>

#include <string>

#include "engine/render/text_mesh.h"
#include "engine/ui/text.h"
#include "game/manager/scene_util.h"
#include "game_fixture.h"

namespace game_test {

class WholeCast : public ::testing::Test {
 protected:
  // A slower frame rate for the tests that let much game time pass.
  explicit WholeCast(float fps = 60) : run(1, fps) {}
  void SetUp() override {
    run.startUp();
    m = run.main();
    ASSERT_TRUE(run.click("/Canvas/TopMenu/Button12"));
    ASSERT_TRUE(run.runUntil([&] { return m->loadComplete3; }, 6));  // 49 frames
    game::Main::English = true;
  }
  // The roster number of the first character of a kind, -1 none.
  int rosterOfKind(game::CharacterType kind) {
    for (int no = 0; no < static_cast<int>(game::Main::chcc.size()); ++no)
      if (game::Character* c = game::Main::rosterCharacter(no); c && c->isKind(kind)) return no;
    return -1;
  }
  // The text of a character's speech balloon.
  std::string balloon(const game::Character& c) {
    auto* mesh = c.fukidasi ? c.fukidasi->getComponent<eng::TextMesh>() : nullptr;
    return mesh ? mesh->text : "<no balloon>";
  }
  // The player's HUD message line.
  std::string playerMessage() {
    game::Character* player = run.character(m->playerNo);
    auto* text = player ? game::componentAt<eng::Text>(player->gameMessage) : nullptr;
    return text ? text->text : "<no message line>";
  }
  GameRun run;
  game::Main* m = nullptr;
};

}  // namespace game_test
