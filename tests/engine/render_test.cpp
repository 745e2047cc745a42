// Rendering state without a window: visibility and the onWillDraw hook,
// camera point conversions and split-screen viewports, meshes, materials,
// the frame handed to the window, particles, trails, decals and the screen.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <functional>

#include "engine/app/engine.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/decal_set.h"
#include "engine/render/light.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_components.h"
#include "engine/render/render_settings.h"
#include "engine/render/render_system.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/render/text_mesh.h"
#include "engine/render/trail_renderer.h"
#include "engine/scene/registry.h"
#include "engine/scene/scene.h"

using namespace eng;

namespace {

// Runs the rendering side of the engine without a window and checks what it would have drawn.
// Tests build a small scene through the RenderTest fixture, step the engine, then look at the
// components themselves or at CaptureBackend, which copies the parts of the frame that the tests
// compare. The order within a frame matters: visibility is settled first, then the onWillDraw
// hooks run, and the draw lists are filled after that. Mesh and material libraries are shared by
// the process, so the fixture resets them before a test, and TempAssets swaps in a folder of files
// for tests that load some.
bool near3(const Vector3& a, const Vector3& b, float tolerance) { return (a - b).magnitude() <= tolerance; }

// Counts the "about to be drawn" calls its object receives.
class DrawProbe : public Behaviour {
 public:
  int willDraw = 0;
  void onWillDraw() override { ++willDraw; }
};

// Switches its object's renderer off when told it is about to be drawn.
class HideOnWillDraw : public Behaviour {
 public:
  // The object must carry a renderer, since the result of getComponent is used without a null
  // check.
  void onWillDraw() override { gameObject().getComponent<Renderer>()->enabled = false; }
};

// Keeps a copy of what the window would be given.
class CaptureBackend : public RenderBackend {
 public:
  // Tells whether a frame arrived, not how many: drawFrame resets the whole object first, so this
  // is 1 after one frame and still 1 after a hundred.
  int frames = 0;
  std::vector<std::uint32_t> meshMasks;
  // Bare pointers, kept to compare identity with what findMesh returns; the capture does not keep
  // the meshes alive.
  std::vector<const Mesh*> meshes;
  std::vector<Matrix4x4> meshMatrices;
  std::vector<std::string> meshMaterialNames;
  std::vector<float> cameraDepths;
  std::vector<std::string> texts;
  std::vector<std::vector<Vector3>> lines;
  std::vector<Vector3> decalPositions;
  std::vector<LightType> lightTypes;
  // Index into the frame's lights. The start value -2 means no frame has come yet, which keeps it
  // apart from the -1 a frame reports when it has no sun.
  int sunLight = -2;
  Color skyTop, skyBottom;
  bool fog = false;
  // Bone count of the last skinned body in the frame, or -1 if the frame had none.
  int skinnedBones = -1;
  std::size_t particleCount = 0;

  // Starts from an empty capture so that the lists describe this frame alone; without that, a test
  // that runs three frames would find its single box listed three times.
  void drawFrame(const RenderFrame& f) override {
    *this = CaptureBackend{};
    frames = 1;
    for (const MeshDraw& m : f.meshes) {
      meshMasks.push_back(m.cameraMask);
      meshes.push_back(m.mesh);
      meshMatrices.push_back(m.localToWorld);
      // An empty material list and a null first material both give an empty name, so that this
      // list stays in step with the meshes list.
      meshMaterialNames.push_back(!m.materials->empty() && (*m.materials)[0] ? (*m.materials)[0]->name : "");
    }
    for (const RenderCamera& c : f.cameras) cameraDepths.push_back(c.depth);
    for (const TextDraw& t : f.texts) texts.push_back(t.text->text);
    for (const LineDraw& l : f.lines) lines.push_back(l.points);
    // A decal's own origin is its centre, so sending zero through its matrix gives the centre in
    // the world.
    for (const DecalDraw& d : f.decals) decalPositions.push_back(d.decalToWorld.multiplyPoint3x4(Vector3::zero()));
    for (const LightDraw& l : f.lights) lightTypes.push_back(l.type);
    for (const SkinnedDraw& s : f.skinned) skinnedBones = static_cast<int>(s.bones.size());
    for (const ParticleDraw& p : f.particles) particleCount += p.particles->size();
    sunLight = f.environment.sunLight;
    skyTop = f.environment.skyTop;
    skyBottom = f.environment.skyBottom;
    fog = f.environment.fog;
  }
};

// A folder of test assets that replaces the assets folder while it lives.
class TempAssets {
 public:
  // The old folder is remembered in the initialiser list, before the body changes the setting. The
  // process id keeps test programs running side by side apart, and the counter does the same for
  // several instances within one program.
  TempAssets() : previous_(assetsFolder()) {
    static int counter = 0;
    root_ = std::filesystem::temp_directory_path() /
            ("campus_render_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    std::filesystem::create_directories(root_);
    setAssetsFolder(root_);
  }
  // Puts the old folder back before deleting this one, so the setting does not name a deleted
  // folder. The error code overload keeps a failed removal from throwing out of the destructor.
  ~TempAssets() {
    setAssetsFolder(previous_);
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  // Returns void because ASSERT_TRUE needs that. A failed write is recorded as a failure but
  // leaves only this function, so the test itself goes on.
  void write(const std::string& name, const std::string& text) const {
    std::filesystem::create_directories((root_ / name).parent_path());
    ASSERT_TRUE(writeFileAtomic(root_ / name, text));
  }

 private:
  std::filesystem::path previous_;
  std::filesystem::path root_;
};

// Gives a test its own engine with a render system that draws into the capture. Nothing is drawn
// until the test calls engine.frame or runFrames; until then the capture keeps its starting
// values.
class RenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    registerRenderComponents(ComponentRegistry::instance());
    // The libraries outlive the engine, so meshes and materials cached by an earlier test would
    // otherwise be found in place of this test's files, and their log lines would not appear
    // again.
    MeshLibrary::instance().reset();
    MaterialLibrary::instance().reset();
    // The engine takes ownership of the service; render is a plain pointer that is good for as
    // long as the engine lives.
    render = engine.addService(std::make_unique<RenderSystem>(engine));
    render->setBackend(&capture);
  }
  // Members are destroyed in reverse order, so capture goes before engine. Detaching it here keeps
  // the render system from holding a pointer to a backend that is gone.
  void TearDown() override { render->setBackend(nullptr); }

  Scene& scene() { return engine.scene(); }

  // Creates a camera object, tagged as the main camera unless told otherwise. A second camera in a
  // split-screen test passes false so that only one carries the tag.
  Camera* makeCamera(const std::string& name, const Vector3& position, const Quaternion& rotation = Quaternion::identity(),
                     bool mainTag = true) {
    SceneObject* o = scene().createObject(name);
    if (mainTag) o->setTag("MainCamera");
    o->transform().setPositionAndRotation(position, rotation);
    return o->addComponent<Camera>();
  }

