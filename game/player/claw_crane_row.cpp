/*
 * Carries a paid crane run forward one button press at a time, with the crane's crawState as the
 * memory between frames. The trigger object's name picks a crane out of Main::craw, and the
 * crane's state picks the prompt and the button. The first press takes the money and starts the
 * crane's routine without writing crawState here; the later two only write the next state.
 */
#include "game/player/claw_crane_row.h"

#include <string_view>

#include "engine/scene/object.h"
#include "game/character/character.h"
#include "game/manager/main.h"
#include "game/manager/scene_util.h"
#include "game/world/claw_crane.h"

namespace game {

namespace {

constexpr int kPlayPrice = 50;  // cents

int consoleIndex(std::string_view name) {
  if (name == "toycraw") return 0;
  if (name == "toycraw2") return 1;
  if (name == "toycraw3") return 2;
  return -1;
}

}  // namespace

RowOutcome clawCraneRow(ActionFrame& f) {
  Character& p = f.player;
  Main& m = f.main;
  eng::SceneObject* console = p.triggerItemObj.get();
  const int index = console ? consoleIndex(console->name()) : -1;
  // An unknown name gives -1, and craw may hold fewer cranes than there are names.
  if (index < 0 || index >= static_cast<int>(m.craw.size())) return RowOutcome::notApplicable;
  CrawTrigger* crane = componentAt<CrawTrigger>(m.craw[static_cast<std::size_t>(index)]);
  if (!crane) return RowOutcome::notApplicable;
  if (crane->crawState == 0) {
    // 50 > 49 passes, so exactly 50 cents buys a run and leaves 0.
    if (p.money > kPlayPrice - 1) {
      p.showActionText1(Main::English ? "(A)FORWARD($0.5)" : "(A)↑向前(50日元)");
      if (m.buttonA()) {
        p.playSound(m.se11);
        p.money -= kPlayPrice;
        // The run is the crane's routine, whoever starts it.
        crane->startRoutine(crane->ToyCrawMoving());
      }
    } else {
      p.showActionText1(Main::English ? "Not enough money($0.5)" : "钱不够(五十日元)");
    }
    return RowOutcome::endFrame;
  }
  if (crane->crawState == 1) {
    p.showActionText1(Main::English ? "(B)RIGHT" : "(B)→右");
    if (m.buttonB()) {
      p.playSound(m.se22);
      crane->crawState = 2;
    }
    // Returning before state 2 is tested keeps one frame from both turning the crane and dropping
    // the claw.
    return RowOutcome::endFrame;
  }
  if (crane->crawState == 2) {
    p.showActionText1(Main::English ? "(A)DOWN" : "(A)↓降下");
    if (m.buttonA()) {
      p.playSound(m.se22);
      crane->crawState = 3;
    }
    return RowOutcome::endFrame;
  }
  return RowOutcome::notApplicable;
}

}  // namespace game
