// Skirts and hair that swing near the player: the settings and distance gate
// over the bodies' spring chains, and the shrine maiden's own springs.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/anim/spring_bones.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "game/body/spring_manager.h"
#include "game/body/spring_setup.h"
#include "game/character/character.h"
#include "game/game_fixture.h"
#include "game/manager/main.h"
#include "game/walkers.h"

namespace {

using eng::SceneObject;
using eng::Vector3;
using game::Character;
using game::SpringManager;
using game_test::GameRun;

struct Swinging {
  Character* body = nullptr;
  SpringManager* gate = nullptr;
};

// A student girl (her skirt on spring chains) `metres` from the player.
Swinging girlAt(GameRun& run, int no, float metres) {
  Swinging s;
  Character* player = game::Main::rosterCharacter(2);
  if (!player) return s;
  s.body = walkers::place(run, no, player->transform().position() + Vector3(metres, 0, 0));
  SceneObject* model = s.body ? s.body->mecanim.get() : nullptr;
  s.gate = model ? model->getComponent<SpringManager>() : nullptr;
  return s;
}

// The skirt's first panel, which the chains turn while they swing.
eng::Transform* panel(const Swinging& s) {
  SceneObject* model = s.body ? s.body->mecanim.get() : nullptr;
  SceneObject* p = model ? model->findDeepExact("Skirt_0") : nullptr;
  return p ? &p->transform() : nullptr;
}

GameRun& start(GameRun& run) {
  walkers::startUp(run);
  walkers::place(run, 2, walkers::kField);
  run.main()->env1.quality = 1;
  run.main()->env1.hairPsysics = true;
  return run;
}

TEST(HairPhysics, ANearBodySwingsWithinTwoSecondsAFarOneOnlyOnceThePlayerComes) {
  GameRun run;
  start(run);
  Swinging near = girlAt(run, 10, 5);
  Swinging far = girlAt(run, 11, 9);
  ASSERT_TRUE(near.gate && far.gate);
  eng::Transform* nearPanel = panel(near);
  eng::Transform* farPanel = panel(far);
  ASSERT_TRUE(nearPanel && farPanel);
  const eng::Quaternion nearRest = nearPanel->localRotation();
  const eng::Quaternion farRest = farPanel->localRotation();

  run.runSeconds(1.5);
  EXPECT_FALSE(near.gate->simulating()) << "every body hangs still for its first 2 s";
  run.runSeconds(0.7);
  EXPECT_TRUE(near.gate->simulating());
  run.runSeconds(0.5);
  EXPECT_GT(eng::Quaternion::angle(nearRest, nearPanel->localRotation()), 1.0f) << "its panels move";
  EXPECT_FALSE(far.gate->simulating());
  EXPECT_TRUE(farPanel->localRotation() == farRest) << "the far skirt hangs as posed";

  // The player walks up to 7 m from her: she swings from the next check on.
  game::Main::rosterCharacter(2)->transform().setPosition(far.body->transform().position() - Vector3(7, 0, 0));
  ASSERT_TRUE(run.runUntil([&] { return far.gate->simulating(); }, SpringManager::kCheckSeconds + 0.1));
}

TEST(HairPhysics, SettingsStopEveryBodyTheNextFrame) {
  struct Case {
    const char* label;
    bool hairPsysics;
    int quality;
  };
  for (const Case& c : {Case{"hair physics off", false, 1}, Case{"lowest quality", true, 0}}) {
    SCOPED_TRACE(c.label);
    GameRun run;
    start(run);
    Swinging a = girlAt(run, 10, 3);
    Swinging b = girlAt(run, 11, -4);
    ASSERT_TRUE(a.gate && b.gate);
    run.runSeconds(2.5);
    ASSERT_TRUE(a.gate->simulating() && b.gate->simulating());
    run.main()->env1.hairPsysics = c.hairPsysics;
    run.main()->env1.quality = c.quality;
    run.runFrames(1);
    EXPECT_FALSE(a.gate->simulating());
    EXPECT_FALSE(b.gate->simulating());
    const eng::Quaternion held = panel(a)->localRotation();
    run.runSeconds(0.5);
    EXPECT_TRUE(panel(a)->localRotation() == held) << "stopped bodies stay still";
  }
}

TEST(HairPhysics, WithoutAPlayerBodyTheGateStaysShut) {
  GameRun run;
  start(run);
  Swinging a = girlAt(run, 10, 3);
  ASSERT_TRUE(a.gate);
  game::Main::ch[2] = nullptr;
  run.runSeconds(2.5);
  EXPECT_FALSE(a.gate->simulating());
}

// The shrine maiden's springs on her animated model.
struct Maiden {
  Character* body = nullptr;
  game::SpringSetup* springs = nullptr;
};

Maiden maiden(GameRun& run) {
  Maiden m;
  m.body = run.placeCharacter(12, "Tavinel/npc", walkers::kField + Vector3(2, 0, 0), "Tavinel/Reimu_norag", 47, 0, 0);
  SceneObject* model = m.body ? m.body->mecanim.get() : nullptr;
  m.springs = model ? model->getComponent<game::SpringSetup>() : nullptr;
  return m;
}

const game::SpringSetup::SpringBone* springOf(const game::SpringSetup& s, const std::string& name) {
  for (const auto& b : s.sb)
    if (b.name == name) return &b;
  return nullptr;
}

TEST(HairPhysics, TheShrineMaidensSpringsAreBuiltFromHerBones) {
  GameRun run;
  start(run);
  Maiden m = maiden(run);
  ASSERT_TRUE(m.springs);
  EXPECT_EQ(m.springs->sc.size(), 2u) << "head and body colliders";
  ASSERT_TRUE(m.body->mecanim->findDeepExact("HeadCollider"));
  // Each chain gives a spring per bone that has a child: the strands' links
  // (2 + 1 + 1 + 3 + 3 + 3 + 3) and the collar's one.
  EXPECT_EQ(m.springs->sb.size(), 17u);
  const auto* collar = springOf(*m.springs, "6.joint_eri");
  ASSERT_TRUE(collar);
  EXPECT_NEAR(collar->springLength, 0.08f, 1e-4f);
  EXPECT_EQ(collar->stiffnessForce, 0.1f);
  EXPECT_EQ(collar->radius, 0.02f);
}

TEST(HairPhysics, ATipPushedIntoTheHeadEndsOnTheColliderSphere) {
  GameRun run;
  start(run);
  Maiden m = maiden(run);
  ASSERT_TRUE(m.springs);
  run.runFrames(2);
  SceneObject* head = m.body->mecanim->findDeepExact("HeadCollider");
  ASSERT_TRUE(head);
  game::SpringSetup::SpringBone* strand = nullptr;
  for (auto& b : m.springs->sb)
    if (b.name == "60.joint_FrontHair2") strand = &b;
  ASSERT_TRUE(strand);
  // The strand's bone put beside the head where its sphere of reach crosses
  // the line below the collider's centre twice: 0.04 under it (inside the
  // head) and 0.12 under it (on the collider's sphere). The tip's own pull
  // brings it to the inner point; the collider pushes it out to the outer one.
  const float length = strand->springLength;
  const float inner = 0.04f, outer = 0.12f;
  const float across = std::sqrt(length * length - (outer - inner) * (outer - inner) / 4);
  const Vector3 centre = head->transform().position();
  eng::Transform& bone = strand->trs->transform();
  bone.setPosition(centre + Vector3(across, -(inner + outer) / 2, 0));
  const Vector3 pull = bone.parent()->rotation() * strand->localRotation * strand->boneAxis * strand->stiffnessForce +
                       strand->springForce;
  const Vector3 inside = centre - Vector3(0, inner, 0);
  strand->currTipPos = strand->prevTipPos = inside - pull;
  strand->UpdateSpring(m.springs->sc, 1.0f / 60);
  EXPECT_NEAR((strand->currTipPos - centre).magnitude(), 0.12f, 1e-3f) << "out to 0.02 + 0.1 from the centre";
}

TEST(HairPhysics, AFrameOfNoTimeLeavesTheSpringsFinite) {
  GameRun run;
  start(run);
  Maiden m = maiden(run);
  ASSERT_TRUE(m.springs);
  run.engine().time().timeScale = 0;
  run.runFrames(3);
  run.engine().time().timeScale = 1;
  run.runFrames(3);
  for (const auto& b : m.springs->sb) {
    SCOPED_TRACE(b.name);
    const eng::Quaternion q = b.trs->transform().localRotation();
    EXPECT_TRUE(std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w));
    EXPECT_TRUE(std::isfinite(b.currTipPos.x) && std::isfinite(b.currTipPos.y) && std::isfinite(b.currTipPos.z));
  }
}

}  // namespace