  // Makes a box from the shared unit cube, so scale is its edge lengths in metres: scale {20, 1,
  // 1} at x -12 reaches from -22 to -2.
  MeshRenderer* makeBox(const std::string& name, const Vector3& position, const Vector3& scale = Vector3::one()) {
    SceneObject* o = scene().createObject(name);
    o->transform().setPosition(position);
    o->transform().setLocalScale(scale);
    o->addComponent<MeshFilter>()->setMesh("Cube");
    return o->addComponent<MeshRenderer>();
  }

  Engine engine;
  RenderSystem* render = nullptr;
  CaptureBackend capture;
};

// ---- visibility ----

TEST_F(RenderTest, VisibilityMarksOnlyRenderersTheCameraSeesAndRunsTheirWillDrawHooks) {
  Camera* camera = makeCamera("Main Camera", Vector3::zero());
  camera->cullingMask = kAllLayers & ~(1u << 4);

  struct Case {
    const char* name;
    Vector3 position;
    Vector3 scale;
    bool seen;
  };
  // The boxes reach half their scale to each side, which decides the close cases. The one at z
  // 1005 begins at 1004.5 and must still be past the far plane; the one at z 0.1 ends at 0.15 and
  // must still be short of the near plane.
  const Case cases[] = {
      {"ahead", {0, 0, 5}, {1, 1, 1}, true},
      {"behind", {0, 0, -5}, {1, 1, 1}, false},
      {"far left", {-50, 0, 5}, {1, 1, 1}, false},
      {"beyond far plane", {0, 0, 1005}, {1, 1, 1}, false},
      {"before near plane", {0, 0, 0.1f}, {0.1f, 0.1f, 0.1f}, false},
      // Centre outside the view, but its edge reaches into it.
      {"wide box at the edge", {-12, 0, 5}, {20, 1, 1}, true},
  };
  std::vector<DrawProbe*> probes;
  std::vector<MeshRenderer*> renderers;
  for (const Case& c : cases) {
    renderers.push_back(makeBox(c.name, c.position, c.scale));
    // Probes are added in the order of the cases, so renderers[i] and probes[i] belong to the same
    // object.
    probes.push_back(renderers.back()->gameObject().addComponent<DrawProbe>());
  }
  MeshRenderer* maskedOut = makeBox("on an excluded layer", {0, 0, 5});
  maskedOut->gameObject().setLayer(4);
  MeshRenderer* disabled = makeBox("disabled", {0, 0, 5});
  disabled->enabled = false;
  MeshRenderer* inactive = makeBox("inactive", {0, 0, 5});
  inactive->gameObject().setActive(false);
  SceneObject* noMesh = scene().createObject("no mesh");
  noMesh->transform().setPosition({0, 0, 5});
  MeshRenderer* empty = noMesh->addComponent<MeshRenderer>();
  // These three probes follow those of the cases, so they begin at index std::size(cases). The
  // inactive box gets none and is checked by isVisible alone.
  for (MeshRenderer* r : {maskedOut, disabled, empty}) probes.push_back(r->gameObject().addComponent<DrawProbe>());

  engine.frame();

  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(renderers[i]->isVisible(), cases[i].seen) << cases[i].name;
    EXPECT_EQ(probes[i]->willDraw, cases[i].seen ? 1 : 0) << cases[i].name;
  }
  for (MeshRenderer* r : {maskedOut, disabled, inactive, empty}) EXPECT_FALSE(r->isVisible()) << r->gameObject().name();
  for (std::size_t i = std::size(cases); i < probes.size(); ++i) EXPECT_EQ(probes[i]->willDraw, 0);
  // The two are the box ahead and the wide one at the edge.
  EXPECT_EQ(render->visibleRendererCount(), 2);

  // Turned round, the camera sees the one behind and no longer the one ahead.
  camera->transform().setRotation(Quaternion::euler(0, 180, 0));
  engine.frame();
  EXPECT_FALSE(renderers[0]->isVisible());
  EXPECT_TRUE(renderers[1]->isVisible());
  // Still the one call from the first frame, as the second frame added none; the box behind gets
  // its first call now.
  EXPECT_EQ(probes[0]->willDraw, 1);
  EXPECT_EQ(probes[1]->willDraw, 1);
}

// Kept world bounds follow every change that moves or reshapes a renderer.
TEST_F(RenderTest, VisibilityFollowsMovesParentsMeshesAndActivation) {
  makeCamera("Main Camera", Vector3::zero());
  MeshRenderer* walker = makeBox("walker", {0, 0, 5});
  SceneObject* shelf = scene().createObject("shelf");
  MeshRenderer* book = makeBox("book", {0, 0, 5});
  book->transform().setParent(&shelf->transform());
  MeshRenderer* lamp = makeBox("lamp", {0, 0, 5});
  SceneObject* farShelf = scene().createObject("far shelf");
  farShelf->transform().setPosition({0, 0, -30});

  // One change and what should be visible after it. The changes add up: a step starts from where
  // the one before it left the scene.
  struct Step {
    const char* what;
    std::function<void()> change;
    bool walkerSeen, bookSeen, lampSeen;
  };
  // The book's depth shows how parents count. It stands at 5, and moving the shelf by -20 takes it
  // to -15. Going onto the far shelf with false keeps its local position, so it lands at -30 + 5 =
  // -25, still behind the camera. Moving that shelf to the origin brings it to 5 again.
  const Step steps[] = {
      {"all ahead", [] {}, true, true, true},
      {"walker steps behind", [&] { walker->transform().setPosition({0, 0, -5}); }, false, true, true},
      {"walker comes back", [&] { walker->transform().setPosition({0, 0, 6}); }, true, true, true},
      {"the shelf's parent moves it away", [&] { shelf->transform().setPosition({0, 0, -20}); }, true, false, true},
      {"and back", [&] { shelf->transform().setPosition({0, 0, 0}); }, true, true, true},
      {"the book goes onto the far shelf", [&] { book->transform().setParent(&farShelf->transform(), false); }, true,
       false, true},
      {"which is carried in front", [&] { farShelf->transform().setPosition({0, 0, 0}); }, true, true, true},
      {"the lamp is switched off", [&] { lamp->gameObject().setActive(false); }, true, true, false},
      {"and on", [&] { lamp->gameObject().setActive(true); }, true, true, true},
      {"the lamp loses its mesh", [&] { lamp->gameObject().getComponent<MeshFilter>()->setMesh(MeshHandle{}); }, true,
       true, false},
      {"and gets one far to the side", [&] {
         lamp->gameObject().getComponent<MeshFilter>()->setMesh("Cube");
         lamp->transform().setLocalScale({0.1f, 0.1f, 0.1f});
         // Only 0.1 wide at x -30, the lamp is outside the view at depth 20. The next step widens
         // it to 40, so it spans x -50 to -10 and its near end comes into view although its centre
         // has not moved.
         lamp->transform().setPosition({-30, 0, 20});
       }, true, true, false},
      {"grown, its edge reaches into the view", [&] { lamp->transform().setLocalScale({40, 1, 1}); }, true, true, true},
  };
  // Runs one frame per step, so a world box left over from before the change would show up at that
  // very step.
  for (const Step& step : steps) {
    step.change();
    engine.frame();
    EXPECT_EQ(walker->isVisible(), step.walkerSeen) << step.what;
    EXPECT_EQ(book->isVisible(), step.bookSeen) << step.what;
    EXPECT_EQ(lamp->isVisible(), step.lampSeen) << step.what;
  }
}

