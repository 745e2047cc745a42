#pragma once
// The player's pick-up and shop rows on the school with the clock held
// (reaction_scene.h): a few classmates on the soccer field, English texts,
// the pickup sensor's report written by hand (the sensor is not the point)
// and one row called with the A or B pad clicked in that frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "game/character/character.h"
#include "game/manager/main.h"
#include "game/manager/scene_util.h"
#include "game/player/action_rows.h"
#include "game/player/joypad.h"
#include "game/reaction_scene.h"
#include "game/world/buy.h"
#include "game/world/chair.h"
#include "game/world/item_getter.h"
#include "game/world/medicine.h"

namespace pickup_scene {

struct Counter {
  reaction_scene::Field f;
  game::Character& p;
  game::Main& m;

  explicit Counter(int classmates = 2) : f(classmates), p(*f.player), m(*f.m) {
    f.clear();
    p.holdItem = p.holdItem2 = {};
    p.isItemHave = p.isItemHave2 = -1;
  }
  eng::Scene& scene() { return f.run.scene(); }

  // A template's copy beside the player, "(Clone)" dropped; nullptr when missing.
  eng::SceneObject* make(const std::string& path) {
    return game::instantiateNamed(path, p.transform().position() + eng::Vector3(0, 0, 0.4f), eng::Quaternion::identity());
  }
  // What the sensor reports for `o`: its item number by the vocabulary (200
  // for a shop marker) and the records it carries.
  void offer(eng::SceneObject* o) {
    p.pickupItemObj = o;
    p.pickupItem = !o ? -1 : o->name() == "item" ? 200 : itemNumber(o->name());
    p.pickupBuy = o && o->getComponent<game::buy>() ? eng::ObjectRef(o) : eng::ObjectRef();
    p.pickupMed = o && o->getComponent<game::Medicine>() ? eng::ObjectRef(o) : eng::ObjectRef();
    p.pickupChair = o && o->getComponent<game::chair>() ? eng::ObjectRef(o) : eng::ObjectRef();
  }
  // The sensor's item number of a name: foods from 0, weapons and tools
  // from 100, items, seats and fixtures from 200; -1 for none of them.
  static int itemNumber(const std::string& name) {
    static const game::itemGetter names;
    const struct {
      const std::vector<std::string>& table;
      int from;
    } bands[] = {{names.foods, 0}, {names.weapons, 100}, {names.items, 200}};
    for (const auto& band : bands)
      for (std::size_t i = 0; i < band.table.size(); ++i)
        if (band.table[i] == name) return band.from + static_cast<int>(i);
    return -1;
  }
  // `c` holds `o` in its hand (or, with `stowed`, its second slot).
  static void give(game::Character& c, eng::SceneObject* o, int itemNo, bool stowed = false) {
    (stowed ? c.holdItem2 : c.holdItem) = o;
    (stowed ? c.isItemHave2 : c.isItemHave) = itemNo;
  }
  // The row with "A" or "B" clicked in this frame (nothing for nullptr); the
  // click is let go afterwards, as the player frame does.
  game::RowOutcome row(game::ActionRow fn, const char* pad = nullptr) {
    game::Joypad* joypad = nullptr;
    if (pad) joypad = game::componentAt<game::Joypad>(std::string(pad) == "A" ? m._joypadA : m._joypadB);
    if (joypad) joypad->onClicked = true;
    p.showActionText1("");
    game::ActionFrame frame{p, m};
    const game::RowOutcome outcome = fn(frame);
    if (joypad) joypad->onClicked = false;
    return outcome;
  }
  const std::string& prompt() const { return p.preAction1; }
};

}  // namespace pickup_scene
