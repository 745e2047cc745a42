#pragma once
// The player in the real school at its toilets, seats, beds, bath, stove
// and locker: the clock held (reaction_scene.h), the player put at a spot of
// the scene standing with empty hands, and the tail of its situation table
// walked by the test with the pads it clicks, as the handler walks it.
#include <initializer_list>
#include <string>

#include "engine/anim/animator.h"
#include "engine/input/input.h"
#include "engine/math/quaternion.h"
#include "engine/scene/object.h"
#include "engine/ui/text.h"
#include "game/character/character.h"
#include "game/manager/main.h"
#include "game/manager/main2.h"
#include "game/manager/scene_util.h"
#include "game/player/action_rows.h"
#include "game/player/joypad.h"
#include "game/reaction_scene.h"
#include "game/walkers.h"

namespace resting_scene {

using game::Character;
using game::Main;
using game::RowOutcome;

constexpr int kFirstRestRow = 50;  // the info key; the rows before it need windows, vehicles or someone near

struct Rest {
  reaction_scene::Field f;
  explicit Rest(int cast = 0) : f(cast) {}

  bool ready() const { return f.ready(); }
  Character& p() { return *f.player; }
  Main& m() { return *f.m; }
  game::Main2* pools() { return game::componentAt<game::Main2>(p().main2); }
  eng::Animator* animator() { return game::componentAt<eng::Animator>(p().anim); }
  bool pose(const char* name) { return animator() && animator()->getBool(name); }

  // The player standing at `at` facing +z, hands and poses empty, nothing
  // reported by the pickup sensor, no window open, a bladder at rest.
  void putPlayer(const eng::Vector3& at) {
    Character& c = p();
    c.stopAllRoutines();
    c.transform().setPositionAndRotation(at, eng::Quaternion::identity());
    c.holdItem = c.holdItem2 = {};
    c.isItemHave = c.isItemHave2 = -1;
    c.isDrag = c.isDrag2 = c.isDakko = c.isStraddle = -1;
    c.isBus = c.isMobile = false;
    c.isSitdown = c.isSleep = c.isBath = c.isCrouch = c.isStateEat = false;
    c.sitType = 0;
    c.itemWindow = c.lockerWindow = c.informationWindow = false;
    c.pickupItemObj = c.triggerItemObj = {};
    c.urine = 0;
    c.emotion = 0;
    c.lover = -1;
    c.timer6 = 0;
    c.pointTimer = 0;
    if (eng::Animator* a = animator())
      for (const char* b : {"SitDown", "SitDown2", "SitDown3", "Sleep", "Crouch", "Bath", "typing", "APPREHENDED"})
        a->setBool(b, false);
    walkers::cameraNear(c);
  }
  void putPlayerAt(const eng::ObjectRef& spot, const eng::Vector3& offset = {}) {
    putPlayer(spot->transform().position() + offset);
  }

  // The pads clicked ('A', 'B', 'Y', 'L', 'R') for the next walk.
  void click(std::initializer_list<char> pads) {
    for (char pad : pads) {
      const eng::ObjectRef& ref = pad == 'A'   ? m()._joypadA
                                  : pad == 'B' ? m()._joypadB
                                  : pad == 'Y' ? m()._joypadY
                                  : pad == 'L' ? m()._joypadL
                                               : m()._joypadR;
      if (auto* joypad = game::componentAt<game::Joypad>(ref)) joypad->onClicked = true;
    }
  }
  void releasePads() {
    for (const eng::ObjectRef* ref : {&m()._joypadA, &m()._joypadB, &m()._joypadY, &m()._joypadL, &m()._joypadR})
      if (auto* joypad = game::componentAt<game::Joypad>(*ref)) joypad->onClicked = false;
  }

  // The table from row `first` (1-based) to its end, as the handler walks
  // it, with the prompt lines cleared first and the pads let go after.
  RowOutcome walk(int first = kFirstRestRow) {
    p().showActionText1("");
    p().showActionText2("");
    game::ActionFrame frame{p(), m()};
    RowOutcome last = RowOutcome::notApplicable;
    for (int row = first; row <= game::kActionRowCount; ++row) {
      const RowOutcome outcome = game::kActionRows[static_cast<std::size_t>(row - 1)](frame);
      if (outcome != RowOutcome::notApplicable) last = outcome;
      if (outcome == RowOutcome::endFrame) break;
    }
    releasePads();
    return last;
  }
  RowOutcome press(std::initializer_list<char> pads, int first = kFirstRestRow) {
    click(pads);
    return walk(first);
  }

  static std::string textOf(const eng::ObjectRef& o) {
    auto* text = game::componentAt<eng::Text>(o);
    return text ? text->text : "<none>";
  }
  std::string line1() { return textOf(p().ActionText1); }
  std::string line2() { return textOf(p().ActionText2); }
  float distanceTo(const eng::ObjectRef& o) {
    return eng::Vector3::distance(p().transform().position(), o->transform().position());
  }
};

}  // namespace resting_scene