// Headless, a frame tests only what someone hears or asked about; the rest
// is tested at the first ask and then kept up like the others.
TEST_F(RenderTest, HeadlessRenderersNobodyHearsAreTestedWhenAskedAndFromThenOn) {
  // Without a backend no draw list is needed, so a renderer is tested only for a listener or for a
  // caller who asks.
  render->setBackend(nullptr);
  makeCamera("Main Camera", Vector3::zero());
  MeshRenderer* heard = makeBox("heard", {0, 0, 5});
  // Added before the first frame, so this box is tested from the start; the others have no
  // listener yet.
  auto* heardProbe = heard->gameObject().addComponent<DrawProbe>();
  MeshRenderer* quiet = makeBox("quiet", {0, 0, 5});
  MeshRenderer* behind = makeBox("behind", {0, 0, -5});
  MeshRenderer* later = makeBox("listened to later", {0, 0, 5});
  engine.frame();
  EXPECT_EQ(heardProbe->willDraw, 1);
  // This is the first ask. It has to give the right answer for the frame just run, even though
  // that frame did not test the box.
  EXPECT_TRUE(quiet->isVisible());
  EXPECT_FALSE(behind->isVisible());

  // Asked once, a renderer is followed by every frame after.
  behind->transform().setPosition({0, 0, 6});
  quiet->transform().setPosition({0, 0, -6});
  engine.frame();
  EXPECT_TRUE(behind->isVisible());
  EXPECT_FALSE(quiet->isVisible());

  // A listener that comes later hears the frames from then on.
  auto* laterProbe = later->gameObject().addComponent<DrawProbe>();
  engine.runFrames(2);
  EXPECT_EQ(laterProbe->willDraw, 2);
  // One call from each of the first two frames and two from runFrames(2).
  EXPECT_EQ(heardProbe->willDraw, 4);

  // The count tests whatever no frame tested yet.
  makeBox("never asked", {1, 0, 5});
  engine.frame();
  // Counts heard, behind (now at z 6), listened to later and never asked; quiet has moved to z -6
  // and is out.
  EXPECT_EQ(render->visibleRendererCount(), 4);
}

// Each camera has one bit in the mask, given in drawing order by depth. The left camera keeps the
// default depth and comes before the right one at depth 1, so left is bit 0 (value 1), right is
// bit 1 (value 2), and a renderer both see has 3.
TEST_F(RenderTest, SplitScreenCamerasEachMarkWhatTheySee) {
  Camera* left = makeCamera("Main Camera", Vector3::zero());
  left->rect = {0, 0, 0.5f, 1};
  Camera* right = makeCamera("Camera", {100, 0, 0}, Quaternion::identity(), false);
  right->rect = {0.5f, 0, 0.5f, 1};
  right->depth = 1;
  MeshRenderer* nearLeft = makeBox("near left", {0, 0, 5});
  MeshRenderer* nearRight = makeBox("near right", {100, 0, 5});
  // Centred between the cameras and 120 wide, it reaches from x -10 to x 110 and so passes in
  // front of both, at x 0 and x 100.
  MeshRenderer* between = makeBox("wide, seen by both", {50, 0, 5}, {120, 1, 1});
  engine.frame();
  EXPECT_EQ(nearLeft->visibleCameraMask(), 1u);
  EXPECT_EQ(nearRight->visibleCameraMask(), 2u);
  EXPECT_EQ(between->visibleCameraMask(), 3u);
  // The right camera turns away: only its bit goes.
  right->transform().setRotation(Quaternion::euler(0, 180, 0));
  engine.frame();
  EXPECT_EQ(nearRight->visibleCameraMask(), 0u);
  EXPECT_EQ(between->visibleCameraMask(), 1u);
  // A camera that sees nothing here is still handed to the window, so both remain in the frame.
  EXPECT_EQ(capture.cameraDepths.size(), 2u);
}

// The hook belongs to the object and not to the renderer: the cube and the text are both visible,
// yet three frames give three calls and not six.
TEST_F(RenderTest, AnObjectWithTwoVisibleRenderersHearsOnWillDrawOnce) {
  makeCamera("Main Camera", Vector3::zero());
  MeshRenderer* box = makeBox("sign", {0, 0, 5});
  auto* label = box->gameObject().addComponent<TextMesh>();
  // The label needs a text, because a TextMesh without one has no content to show.
  label->text = "Shop";
  auto* probe = box->gameObject().addComponent<DrawProbe>();
  engine.runFrames(3);
  EXPECT_TRUE(label->isVisible());
  EXPECT_EQ(probe->willDraw, 3);
}

TEST_F(RenderTest, NothingIsVisibleWithoutAnEnabledCamera) {
  Camera* camera = makeCamera("Main Camera", Vector3::zero());
  MeshRenderer* box = makeBox("ahead", {0, 0, 5});
  engine.frame();
  // Makes sure the box was visible first, so the check below proves that the old mark is cleared
  // and not merely that it was never set.
  ASSERT_TRUE(box->isVisible());
  camera->enabled = false;
  engine.frame();
  EXPECT_FALSE(box->isVisible());
}

// No frame runs between the changes, so main has to look at the tag, the enabled flag and the
// active state as they are at the moment of the call.
TEST_F(RenderTest, MainCameraIsTheTaggedOneElseTheFirstEnabled) {
  Camera* plain = makeCamera("Plain", Vector3::zero(), Quaternion::identity(), false);
  EXPECT_EQ(Camera::main(), plain);
  Camera* tagged = makeCamera("Tagged", Vector3::zero());
  EXPECT_EQ(Camera::main(), tagged);
  tagged->enabled = false;
  EXPECT_EQ(Camera::main(), plain);
  plain->gameObject().setActive(false);
  EXPECT_EQ(Camera::main(), nullptr);
}

// ---- points and viewports ----

