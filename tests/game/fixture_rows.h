#pragma once
// The player beside a fixture of the real school for the tests of the
// player's table rows: the reaction field (reaction_scene.h: the clock held,
// English texts, a few characters placed), the player free to act, pads
// clicked by name and rows run by their place in the table (1-based, as the
// table lists them), the prompt lines read back.
#include <string>

#include "engine/math/quaternion.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/object.h"
#include "engine/ui/text.h"
#include "game/character/character.h"
#include "game/manager/main.h"
#include "game/manager/scene_util.h"
#include "game/player/action_rows.h"
#include "game/player/joypad.h"
#include "game/reaction_scene.h"
#include "game/talk_scene.h"

namespace fixture_rows {

using game::Character;
using game::RowOutcome;

struct Stand {
  reaction_scene::Field f;
  Character& p;
  game::Main& m;

  explicit Stand(int cast = 0) : f(cast), p(*f.player), m(*f.m) { free(); }

  bool ready() const { return f.ready(); }

  // Nothing held, ridden, carried or dragged; no cooldown; the sensor empty.
  void free() {
    talk_scene::freeToTalk(p);
    p.isMobile = p.isSki = p.isBus = false;
    p.isStraddle = p.isDrag = p.isDrag2 = p.isDakko = -1;
    p.isItemHave = -1;
    p.isSitdown = p.isSleep = p.isCrouch = false;
    p.timer4 = 0;
    p.pickupItemObj = {};
    p.triggerItemObj = {};
    p.sunaObj = {};
    p.pickupItem = -1;
  }
  // The player at a world point facing +z.
  void at(const eng::Vector3& where) {
    p.transform().setParent(nullptr);
    p.transform().setPositionAndRotation(where, eng::Quaternion::identity());
  }
  eng::SceneObject* find(const std::string& path) { return f.run.find(path); }

  // A click of pad "A", "B", "Y", "L" or "R" counted in the next row run.
  void press(char pad) {
    const eng::ObjectRef* ref = pad == 'A'   ? &m._joypadA
                                : pad == 'B' ? &m._joypadB
                                : pad == 'Y' ? &m._joypadY
                                : pad == 'L' ? &m._joypadL
                                             : &m._joypadR;
    if (auto* joypad = game::componentAt<game::Joypad>(*ref)) joypad->onClicked = true;
  }
  void releasePads() {
    for (const eng::ObjectRef* ref : {&m._joypadA, &m._joypadB, &m._joypadY, &m._joypadL, &m._joypadR})
      if (auto* joypad = game::componentAt<game::Joypad>(*ref)) joypad->onClicked = false;
  }

  // Rows `first` to `last` walked as the handler walks them, the prompt
  // lines cleared first and the clicks let go after: the outcome of the row
  // that took the frame, or the last one that acted.
  RowOutcome rows(int first, int last, int target = -1, float distance = 0) {
    p.showActionText1("");
    p.showActionText2("");
    game::ActionFrame frame{p, m, target, distance};
    RowOutcome outcome = RowOutcome::notApplicable;
    for (int i = first; i <= last; ++i) {
      const RowOutcome o = game::kActionRows[static_cast<std::size_t>(i - 1)](frame);
      if (o != RowOutcome::notApplicable) outcome = o;
      if (o == RowOutcome::endFrame) break;
    }
    releasePads();
    return outcome;
  }
  RowOutcome row(int n) { return rows(n, n); }

  static std::string lineOf(const eng::ObjectRef& o) {
    auto* text = game::componentAt<eng::Text>(o);
    return text ? text->text : "<no line>";
  }
  std::string prompt() { return lineOf(p.ActionText1); }
  std::string prompt2() { return lineOf(p.ActionText2); }
  std::string balloon() { return reaction_scene::Field::balloon(p); }
};

}  // namespace fixture_rows
