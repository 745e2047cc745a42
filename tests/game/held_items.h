#pragma once
// An item put into a character's right hand as the carrying code leaves it:
// the template's copy, its "(Clone)" dropped, equipped, with an item number;
// and the checks of where an attach table put a thing.
#include <gtest/gtest.h>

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

// Vectors equal to 0.1 mm, and a local pose: position and Euler degrees.
inline void expectNear(const eng::Vector3& got, const eng::Vector3& want, const std::string& what) {
  EXPECT_NEAR(got.x, want.x, 1e-4f) << what;
  EXPECT_NEAR(got.y, want.y, 1e-4f) << what;
  EXPECT_NEAR(got.z, want.z, 1e-4f) << what;
}

inline void expectPose(const eng::SceneObject& o, const eng::Vector3& position, const eng::Vector3& euler,
                       const std::string& what) {
  expectNear(o.transform().localPosition(), position, what);
  EXPECT_LT(eng::Quaternion::angle(o.transform().localRotation(), eng::Quaternion::euler(euler)), 0.01f) << what;
}

}  // namespace held_items