TEST_F(RenderTest, ScreenAndWorldPointsRoundTrip) {
  struct Case {
    Vector3 position;
    Vector3 euler;
    float fov;
    Rect rect;
  };
  // The last camera draws into the right half only. Some of the screen points lie left of x 640,
  // outside its viewport, and have to convert there and back all the same.
  const Case cameras[] = {
      {{0, 0, 0}, {0, 0, 0}, 60, {0, 0, 1, 1}},
      {{3, 1.5f, -7}, {20, 135, 5}, 45, {0, 0, 1, 1}},
      {{-2, 10, 4}, {70, -30, 0}, 90, {0.5f, 0, 0.5f, 1}},
  };
  // x and y are pixels on the 1280 x 720 screen, z is metres ahead of the camera.
  const Vector3 screenPoints[] = {{640, 360, 5}, {0, 0, 1}, {1279, 719, 80}, {100, 600, 0.5f}, {700, 20, 30}};
  for (const Case& c : cameras) {
    Camera* cam = makeCamera("cam", c.position, Quaternion::euler(c.euler));
    cam->fieldOfView = c.fov;
    cam->rect = c.rect;
    for (const Vector3& s : screenPoints) {
      const Vector3 world = cam->screenToWorldPoint(s);
      // z is measured along the camera's forward direction and is not the distance to the point,
      // which is larger away from the centre of the view. The tolerance grows with z because float
      // error does.
      EXPECT_NEAR(Vector3::dot(world - c.position, cam->transform().forward()), s.z, 1e-3f * s.z);
      const Vector3 back = cam->worldToScreenPoint(world);
      EXPECT_TRUE(near3(back, s, 2e-3f * (1 + s.z))) << "camera fov " << c.fov << ", back " << back.x << ", "
                                                      << back.y << ", " << back.z;
    }
    scene().destroy(&cam->gameObject());
    engine.frame();
  }
}

TEST_F(RenderTest, PointsOnTheViewEdgeLandOnTheScreenEdge) {
  Camera* cam = makeCamera("cam", Vector3::zero());
  cam->fieldOfView = 90;  // the top edge rises one metre per metre ahead
  const Vector3 top = cam->worldToScreenPoint({0, 10, 10});
  EXPECT_NEAR(top.y, 720, 1e-2f);
  EXPECT_NEAR(top.x, 640, 1e-2f);
  // The field of view is vertical; the horizontal reach is wider by the aspect ratio. At depth 10
  // the view reaches 10 up and about 17.8 to the right.
  const float right = 10.0f * 1280.0f / 720.0f;
  EXPECT_NEAR(cam->worldToScreenPoint({right, 0, 10}).x, 1280, 1e-2f);
  EXPECT_LT(cam->worldToScreenPoint({0, 0, -10}).z, 0);  // behind: negative depth

  // The ray through the top right pixel starts on the near plane, not at the camera, and runs
  // along the corner of the view.
  const Ray ray = cam->screenPointToRay({1280, 720, 0});
  EXPECT_NEAR(ray.origin.z, cam->nearClipPlane, 1e-4f);
  EXPECT_TRUE(near3(ray.direction, Vector3{1280.0f / 720.0f, 1, 1}.normalized(), 1e-4f));
}

TEST_F(RenderTest, SplitScreenCamerasMapTheWorldIntoTheirOwnHalves) {
  Camera* left = makeCamera("Main Camera", Vector3::zero());
  left->rect = {0, 0, 0.5f, 1};
  Camera* right = makeCamera("Camera", {0.3f, 0, 0}, Quaternion::identity(), false);
  right->rect = {0.5f, 0, 0.5f, 1};
  right->depth = 1;

  const Rect lr = left->pixelRect(), rr = right->pixelRect();
  EXPECT_FLOAT_EQ(lr.width, 640);
  EXPECT_FLOAT_EQ(rr.x, 640);
  // The aspect comes from the camera's own half, 640 by 720, and not from the whole screen;
  // otherwise the picture would be stretched.
  EXPECT_FLOAT_EQ(left->aspect(), 640.0f / 720.0f);

  const Vector3 aheadOfLeft = left->worldToScreenPoint({0, 0, 10});
  EXPECT_NEAR(aheadOfLeft.x, 320, 1e-3f);
  EXPECT_NEAR(aheadOfLeft.y, 360, 1e-3f);
  // The right half starts at pixel 640 and its middle is 320 further on, hence 960. The viewport
  // point below is relative to the camera's own rectangle, so the same spot is 0.5 there.
  const Vector3 aheadOfRight = right->worldToScreenPoint({0.3f, 0, 10});
  EXPECT_NEAR(aheadOfRight.x, 960, 1e-3f);
  const Vector3 vp = right->worldToViewportPoint({0.3f, 0, 10});
  EXPECT_TRUE(near3(vp, {0.5f, 0.5f, 10}, 1e-4f));

  // Each camera reports what it sees; the frame lists the cameras by depth.
  right->cullingMask = ~(1u << 4);
  MeshRenderer* both = makeBox("both", {0, 0, 10});
  MeshRenderer* leftOnly = makeBox("left only", {0, 0, 10});
  leftOnly->gameObject().setLayer(4);
  // Raises left above right, which has depth 1, so right is now drawn first and the mask bits
  // swap: right becomes bit 0 and left bit 1.
  left->depth = 2;
  engine.frame();
  EXPECT_EQ(capture.cameraDepths, (std::vector<float>{1, 2}));
  EXPECT_EQ(both->visibleCameraMask(), 0b11u);
  EXPECT_EQ(leftOnly->visibleCameraMask(), 0b10u);  // left is drawn second
}

TEST_F(RenderTest, ScreenResolutionIsRecordedAndMovesTheViewports) {
  Camera* cam = makeCamera("cam", Vector3::zero());
  cam->rect = {0.5f, 0, 0.5f, 1};
  Screen& screen = currentScreen();
  // The screen that game code reaches through currentScreen is the render system's own, so changes
  // made there move the cameras' viewports.
  EXPECT_EQ(&screen, &render->screen());
  screen.setResolution(800, 450, true);
  EXPECT_EQ(screen.width(), 800);
  EXPECT_TRUE(screen.fullScreen());
  // Half of the new width of 800. No frame has run, so the rectangle is worked out from the
  // current resolution when asked for.
  EXPECT_FLOAT_EQ(cam->pixelRect().x, 400);
  LogCapture log;
  // A width of 0 is refused as a whole: a line is logged and the earlier 800 stays.
  screen.setResolution(0, 450, false);
  EXPECT_TRUE(log.contains("refused resolution"));
  EXPECT_EQ(screen.width(), 800);
  screen.setOrientation(ScreenOrientation::LandscapeRight);
  EXPECT_EQ(screen.orientation(), ScreenOrientation::LandscapeRight);
}

