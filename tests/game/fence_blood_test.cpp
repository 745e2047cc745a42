// The manager's fence builders, the blood decals on the player and the
// screen capture.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <system_error>
#include <tuple>

#include <unistd.h>

#include "engine/app/engine.h"
#include "engine/render/decal_set.h"
#include "engine/scene/object.h"
#include "engine/window/window_service.h"
#include "game/character/character.h"
#include "game/manager/main.h"
#include "game/reaction_scene.h"

namespace {

using game::Character;
using game::Main;
using reaction_scene::Field;

// Counts direct children only, by exact name. Walls already marked for destruction are left out,
// so the number is what will still stand once the frame is over.
int segments(eng::SceneObject* parent) {
  int n = 0;
  for (const eng::Transform* child : parent->transform().children())
    if (child->gameObject().name() == "StoneFence_Wall_LOD2" && !child->gameObject().destroyPending()) ++n;
  return n;
}

TEST(FenceBlood, TheFenceBuildersLayTheirSegments) {
  Field f(0);
  ASSERT_TRUE(f.ready());
  eng::SceneObject* fence = f.run.find("/Fence2");
  eng::SceneObject* schoolFence = f.run.find("/SCHOOL_ALL/Fence2");
  ASSERT_TRUE(fence && schoolFence);
  ASSERT_EQ(segments(fence), 0);
  // These 174 walls are the base for the rest of the test: the routine's segments are counted on
  // top of them, and the position check starts at index 174.
  ASSERT_EQ(segments(schoolFence), 174) << "the school's own wall";

  f.m->setFence();
  EXPECT_EQ(segments(fence), 166);
  f.m->setFence();
  EXPECT_EQ(segments(fence), 332) << "a second call builds it all again";

  // Over frames: one frame first, then two frames a segment.
  f.m->startRoutine(f.m->MakeFence());
  f.run.runFrames(1);
  EXPECT_EQ(segments(schoolFence), 175);
  f.run.runFrames(2);
  EXPECT_EQ(segments(schoolFence), 176);
  // The three runs add up to 1 + 2 + 345 = 348 frames. The segment count also ends at 348, but for
  // another reason: 174 old walls plus 174 new ones.
  f.run.runFrames(345);
  EXPECT_EQ(segments(schoolFence), 348) << "the last one placed in frame 348";
  // The new rows leave one place free on the x = -44 side.
  std::set<std::tuple<int, int>> placed;
  const auto& children = schoolFence->transform().children();
  // Starts after the old walls, relying on new segments being appended to the end of the child
  // list.
  for (std::size_t i = 174; i < children.size(); ++i) {
    const eng::Vector3 p = children[i]->localPosition();
    EXPECT_EQ(p.y, 0);
    // Rounding keeps float noise from splitting one place into two. The set drops repeats, so a
    // size of 174 means that no two new segments share a place.
    placed.insert({static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.z))});
  }
  EXPECT_EQ(placed.size(), 174u);
  // Walls at z = -59 and -53 with none at -56 show a gap of exactly one 3-unit step, not a row
  // that ends early.
  EXPECT_TRUE(placed.count({-44, -59}) && placed.count({-44, -53}));
  EXPECT_FALSE(placed.count({-44, -56}));
  EXPECT_TRUE(placed.count({48, -153}) && placed.count({50, -2}) && placed.count({-44, 31}));
}

