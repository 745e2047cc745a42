// The scene's live component lists: after adds, removals, deactivation and
// destruction in the middle of a frame they hold exactly the live components,
// in attach order, and the passes that read them see only the active ones.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "case_names.h"
#include "engine/app/engine.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_components.h"
#include "engine/render/render_system.h"
#include "engine/scene/object.h"
#include "engine/scene/registry.h"
#include "engine/scene/scene.h"

namespace {

using eng::MeshRenderer;
using eng::Renderer;
using eng::Scene;
using eng::SceneObject;

// Runs the case's change from inside the frame step.
class MidFrame : public eng::Behaviour {
 public:
  // Set between frames by the test body and run by the next onFrame, so the change lands while the
  // engine is stepping components.
  std::function<void()> change;
  void onFrame() override {
    if (change) change();
    // Cleared so the change runs in one frame alone; the frames that follow show the settled
    // result. The call has returned by now, so dropping the function and its captures is harmless.
    change = nullptr;
  }
};

// Reads names through each renderer's object, so an entry left behind by a destroyed component
// would show up here. Inactive ones are included.
std::vector<std::string> listed(const Scene& scene) {
  std::vector<std::string> out;
  scene.componentList<Renderer>().forEach([&](Renderer& r) { out.push_back(r.gameObject().name()); });
  return out;
}

// Every renderer the full walk finds, in attach order for comparison.
std::vector<std::string> walked(const Scene& scene, bool includeInactive) {
  // The walk decides who belongs and the list only lends its order: entries the walk did not find
  // are skipped.
  std::vector<Renderer*> all = scene.findAllComponents<Renderer>(includeInactive);
  std::vector<std::string> out;
  scene.componentList<Renderer>().forEach([&](Renderer& r) {
    if (std::find(all.begin(), all.end(), &r) != all.end()) out.push_back(r.gameObject().name());
  });
  // A renderer the walk found but the list lacks is never copied to the result, so the smaller
  // size is what gives it away.
  EXPECT_EQ(out.size(), all.size()) << "a live renderer is missing from the list";
  return out;
}

// Goes through currentScene(), so an engine must already exist when it is called.
SceneObject* box(const std::string& name, eng::Transform* parent) {
  SceneObject* o = eng::currentScene().createObject(name, parent);
  o->addComponent<eng::MeshFilter>()->setMesh("Cube");
  o->addComponent<MeshRenderer>();
  return o;
}

// listedAfter counts inactive renderers too, while visibleAfter counts what is still drawn, so the
// two may differ.
struct ListCase {
  const char* name;
  std::function<void(Scene&)> change;
  std::vector<std::string> listedAfter;
  int visibleAfter;
};

// gtest picks this up by overload and shows the case name in place of the raw bytes.
void PrintTo(const ListCase& c, std::ostream* os) { *os << c.name; }

class SceneListTest : public testing::TestWithParam<ListCase> {
 protected:
  SceneListTest() {
    eng::setLogEcho(false);
    eng::registerRenderComponents(eng::ComponentRegistry::instance());  // copies need the types
    render = engine.addService(std::make_unique<eng::RenderSystem>(engine));
    SceneObject* cam = engine.scene().createObject("Camera");
    cam->transform().setPosition({0, 0, -10});
    cam->addComponent<eng::Camera>();
    // D is added last but sits under B. A depth-first walk would give A, B, D, C, so expecting A,
    // B, C, D proves the order is that of attaching.
    for (const char* name : {"A", "B", "C"}) box(name, nullptr);
    box("D", &engine.scene().find("B")->transform());
    driver = engine.scene().createObject("Driver")->addComponent<MidFrame>();
  }
  eng::Engine engine;
  eng::RenderSystem* render = nullptr;
  MidFrame* driver = nullptr;
};

TEST_P(SceneListTest, ListsHoldTheLiveComponentsInAttachOrder) {
  const ListCase& c = GetParam();
  engine.frame();
  ASSERT_EQ(listed(engine.scene()), (std::vector<std::string>{"A", "B", "C", "D"}));
  Scene& scene = engine.scene();
  // The captured references stay valid because the next frame runs the change and drops it, well
  // within this test body.
  driver->change = [&] { c.change(scene); };
  engine.frame();
  EXPECT_EQ(listed(scene), c.listedAfter);
  EXPECT_EQ(listed(scene), walked(scene, true));
  EXPECT_EQ(scene.componentList<Renderer>().size(), c.listedAfter.size());
  // Nothing is left to change in this frame, so the visible count is taken from a settled scene.
  engine.frame();
  EXPECT_EQ(render->visibleRendererCount(), c.visibleAfter);
  EXPECT_EQ(static_cast<std::size_t>(c.visibleAfter), walked(scene, false).size());
  for (const std::string& name : walked(scene, false))
    EXPECT_TRUE(scene.find(name)->getComponent<Renderer>()->isVisible()) << name;
  // The list keeps working after the frame squeezed it.
  box("E", nullptr);
  // In destroyAndAddInOneFrame A is already gone, so there is no A left to look up here.
  scene.destroy(scene.findAnyPath("A"));
  engine.frame();
  EXPECT_EQ(listed(scene), walked(scene, true));
}

INSTANTIATE_TEST_SUITE_P(
    MidFrameChanges, SceneListTest,
    testing::Values(
        ListCase{"nothing", [](Scene&) {}, {"A", "B", "C", "D"}, 4},
        ListCase{"addRenderer", [](Scene&) { box("New", nullptr); },
                 {"A", "B", "C", "D", "New"}, 5},
        ListCase{"destroyComponent",
                 [](Scene& s) { s.destroy(s.find("C")->getComponent<MeshRenderer>()); }, {"A", "B", "D"}, 3},
        ListCase{"deactivateParent", [](Scene& s) { s.find("B")->setActive(false); }, {"A", "B", "C", "D"}, 2},
        ListCase{"destroyParent", [](Scene& s) { s.destroy(s.find("B")); }, {"A", "C"}, 2},
        ListCase{"destroyAndAddInOneFrame",
                 [](Scene& s) {
                   // One leaves and one arrives, so the size stays at 4 and the names have to show
                   // the change. The clone goes to the end, not next to C.
                   s.destroy(s.find("A"));
                   s.instantiate(*s.find("C"));
                 },
                 {"B", "C", "D", "C(Clone)"}, 4},
        ListCase{"destroyTwice", [](Scene& s) {
                   s.destroy(s.find("D"));
                   // D can still be found because destruction waits for the end of the frame. The
                   // second request must not remove anything more: three stay listed, not two.
                   s.destroy(s.find("D"));
                 }, {"A", "B", "C"}, 3}),
    test_names::byPrinter);

}  // namespace