// The window reports its size after every event that may change it: the
// game's lower resolution lasts until the size really changes.
TEST_F(RenderTest, OnlyANewWindowSizeTakesBackTheGamesResolution) {
  Screen& screen = render->screen();
  screen.setWindowSize(1280, 720);
  // The game asks for less than the window's size; width and height now give the game's choice.
  screen.setResolution(1024, 576, true);
  // The same size as last reported, so the 1024 x 576 picked by the game stays.
  screen.setWindowSize(1280, 720);
  EXPECT_EQ(screen.width(), 1024);
  EXPECT_EQ(screen.height(), 576);
  screen.setWindowSize(0, 0);  // minimised
  EXPECT_EQ(screen.width(), 1024);
  // A size that differs from the last real one, so it replaces the game's resolution. The 0 x 0
  // report before it was ignored.
  screen.setWindowSize(1600, 900);
  EXPECT_EQ(screen.width(), 1600);
  EXPECT_EQ(screen.height(), 900);
  EXPECT_EQ(screen.windowWidth(), 1600);
}

// ---- meshes ----

TEST_F(RenderTest, PrimitiveMeshesHaveTheirSizesAndFaceOutwards) {
  // Extents are half sizes. closed marks solids around the origin, for which outwards can also be
  // checked from the position of a triangle.
  struct Case {
    const char* name;
    Vector3 extents;
    bool closed;
  };
  const Case cases[] = {
      {"Cube", {0.5f, 0.5f, 0.5f}, true},   {"Sphere", {0.5f, 0.5f, 0.5f}, true},
      {"Capsule", {0.5f, 1, 0.5f}, true},   {"Cylinder", {0.5f, 1, 0.5f}, true},
      {"Plane", {5, 0, 5}, false},          {"Quad", {0.5f, 0.5f, 0}, false},
  };
  for (const Case& c : cases) {
    MeshHandle mesh = findMesh(c.name);
    ASSERT_TRUE(mesh && !mesh->empty()) << c.name;
    // Asking twice gives the same handle, so objects using a built-in share one mesh.
    EXPECT_EQ(mesh, findMesh(c.name)) << "shared";
    EXPECT_TRUE(near3(mesh->bounds().extents, c.extents, 1e-4f)) << c.name;
    EXPECT_TRUE(near3(mesh->bounds().center, Vector3::zero(), 1e-4f)) << c.name;
    ASSERT_EQ(mesh->normals.size(), mesh->vertices.size()) << c.name;
    ASSERT_EQ(mesh->uvs.size(), mesh->vertices.size()) << c.name;
    ASSERT_EQ(mesh->triangles.size() % 3, 0u) << c.name;
    int wrong = 0;
    for (std::size_t t = 0; t < mesh->triangles.size(); t += 3) {
      const int a = mesh->triangles[t], b = mesh->triangles[t + 1], cc = mesh->triangles[t + 2];
      // Stops the test before a bad index is used to read the vertices. The cast turns a negative
      // index into a huge number, so this one comparison catches both ends.
      for (int i : {a, b, cc}) ASSERT_LT(static_cast<std::size_t>(i), mesh->vertices.size()) << c.name;
      const Vector3& pa = mesh->vertices[a];
      // The order of the corners decides which way this cross product points. It has to agree with
      // the stored normal and, for a closed shape, with the direction from the centre to the
      // triangle. A triangle without area gives zero and counts as wrong too.
      const Vector3 face = Vector3::cross(mesh->vertices[b] - pa, mesh->vertices[cc] - pa);
      const Vector3 centroid = (pa + mesh->vertices[b] + mesh->vertices[cc]) / 3.0f;
      if (Vector3::dot(face, mesh->normals[a]) <= 0) ++wrong;
      if (c.closed && Vector3::dot(face, centroid) <= 0) ++wrong;
    }
    EXPECT_EQ(wrong, 0) << c.name << " has triangles facing inwards";
  }
  EXPECT_TRUE(near3(findMesh("Quad")->normals[0], Vector3::back(), 1e-6f));
  EXPECT_TRUE(near3(findMesh("Plane")->normals[0], Vector3::up(), 1e-6f));
}

TEST_F(RenderTest, MeshFilesLoadOnceAndBadOnesBecomeEmptyWithOneLogLine) {
  TempAssets assets;
  // Three corners but only two uvs, so the uv list is the faulty part while the rest of the mesh
  // is good. The file has no normals, which makes the loader work them out.
  assets.write("meshes/ramp.json",
               R"({"vertices": [[0,0,0],[0,1,1],[1,0,0]], "triangles": [0,1,2], "uvs": [[0,0],[0,1]],
                   "blendShapes": ["Blink", "Smile"]})");
  // Only indices 0 and 1 exist here, so 5 points past the vertex list.
  assets.write("meshes/broken.json", R"({"vertices": [[0,0,0],[1,0,0]], "triangles": [0,1,5]})");
  assets.write("meshes/garbled.json", R"({"vertices": [[0,0,)");
  LogCapture log;

  MeshHandle ramp = findMesh("ramp");
  ASSERT_EQ(ramp->triangleCount(), 1u);
  EXPECT_EQ(ramp, findMesh("ramp"));
  EXPECT_TRUE(ramp->uvs.empty()) << "a uv list of the wrong length is dropped";
  EXPECT_TRUE(log.contains("uv count 2 differs"));
  ASSERT_EQ(ramp->normals.size(), 3u);
  // From the winding: (0,1,1) x (1,0,0) = (0,1,-1), which is then brought to length 1.
  EXPECT_TRUE(near3(ramp->normals[0], Vector3{0, 1, -1}.normalized(), 1e-5f));
  EXPECT_EQ(ramp->blendShapeIndex("Smile"), 1);
  EXPECT_TRUE(near3(ramp->bounds().max(), {1, 1, 1}, 1e-6f));

  // Each bad name is asked for twice, while the counts below expect one line: the empty mesh is
  // cached under that name, so the file is not tried again.
  for (const char* bad : {"broken", "garbled", "missing"}) {
    MeshHandle m = findMesh(bad);
    ASSERT_TRUE(m) << bad;
    EXPECT_TRUE(m->empty()) << bad;
    EXPECT_EQ(m->name, bad);
    findMesh(bad);
  }
  EXPECT_EQ(log.count("triangle index 5 outside"), 1);
  EXPECT_EQ(log.count("meshes/garbled.json"), 1);
  EXPECT_EQ(log.count("mesh not found: missing"), 1);
  EXPECT_EQ(findMesh(""), nullptr);
}