TEST(FenceBlood, BloodLandsOnTheTorsoOnceAHitAndStaysUntilABathWithBloodOn) {
  Field f(0);
  ASSERT_TRUE(f.ready());
  // The platform's gate and the player's setting both on.
  Main::BloodOk = true;
  f.m->env1.BloodOK2 = true;
  f.player->bloody = 0;
  // The timer is set to zero before each hit that is meant to paint. The second call of the pair
  // below goes without that reset and adds neither a decal nor a step of bloody.
  f.m->paintTimer = 0;
  eng::SceneObject* body = &f.player->gameObject();
  const eng::DecalSet& decals = eng::DecalSet::on(*body);
  // Two hits in one frame: one decal.
  f.m->getBloodFlush({0, 0, 0}, nullptr);
  f.m->getBloodFlush({0, 0, 0}, nullptr);
  ASSERT_EQ(decals.decals().size(), 1u);
  EXPECT_EQ(f.player->bloody, 1);
  // On the body: by the torso, not in front of it.
  ASSERT_TRUE(f.player->playerTorso);
  const eng::Vector3 torso = f.player->playerTorso->transform().position();
  // Sends the decal's local origin into world space, which gives the mark's centre to compare with
  // the torso.
  const eng::Vector3 mark = decals.decalToWorld(decals.decals()[0]).multiplyPoint(eng::Vector3::zero());
  EXPECT_LT(eng::Vector3::distance(mark, torso + eng::Vector3{0, 0.1f, 0}), 0.6f);

  f.m->paintTimer = 0;
  f.m->getBloodFlush({0, 0, 0}, nullptr);
  EXPECT_EQ(decals.decals().size(), 2u);
  EXPECT_EQ(f.player->bloody, 2);

  // Blood switched off by either: nothing painted, and the bath leaves what is there.
  for (bool platform : {false, true}) {
    // Exactly one switch is off in each pass: the platform's first, then the player's. That shows
    // that either alone is enough to stop both the painting and the washing.
    Main::BloodOk = platform;
    f.m->env1.BloodOK2 = !platform;
    f.m->paintTimer = 0;
    f.m->getBloodFlush({0, 0, 0}, nullptr);
    f.m->fullRestore();
    EXPECT_EQ(decals.decals().size(), 2u);
    EXPECT_EQ(f.player->bloody, 2);
  }
  Main::BloodOk = true;
  f.m->env1.BloodOK2 = true;
  f.m->fullRestore();
  EXPECT_TRUE(decals.decals().empty());
}

// The capture files in the working directory, which the test points at a fresh folder.
class CaptureFolder {
 public:
  // The old working directory is saved before the switch, because the destructor needs it to go
  // back. The process id keeps test processes running at once apart, and anything left under that
  // name is cleared first so the count starts from zero.
  CaptureFolder() : previous_(std::filesystem::current_path()) {
    folder_ = std::filesystem::path(testing::TempDir()) / ("capture-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    std::filesystem::current_path(folder_);
  }
  // Leaves the folder before deleting it. The error_code overload keeps a failed removal from
  // throwing out of the destructor.
  ~CaptureFolder() {
    std::filesystem::current_path(previous_);
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  int captures() const {
    int n = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
      const std::string name = entry.path().filename().string();
      // The length of 25 leaves 17 characters between "cap_" and ".png".
      if (name.rfind("cap_", 0) == 0 && entry.path().extension() == ".png" && name.size() == 25) ++n;
    }
    return n;
  }

 private:
  std::filesystem::path previous_;
  std::filesystem::path folder_;
};

TEST(FenceBlood, TheScreenCaptureWritesOnePngFromAWindowAndNothingHeadless) {
  {
    // The inner block matters: both CaptureFolder objects use the same path, so the first must be
    // gone before the second wipes and creates it again.
    Field f(0);
    ASSERT_TRUE(f.ready());
    CaptureFolder folder;
    f.m->CaptchaScreen();
    f.m->CaptchaScreen();
    f.run.runFrames(3);
    EXPECT_EQ(folder.captures(), 0);
    EXPECT_EQ(f.run.log.count("CaptchaScreen: no window"), 1);
  }
  // Declared before the engine and the manager, so it is destroyed after them and the folder
  // outlives whatever could still write to it.
  CaptureFolder folder;
  eng::Engine engine;
  eng::WindowOptions options;
  options.width = 160;
  options.height = 120;
  options.vsync = false;
  std::string error;
  ASSERT_NE(eng::installWindow(engine, options, error), nullptr) << error;
  auto manager = std::make_unique<Main>();
  // The capture is asked for before the first frame, and the file is looked for only after three
  // frames have run.
  manager->CaptchaScreen();
  for (int frame = 0; frame < 3; ++frame) engine.frame();
  EXPECT_EQ(folder.captures(), 1);
}

}  // namespace
