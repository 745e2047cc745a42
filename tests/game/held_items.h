#pragma once
// An item put into a character's right hand as the carrying code leaves it:
// the template's copy, its "(Clone)" dropped, equipped, with an item number.
#include <string>

#include "engine/math/quaternion.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "game/character/character.h"
#include "game/game_fixture.h"
#include "game/manager/scene_util.h"

namespace held_items {

inline constexpr int kItemNo = 5;

// The copy, or nullptr when the template is missing.
inline eng::SceneObject* holdFrom(game_test::GameRun& run, game::Character& c, const std::string& templatePath) {
  eng::SceneObject* item = run.scene().instantiate(templatePath, c.transform().position(), eng::Quaternion::identity());
  if (!item) return nullptr;
  item->setName(game::withoutClone(item->name()));
  c.holdItem = item;
  c.isItemHave = kItemNo;
  c.itemEquipRightHand(item);
  return item;
}

}  // namespace held_items