TEST_F(RenderTest, SkinnedBodiesAreBoundedByTheirBonesAndKeepMeshCopiesToThemselves) {
  SceneObject* body = scene().createObject("npc");
  auto* skin = body->addComponent<SkinnedMeshRenderer>();
  EXPECT_FALSE(skin->hasContent());
  SceneObject* hips = scene().createObject("Hips", &body->transform());
  SceneObject* foot = scene().createObject("RightFoot", &hips->transform());
  // Both positions are in world space, and the parent is placed first. The other way round, moving
  // the hips up by 1 would carry the foot along.
  hips->transform().setPosition({0, 1, 0});
  foot->transform().setPosition({0.2f, 0, 0.3f});
  skin->bones = {hips, foot};
  // The bones span (0, 0, 0) to (0.2, 1, 0.3); kBoneMargin is added on every side because the body
  // is thicker than its skeleton.
  const Bounds b = skin->worldBounds();
  EXPECT_TRUE(near3(b.min(), Vector3{0, 0, 0} - Vector3::one() * SkinnedMeshRenderer::kBoneMargin, 1e-5f));
  EXPECT_TRUE(near3(b.max(), Vector3{0.2f, 1, 0.3f} + Vector3::one() * SkinnedMeshRenderer::kBoneMargin, 1e-5f));

  skin->setSharedMesh("Quad");
  // The first call copies the shared mesh for this renderer, so the uv change below stays with
  // this body.
  Mesh& own = skin->ownMesh();
  own.uvs[0] = {0.25f, 0.5f};
  EXPECT_EQ(&own, &skin->ownMesh()) << "one copy per renderer";
  EXPECT_TRUE(findMesh("Quad")->uvs[0] == Vector2(0, 0)) << "the shared mesh is untouched";
  // Setting a shared mesh again takes the renderer off its own copy and back to the library's
  // mesh.
  skin->setSharedMesh("Quad");
  EXPECT_EQ(skin->sharedMesh(), findMesh("Quad"));

  // Weights are held between 0 and 100, so 150 becomes 100 and -3 becomes 0. An index that was
  // never set reads as 0, and a negative index is reported in the log.
  skin->setBlendShapeWeight(6, 150);
  EXPECT_FLOAT_EQ(skin->blendShapeWeight(6), 100);
  skin->setBlendShapeWeight(2, -3);
  EXPECT_FLOAT_EQ(skin->blendShapeWeight(2), 0);
  EXPECT_FLOAT_EQ(skin->blendShapeWeight(40), 0);
  LogCapture log;
  skin->setBlendShapeWeight(-1, 50);
  EXPECT_TRUE(log.contains("blend shape index -1"));
}

// ---- materials ----

TEST_F(RenderTest, MaterialsAreSharedByNameAndOwnCopiesStayOnTheirRenderer) {
  TempAssets assets;
  assets.write("materials/Snowy.json",
               R"({"color": [0.5, 0.5, 1, 1], "shader": "Custom/Snow2", "floats": [{"name": "_Snow", "value": 0.3}]})");
  MaterialHandle snowy = findMaterial("Snowy");
  EXPECT_EQ(snowy->shader, "Custom/Snow2");
  EXPECT_FLOAT_EQ(snowy->getFloat("_Snow"), 0.3f);
  EXPECT_TRUE(snowy->color == Color(0.5f, 0.5f, 1, 1));

  MeshRenderer* a = makeBox("a", {0, 0, 5});
  MeshRenderer* b = makeBox("b", {1, 0, 5});
  a->setMaterial("Snowy");
  b->setMaterial("Snowy");
  // Both renderers hold the same handle, which is why the change made through snowy below reaches
  // them.
  EXPECT_EQ(a->material(), b->material());
  snowy->setFloat("_Snow", 0.8f);  // a shared change shows on both
  EXPECT_FLOAT_EQ(b->material()->getFloat("_Snow"), 0.8f);

  // The first call gives this renderer a copy of the material and puts it in use; changes through
  // the reference no longer reach b or the library.
  Material& own = a->ownMaterial();
  own.color = Color::red();
  own.mainTexture = "trump2/trumpCards2_7";
  EXPECT_EQ(&own, &a->ownMaterial()) << "the copy is made once";
  // The copy keeps its name, so a name alone does not tell whether a material is shared.
  EXPECT_EQ(own.name, "Snowy");
  EXPECT_TRUE(b->material()->color == Color(0.5f, 0.5f, 1, 1));
  EXPECT_TRUE(findMaterial("Snowy")->mainTexture.empty());
  EXPECT_EQ(findMaterial("Snowy"), b->material());

  LogCapture log;
  MaterialHandle unknown = findMaterial("NoSuchMaterial");
  // An unknown name is cached as a white material with the default shader, so asking again gives
  // the same handle and no second log line.
  EXPECT_EQ(unknown, findMaterial("NoSuchMaterial"));
  EXPECT_EQ(log.count("material not found: NoSuchMaterial"), 1);
  EXPECT_TRUE(unknown->color == Color::white());
  EXPECT_EQ(unknown->shader, Material::kDefaultShader);
}

// ---- scene data ----

constexpr const char* kRenderScene = R"({"objects": [
  {"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera", "fields": {
     "fieldOfView": 50, "rect": {"x": 0, "y": 0, "width": 0.5, "height": 1}, "clearFlags": "SolidColor",
     "cullingMask": -1, "backgroundColor": [0.1, 0.2, 0.3, 1]}}]},
  {"name": "Directional light", "id": "sun", "rotation": [50, -30, 0],
   "components": [{"type": "Light", "fields": {"type": "Directional", "shadows": "Soft", "intensity": 0.8}}]},
  {"name": "Lamp", "position": [0, 3, 8], "components": [{"type": "Light", "fields": {"type": "Point", "range": 6}}]},
  {"name": "Env", "components": [{"type": "RenderSettings", "fields": {"skyMaterial": "skyboxDay", "fog": true, "sun": "#sun"}}]},
  {"name": "Box", "position": [0, 0, 6], "components": [
     {"type": "MeshFilter", "fields": {"mesh": "Cube"}},
     {"type": "MeshRenderer", "fields": {"materials": ["Red"], "shadowCastingMode": "Off"}}]},
  {"name": "Plate", "position": [0, 1, 6], "components": [{"type": "TextMesh", "fields": {
     "text": "Sakura", "anchor": "MiddleCenter", "characterSize": 0.1, "fontSize": 20}}]},
  {"name": "Aim", "components": [{"type": "LineRenderer", "fields": {"positions": [[0, 0, 4], [0, 0, 9]]}}]},
  {"name": "Rain", "position": [0, 2, 6], "components": [{"type": "ParticleSystem", "fields": {
     "emissionRate": 30, "startSpeed": 0, "startLifetime": 2, "randomSeed": 7, "materials": ["Rain"]}}]}
]})";

