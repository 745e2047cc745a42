// The sea animals: they swim only while the player is down at the sea, only
// in the water and not in the player's hands; one put back into the water
// turns kinematic and upright.
#include <gtest/gtest.h>

#include "engine/physics/rigidbody.h"
#include "engine/scene/object.h"
#include "game/character/character.h"
#include "game/manager/main.h"
#include "game/manager/scene_util.h"
#include "game/reaction_scene.h"
#include "game/world/fish.h"

namespace {

const eng::Vector3 kOpenSea{-60, -1.1f, -320};

struct Sea {
  reaction_scene::Field f{0};
  eng::SceneObject* animal = nullptr;
  explicit Sea(const char* kind = "foods/Tuna", eng::Vector3 at = kOpenSea) {
    animal = game::instantiateNamed(kind, at, eng::Quaternion::identity());
    playerAt(-190);
    f.run.runFrames(1);
  }
  void playerAt(float z) {
    if (f.player) f.player->transform().setPosition({-60, 0, z});
  }
  eng::Vector3 at() const { return animal->transform().position(); }
  float moved(double seconds) {
    const eng::Vector3 before = at();
    f.run.runSeconds(seconds);
    return eng::Vector3::distance(at(), before);
  }
};

TEST(SeaAnimals, SwimOnlyWhileThePlayerIsDownAtTheSea) {
  Sea s;
  ASSERT_TRUE(s.f.ready() && s.animal && s.animal->getComponent<game::fish>());
  EXPECT_FLOAT_EQ(s.animal->getComponent<game::fish>()->speed, 1.5f);
  EXPECT_GT(s.moved(1), 1.0f);
  s.playerAt(-179);
  EXPECT_EQ(s.moved(1), 0);
  s.playerAt(-180);
  EXPECT_GT(s.moved(0.5), 0.3f);
}

TEST(SeaAnimals, AnAnimalOnLandOrInThePlayersHandsStaysPut) {
  {
    Sea s("foods/Turtle", {-60, 0.3f, -176});
    ASSERT_TRUE(s.f.ready() && s.animal);
    EXPECT_EQ(s.moved(1), 0);
  }
  {
    Sea s;
    ASSERT_TRUE(s.f.ready() && s.animal);
    s.f.player->holdItem = s.animal;
    EXPECT_EQ(s.moved(1), 0);
  }
}

TEST(SeaAnimals, PutBackIntoTheWaterItSwimsUprightAndKinematic) {
  Sea s("foods/Dolphin");
  ASSERT_TRUE(s.f.ready() && s.animal);
  auto* body = s.animal->getComponent<eng::Rigidbody>();
  ASSERT_TRUE(body);
  // Dropped from the hands: a loose body, tumbled.
  body->setKinematic(false);
  s.animal->transform().setRotation(eng::Quaternion::euler(70, 20, 60));
  s.f.run.runFrames(2);
  EXPECT_TRUE(body->isKinematic());
  EXPECT_GT(eng::Vector3::dot(s.animal->transform().up(), eng::Vector3::up()), 0.9f);
  EXPECT_GT(s.moved(0.5), 0.3f);
}

}  // namespace
