#pragma once
// The reaction field (reaction_scene.h) set up for rows of the player's
// table called directly: the player facing +z with empty hands and nobody
// held, character i of the field a given distance ahead, pads clicked for one
// row call only, and the player's prompt lines as last written.
#include <string>

#include "engine/anim/animator.h"
#include "engine/input/input.h"
#include "engine/math/quaternion.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/object.h"
#include "game/character/character.h"
#include "game/held_items.h"
#include "game/manager/main.h"
#include "game/manager/scene_util.h"
#include "game/player/action_rows.h"
#include "game/player/joypad.h"
#include "game/talk_scene.h"
#include "game/walkers.h"

namespace row_scene {

using game::Character;
using game::RowOutcome;

struct Yard {
  reaction_scene::Field f{2};

  bool ready() const { return f.ready(); }
  Character& player() { return *f.player; }
  game::Main& m() { return *f.m; }

  // The player at the field's origin facing +z, hands empty, holding nobody.
  void resetPlayer() {
    f.putPlayer({0, 0, 0});
    Character& p = player();
    talk_scene::freeToTalk(p);
    p.transform().setRotation(eng::Quaternion::identity());
    p.isDrag = p.isDrag2 = p.isDakko = -1;
    p.holdItem = p.holdItem2 = {};
    p.isItemHave = p.isItemHave2 = -1;
    p.isCrouch = false;
    p.itemWindow = false;
    p.triggerItemObj = {};
    p.sunaObj = {};
    p.timer4 = 0;
    walkers::cameraNear(p);
  }
  // Character i `metres` ahead of the player, facing it.
  Character& ahead(int i, float metres, int type = 0, int sex = 0) {
    Character& c = talk_scene::place(f, i, {0, 0, metres}, 180, type, sex);
    f.settle();
    return c;
  }
  // An item from its template in the player's right hand.
  eng::SceneObject* hold(const std::string& templatePath) { return held_items::holdFrom(f.run, player(), templatePath); }

  // `row` called once with the pads named in `pads` ("A", "B", "L", "R")
  // clicked, which are cleared again after it.
  RowOutcome call(game::ActionRow row, int target = -1, float distance = 0, const std::string& pads = "") {
    for (char pad : pads) setPad(pad, true);
    game::ActionFrame frame{player(), m(), target, distance};
    const RowOutcome outcome = row(frame);
    for (char pad : pads) setPad(pad, false);
    return outcome;
  }
  // X is the gamepad's only: pressed and let go over two frames with the
  // player's own frame held off, so that its release is seen by the next call.
  void releaseX() {
    player().freeze = true;
    eng::input().pressButton("joystick button 2");
    f.run.runFrames(1);
    eng::input().releaseButton("joystick button 2");
    f.run.runFrames(1);
    player().freeze = false;
  }
  eng::Animator* animator() { return game::componentAt<eng::Animator>(player().anim); }

  const std::string& line1() { return player().preAction1; }
  const std::string& line2() { return player().preAction2; }

 private:
  void setPad(char pad, bool on) {
    const eng::ObjectRef* ref = pad == 'A'   ? &m()._joypadA
                                : pad == 'B' ? &m()._joypadB
                                : pad == 'L' ? &m()._joypadL
                                : pad == 'R' ? &m()._joypadR
                                             : &m()._joypadY;
    if (auto* joypad = game::componentAt<game::Joypad>(*ref)) joypad->onClicked = on;
  }
};

}  // namespace row_scene