TEST_F(RenderTest, SceneDataFillsTheRenderingComponents) {
  TempAssets assets;
  // Supplies the two sky colours under the names the frame's environment takes them from; they are
  // checked in the capture below.
  assets.write("materials/skyboxDay.json",
               R"({"colors": [{"name": "_SkyTop", "value": [0.1, 0.3, 0.9, 1]}, {"name": "_SkyBottom", "value": [0.9, 0.9, 1, 1]}]})");
  LogCapture log;
  ASSERT_TRUE(scene().loadFromText(kRenderScene, "render test"));
  Camera* cam = Camera::main();
  ASSERT_NE(cam, nullptr);
  EXPECT_FLOAT_EQ(cam->fieldOfView, 50);
  EXPECT_FLOAT_EQ(cam->rect.width, 0.5f);
  EXPECT_EQ(cam->clearFlags, CameraClearFlags::SolidColor);
  // The scene text gives -1, which has all bits set and so means all layers.
  EXPECT_EQ(cam->cullingMask, kAllLayers);
  Light* sun = scene().find("Directional light")->getComponent<Light>();
  EXPECT_EQ(sun->type, LightType::Directional);
  EXPECT_EQ(sun->shadows, LightShadows::Soft);
  RenderSettings* settings = RenderSettings::current();
  ASSERT_NE(settings, nullptr);
  // The scene text refers to the light by its id, as #sun, and not by its name.
  EXPECT_EQ(settings->sun.get(), sun);
  auto* box = scene().find("Box")->getComponent<MeshRenderer>();
  EXPECT_EQ(box->shadowCastingMode, ShadowCastingMode::Off);
  EXPECT_EQ(box->material()->name, "Red");
  EXPECT_TRUE(log.contains("material not found: Red"));

  // 30 particles a second is half a particle per frame at 60 frames a second.
  engine.runFrames(3);  // the rain's first drop falls in its second frame
  // Still 1 after three frames, as the capture starts afresh with each one.
  ASSERT_EQ(capture.frames, 1);
  ASSERT_EQ(capture.meshes.size(), 1u);
  EXPECT_EQ(capture.meshes[0], findMesh("Cube").get());
  EXPECT_EQ(capture.meshMaterialNames[0], "Red");
  EXPECT_TRUE(near3(capture.meshMatrices[0].multiplyPoint3x4(Vector3::zero()), {0, 0, 6}, 1e-6f));
  EXPECT_EQ(capture.texts, (std::vector<std::string>{"Sakura"}));
  ASSERT_EQ(capture.lines.size(), 1u);
  EXPECT_EQ(capture.lines[0].size(), 2u);
  EXPECT_EQ(capture.lightTypes, (std::vector<LightType>{LightType::Directional, LightType::Point}));
  // Index 0 is the directional light, which comes first in the list above.
  EXPECT_EQ(capture.sunLight, 0);
  EXPECT_TRUE(capture.skyTop == Color(0.1f, 0.3f, 0.9f, 1));
  EXPECT_TRUE(capture.skyBottom == Color(0.9f, 0.9f, 1, 1));
  EXPECT_TRUE(capture.fog);
  EXPECT_GT(capture.particleCount, 0u) << "particles start on awake and are drawn";

  // The day clock's sky swap and a sun that goes out.
  settings->skyMaterial = nullptr;
  sun->enabled = false;
  engine.frame();
  // Without a sky material the frame falls back to the colours held by the settings.
  EXPECT_TRUE(capture.skyTop == settings->skyTopColor);
  EXPECT_EQ(capture.sunLight, -1) << "the only other light is a point light";
}

TEST_F(RenderTest, UnknownEnumNamesKeepTheDefaultAndSaySo) {
  LogCapture log;
  ASSERT_TRUE(scene().loadFromText(
      R"({"objects": [{"name": "L", "components": [{"type": "Light", "fields": {"type": "Laser", "intensity": 2}}]}]})",
      "enum test"));
  Light* light = scene().find("L")->getComponent<Light>();
  EXPECT_EQ(light->type, LightType::Point);
  // The bad name costs only its own field; the intensity beside it is still read.
  EXPECT_FLOAT_EQ(light->intensity, 2);
  EXPECT_TRUE(log.contains("unknown value \"Laser\" for type"));
}

// The balloon is visible and so gets the hook, in which it turns its renderer off. Only the wall
// may remain, so the draw list has to look at enabled again after the hooks.
TEST_F(RenderTest, TheFrameLeavesOutWhatOnWillDrawSwitchedOff) {
  makeCamera("Main Camera", Vector3::zero());
  MeshRenderer* balloon = makeBox("balloon", {0, 0, 5});
  balloon->gameObject().addComponent<HideOnWillDraw>();
  makeBox("wall", {1, 0, 5});
  engine.frame();
  EXPECT_EQ(capture.meshes.size(), 1u);
}

// ---- particles, trails, decals ----

TEST_F(RenderTest, ParticlesAreEmittedAtTheirRateAndStopWhenTold) {
  SceneObject* o = scene().createObject("smoke");
  auto* ps = o->addComponent<ParticleSystem>();
  ps->emissionRate = 10;
  ps->startLifetime = 3;
  // True before the first frame has run.
  EXPECT_TRUE(ps->isPlaying()) << "plays on awake";
  engine.runFrames(60);
  // 60 frames are one second here, and the rate is 10 a second.
  EXPECT_EQ(ps->particleCount(), 10);
  engine.runFrames(60);
  EXPECT_EQ(ps->particleCount(), 20);

  ps->stop();
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_TRUE(ps->isAlive());
  // Stopped at 2 s; after this the clock stands at 3 s. The oldest particle was born at 0.1 s and
  // lives until 3.1 s, so all 20 are still there.
  engine.runFrames(60);
  EXPECT_EQ(ps->particleCount(), 20) << "no new ones; the old ones live out their 3 s";
  // Takes the clock to about 5.2 s, past the end of the youngest particle, born at 2 s and gone at
  // 5 s.
  engine.runFrames(130);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->isAlive());

  ps->emit(4);
  EXPECT_EQ(ps->particleCount(), 4) << "emit works while stopped";
  ps->maxParticles = 5;
  // Four are alive and the limit is 5, so only one of these four is added.
  ps->emit(4);
  EXPECT_EQ(ps->particleCount(), 5);
  ps->clear();
  EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(RenderTest, AOneShotParticleSystemEmitsForItsDurationOnly) {
  SceneObject* o = scene().createObject("burst");
  auto* ps = o->addComponent<ParticleSystem>();
  ps->loop = false;
  ps->duration = 0.5f;
  ps->emissionRate = 20;
  ps->startLifetime = 5;
  engine.runFrames(120);
  // 20 a second for 0.5 s. Two seconds have passed, less than the lifetime of 5 s, so none has
  // died and the system is alive though no longer playing.
  EXPECT_EQ(ps->particleCount(), 10);
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_TRUE(ps->isAlive());

  ps->pause();
  engine.runFrames(10);
  const Vector3 before = ps->particles()[0].position;
  engine.runFrames(10);
  EXPECT_TRUE(ps->particles()[0].position == before) << "paused particles hold still";
}

TEST_F(RenderTest, ParticlesMoveFallAndRepeatForTheSameSeed) {
  // Each run has an engine of its own, so time and random numbers start over. The positions are
  // copied out because the particles go away with that engine.
  auto run = [](float gravity) {
    Engine e;
    e.addService(std::make_unique<RenderSystem>(e));
    SceneObject* o = e.scene().createObject("p");
    o->transform().setPosition({0, 10, 0});
    auto* ps = o->addComponent<ParticleSystem>();
    // Keeps the positions in world space, which lets the checks below subtract the emitter's place
    // at height 10.
    ps->worldSpace = true;
    ps->gravityModifier = gravity;
    ps->startSpeed = 2;
    ps->coneAngle = 30;
    e.runFrames(30);
    std::vector<Vector3> out;
    for (const Particle& p : ps->particles()) out.push_back(p.position);
    return out;
  };
  // first and again differ in nothing and must match exactly; falling changes only the gravity.
  const auto first = run(0), again = run(0), falling = run(1);
  ASSERT_EQ(first.size(), 5u);  // 10 per second for half a second
  EXPECT_EQ(first, again);
  // The first one was born in frame 6 and flew 24 frames at 2 m/s within 30 degrees of forward.
  const Vector3 flight = first[0] - Vector3{0, 10, 0};
  EXPECT_NEAR(flight.magnitude(), 2 * 24.0f / 60.0f, 1e-3f);
  EXPECT_LE(Vector3::angle(flight, Vector3::forward()), 30.01f);
  // With g about 9.81 the drop is 9.81 * 0.4 * 0.4 / 2, about 0.78 m; 0.7 leaves room for stepping
  // frame by frame.
  EXPECT_LT(falling[0].y, first[0].y - 0.7f) << "about g t^2 / 2 lower after 0.4 s";
}

TEST_F(RenderTest, TrailsFollowTheirObjectAndForgetOldPoints) {
  SceneObject* board = scene().createObject("SkiTrail");
  auto* trail = board->addComponent<TrailRenderer>();
  trail->time = 0.5f;
  trail->minVertexDistance = 0.1f;
  for (int i = 0; i < 60; ++i) {
    board->transform().setPosition({0, 0, i * 0.05f});  // 3 m/s: a point every other frame
    engine.frame();
  }
  ASSERT_FALSE(trail->points().empty());
  // The newest point lies less than minVertexDistance (plus one frame's move) behind.
  EXPECT_NEAR(trail->points().back().position.z, 59 * 0.05f, 0.151f);
  EXPECT_GE(trail->points().front().time, engine.time().time - 0.5 - 1e-9);
  // Points live for 0.5 s, which is 30 frames, and one comes every second frame: 15, plus one at
  // the edge.
  EXPECT_LE(trail->points().size(), 16u);
  trail->emitting = false;
  const std::size_t kept = trail->points().size();
  // A jump of several metres would add a point if the trail still took any; now the list may only
  // shrink.
  board->transform().setPosition({0, 0, 10});
  engine.frame();
  EXPECT_LE(trail->points().size(), kept);
  // 40 frames are about 0.67 s, longer than the 0.5 s a point lasts.
  engine.runFrames(40);
  EXPECT_TRUE(trail->points().empty());
}

TEST_F(RenderTest, DecalsRideOnTheirObjectUntilCleared) {
  makeCamera("Main Camera", Vector3::zero());
  MeshRenderer* body = makeBox("f02_h_tomoka", {0, 0, 5});
  DecalSet& blood = DecalSet::on(body->gameObject());
  // on makes the set at the first call and returns that same one afterwards, so hits on one body
  // collect in one place.
  EXPECT_EQ(&blood, &DecalSet::on(body->gameObject()));
  // Position and normal are in world space. The box is centred at z 5, so z 4.5 is its front face,
  // which looks back towards the camera.
  blood.paint("Decal", Vector3{0.1f, 0.2f, 4.5f}, Vector3::back(), 0.2f);
  ASSERT_EQ(blood.decals().size(), 1u);
  // Projected into the surface: forward against the normal.
  const Matrix4x4 m = blood.decalToWorld(blood.decals()[0]);
  EXPECT_TRUE(near3(m.multiplyVector(Vector3::forward()).normalized(), Vector3::forward(), 1e-5f));

  // Moves and turns the body after painting, so the decal only ends up right if it was stored
  // relative to the body.
  body->transform().setPosition({1, 0, 6});
  body->transform().setRotation(Quaternion::euler(0, 90, 0));
  engine.frame();
  ASSERT_EQ(capture.decalPositions.size(), 1u);
  // (0.1, 0.2, -0.5) from the centre, turned 90 degrees right: (-0.5, 0.2, -0.1).
  EXPECT_TRUE(near3(capture.decalPositions[0], Vector3{1 - 0.5f, 0.2f, 6 - 0.1f}, 1e-5f));

  blood.clearAll();
  engine.frame();
  EXPECT_TRUE(capture.decalPositions.empty());
}

TEST_F(RenderTest, TextMeshBoxFollowsItsAnchor) {
  SceneObject* o = scene().createObject("FukidasiText");
  auto* text = o->addComponent<TextMesh>();
  // Two lines of two characters each. The second line holds the wide ones and so decides the width
  // of the box.
  text->text = "ab\n你好";
  text->characterSize = 0.5f;
  text->fontSize = 20;  // lines 1 m tall
  EXPECT_FLOAT_EQ(text->lineHeight(), 1);
  text->anchor = TextAnchor::UpperLeft;
  Rect r = text->localRect();
  EXPECT_FLOAT_EQ(r.width, 2);  // two wide characters
  EXPECT_FLOAT_EQ(r.height, 2);
  // The anchor is the origin of the rectangle's coordinates. With the upper left corner there, the
  // box hangs below it, from y -2 to 0.
  EXPECT_FLOAT_EQ(r.y, -2);
  text->anchor = TextAnchor::MiddleCenter;
  r = text->localRect();
  // The 2 x 2 box is centred on the origin, so it runs from -1 to 1 both ways.
  EXPECT_FLOAT_EQ(r.x, -1);
  EXPECT_FLOAT_EQ(r.y, -1);
  text->anchor = TextAnchor::LowerRight;
  r = text->localRect();
  // The lower right corner is at the origin, so the box reaches 2 to the left and 2 up.
  EXPECT_FLOAT_EQ(r.x, -2);
  EXPECT_FLOAT_EQ(r.y, 0);
  text->text.clear();
  EXPECT_FALSE(text->hasContent());
}

}  // namespace
