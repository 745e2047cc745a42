// Scene graph: start-up order, frame phases, look-up rules, handles and clones.
#include <gtest/gtest.h>

#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/routine/routine.h"
#include "engine/scene/scene.h"
#include "engine/core_fixture.h"

using namespace eng;
using coretest::journal;
using coretest::Recorder;

namespace {

// Each test gets a fresh engine and scene. Recorder components write their steps to the shared
// journal under their label, and the tests read the order of events back from there.
class SceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    coretest::registerCoreTestTypes();
    // The journal is reached through a free function and outlives the fixture, so entries from an
    // earlier test would otherwise be counted in this one.
    journal().clear();
  }
  Engine engine;
  Scene& scene() { return engine.scene(); }
  Recorder* recorder(SceneObject* o, const std::string& label) { return o->addComponent<Recorder>(label); }
  static int count(const std::string& label, const std::string& what) {
    const auto e = coretest::entriesOf(label);
    return static_cast<int>(std::count(e.begin(), e.end(), what));
  }
};

// A names B by id before B has been read, and B names A by path, so neither reading order alone
// could resolve both.
constexpr const char* kTwoObjectScene = R"({"objects": [
  {"name": "A", "components": [{"type": "Recorder", "fields": {"label": "a", "target": "#b"}}]},
  {"name": "B", "id": "b", "components": [{"type": "Recorder", "fields": {"label": "b", "target": "/A"}}]}
]})";

// Create and enable run inside the load, object by object; start waits for the first frame.
TEST_F(SceneTest, LoadedSceneRunsEveryFirstStepBeforeAnySecondStep) {
  ASSERT_TRUE(scene().loadFromText(kTwoObjectScene, "test"));
  EXPECT_EQ(journal(), (std::vector<std::string>{"a:create", "a:enable", "b:create", "b:enable"}));
  engine.frame();
  // Second steps come before the first physics or per-frame step of anyone.
  const std::vector<std::string> expected{"a:create", "a:enable", "b:create", "b:enable", "a:start", "b:start"};
  // Compares just the first six entries, since the same frame goes on to add later steps behind
  // the two starts.
  EXPECT_TRUE(std::equal(expected.begin(), expected.end(), journal().begin()));
}

TEST_F(SceneTest, ReferencesResolveForwardAndByPath) {
  ASSERT_TRUE(scene().loadFromText(kTwoObjectScene, "test"));
  auto* a = scene().find("/A")->getComponent<Recorder>();
  auto* b = scene().find("B")->getComponent<Recorder>();
  EXPECT_EQ(a->target.get(), &b->gameObject());
  EXPECT_EQ(b->target.get(), &a->gameObject());
}

TEST_F(SceneTest, InstantiatedObjectCreatesInsideInstantiateAndStartsBeforeItsFirstFrame) {
  SceneObject* original = scene().createObject("Spawned");
  recorder(original, "orig");
  engine.frame();
  // With the original's own entries gone, whatever appears under "orig" below was written by the
  // copy.
  journal().clear();
  SceneObject* copy = scene().instantiate(*original);
  ASSERT_NE(copy, nullptr);
  // The label was copied as "orig", so create and enable went there. From this line on the steps
  // go to "copy", which is why its first entry is start.
  copy->getComponent<Recorder>()->label = "copy";  // a spawner writes fields before the second step
  EXPECT_EQ(copy->name(), "Spawned(Clone)");
  EXPECT_EQ(coretest::entriesOf("orig"), (std::vector<std::string>{"create", "enable"}));  // recorded under its copied label
  engine.frame();
  const auto copySteps = coretest::entriesOf("copy");
  ASSERT_GE(copySteps.size(), 2u);
  EXPECT_EQ(copySteps[0], "start");
}

TEST_F(SceneTest, FramePhasesRunInOrder) {
  recorder(scene().createObject("X"), "x");
  // Also gets create, enable and start out of the way before the journal is cleared, leaving the
  // repeating phases to look at.
  engine.frame();  // fixed step 0.02 at 60 fps: a physics step in most frames
  journal().clear();
  engine.runFrames(3);
  // Runs of the same entry are folded into one, so a frame with two physics steps looks the same
  // as a frame with one.
  std::vector<std::string> seen;
  for (const auto& e : coretest::entriesOf("x"))
    if (seen.empty() || seen.back() != e) seen.push_back(e);
  // Each frame: physics (when due) before frame before late.
  for (std::size_t i = 1; i < seen.size(); ++i) {
    if (seen[i] == "frame") {
      EXPECT_NE(seen[i - 1], "frame");
    }
    if (seen[i] == "late") {
      // After folding, the entry before a late step must be the frame step itself, so no physics
      // step may slip in between.
      EXPECT_EQ(seen[i - 1], "frame");
    }
  }
  // Three frames give three separate late entries. Had two come with nothing between them, folding
  // would have merged them and the count would be lower.
  EXPECT_EQ(std::count(seen.begin(), seen.end(), "late"), 3);
}

TEST_F(SceneTest, ObjectCreatedDuringFrameStartsNextFrameNotMidPhase) {
  struct Spawner : Behaviour {
    // Limits the spawner to one object; otherwise the second frame would add another under the
    // same label and mix up the entries.
    bool done = false;
    void onFrame() override {
      if (done) return;
      done = true;
      gameObject().scene().createObject("Late")->addComponent<Recorder>("late");
    }
  };
  scene().createObject("S")->addComponent<Spawner>();
  engine.frame();
  // The first frame spawns the object; the second lets it get past start to at least one further
  // step, which makes the four entries asked for below.
  engine.frame();
  const auto late = coretest::entriesOf("late");
  ASSERT_GE(late.size(), 4u);
  EXPECT_EQ(late[0], "create");
  EXPECT_EQ(late[1], "enable");
  // No per-frame or late step before the second step.
  EXPECT_EQ(late[2], "start");
}

TEST_F(SceneTest, DestroyIsDeferredToEndOfFrameAndHandlesReadNone) {
  SceneObject* parent = scene().createObject("P");
  SceneObject* child = scene().createObject("C", &parent->transform());
  // Handles are taken on parent, child and component, though only the parent is destroyed, to show
  // that the whole subtree goes with it.
  Ref<SceneObject> parentRef = parent, childRef = child;
  Ref<Recorder> rec = recorder(child, "c");
  struct Killer : Behaviour {
    Ref<SceneObject> victim;
    bool stillFound = false;
    void onFrame() override {
      if (!victim) return;
      gameObject().scene().destroy(victim.get());
      // Has to be recorded from inside the frame, since by the time the test can look the object
      // is gone.
      stillFound = gameObject().scene().find("/P/C") != nullptr;
      // Leaves the handle empty, so a later frame returns early.
      victim.reset();
    }
  };
  auto* k = scene().createObject("K")->addComponent<Killer>();
  k->victim = parent;
  engine.frame();
  // K is not under P, so the killer outlives the frame and its flag can still be read.
  EXPECT_TRUE(k->stillFound);
  EXPECT_FALSE(parentRef);
  EXPECT_FALSE(childRef);
  EXPECT_FALSE(rec);
  EXPECT_EQ(rec.get(), nullptr);
  const auto c = coretest::entriesOf("c");
  // The child's component gets its destroy step although nobody destroyed it directly.
  EXPECT_EQ(c.back(), "destroy");
  EXPECT_EQ(scene().find("P"), nullptr);
}

TEST_F(SceneTest, DelayedDestroyWaitsScaledSeconds) {
  Ref<SceneObject> o = scene().createObject("Temp");
  scene().destroy(o.get(), 0.5f);
  // 0.45 s is short of the 0.5 s delay; the further 0.1 s brings the total to 0.55 s and past it.
  engine.runSeconds(0.45);
  EXPECT_TRUE(o);
  engine.runSeconds(0.1);
  EXPECT_FALSE(o);
}

TEST_F(SceneTest, PathFindSeesActiveObjectsOnlyButChildFindSeesInactive) {
  SceneObject* canvas = scene().createObject("Canvas");
  SceneObject* panel = scene().createObject("Talk", &canvas->transform());
  scene().createObject("Text2", &panel->transform());
  panel->setActive(false);
  // Text2 was never switched off itself; its inactive parent is enough to hide it from the scene
  // look-up.
  EXPECT_EQ(scene().find("/Canvas/Talk/Text2"), nullptr);
  EXPECT_EQ(scene().find("Canvas/Talk"), nullptr);
  // A look-up that starts from a transform ignores the active state, as does findAnyPath on the
  // scene.
  ASSERT_NE(canvas->transform().find("Talk/Text2"), nullptr);
  EXPECT_NE(scene().findAnyPath("/Canvas/Talk/Text2"), nullptr);
  panel->setActive(true);
  EXPECT_NE(scene().find("/Canvas/Talk/Text2"), nullptr);
  EXPECT_NE(scene().find("Canvas/Talk/Text2"), nullptr);
  // A bare name without a path also reaches an object two levels down.
  EXPECT_EQ(scene().find("Text2"), &panel->transform().find("Text2")->gameObject());
}

TEST_F(SceneTest, DeepFindIsDepthFirstSelfFirstActiveOnly) {
  // root
  //  ├ Arm (inactive) └ Button9
  //  ├ Panel └ Button12
  //  └ Button3
  SceneObject* root = scene().createObject("root");
  SceneObject* arm = scene().createObject("Arm", &root->transform());
  scene().createObject("Button9", &arm->transform());
  SceneObject* panel = scene().createObject("Panel", &root->transform());
  SceneObject* b12 = scene().createObject("Button12", &panel->transform());
  SceneObject* b3 = scene().createObject("Button3", &root->transform());
  arm->setActive(false);
  // "Button" matches part of a name. Button9 would come first but its parent is inactive, so the
  // walk goes on into Panel and meets Button12 before Button3.
  EXPECT_EQ(root->findDeep("Button"), b12);
  EXPECT_EQ(root->findDeepExact("Button3"), b3);
  EXPECT_EQ(root->findDeep("Button9"), nullptr);
  // The object the search starts from is tested before its children.
  EXPECT_EQ(root->findDeep("roo"), root);
  // With Panel off Button12 drops out as well, which leaves Button3 as the first match.
  panel->setActive(false);
  EXPECT_EQ(root->findDeep("Button"), b3);
}

TEST_F(SceneTest, TagsComeBackInSceneOrder) {
  SceneObject* first = scene().createObject("H1");
  SceneObject* group = scene().createObject("Town");
  SceneObject* nested = scene().createObject("H2", &group->transform());
  SceneObject* last = scene().createObject("H3");
  SceneObject* hidden = scene().createObject("H4");
  for (SceneObject* o : {first, nested, last, hidden}) o->setTag("House");
  hidden->setActive(false);
  // H2 keeps its place between H1 and H3 though it lies a level deeper, and the inactive H4 is
  // left out.
  EXPECT_EQ(scene().findAllWithTag("House"), (std::vector<SceneObject*>{first, nested, last}));
  EXPECT_EQ(scene().findWithTag("House"), first);
}

TEST_F(SceneTest, DeactivationStopsRoutinesButDisablingDoesNot) {
  struct Ticker : Behaviour {
    int ticks = 0;
    Routine tick() {
      // The endless loop is fine because each turn hands control back at co_await; ticks therefore
      // counts resumed frames.
      for (;;) {
        ++ticks;
        co_await nextFrame();
      }
    }
  };
  SceneObject* a = scene().createObject("A");
  auto* ta = a->addComponent<Ticker>();
  ta->startRoutine(ta->tick());
  auto* tb = scene().createObject("B")->addComponent<Ticker>();
  tb->startRoutine(tb->tick());
  engine.runFrames(2);
  // Two different switches: B loses just its component's enabled flag, while A is deactivated as a
  // whole object.
  tb->setEnabled(false);
  a->setActive(false);
  // Counts are taken after both switches, so the three frames below must add exactly 0 for A and 3
  // for B.
  const int ta0 = ta->ticks, tb0 = tb->ticks;
  engine.runFrames(3);
  EXPECT_EQ(ta->ticks, ta0);
  EXPECT_EQ(tb->ticks, tb0 + 3);
}

TEST_F(SceneTest, ReparentingKeepsWorldPose) {
  SceneObject* holder = scene().createObject("Holder");
  holder->transform().setPosition({1, 2, 3});
  holder->transform().setRotation(Quaternion::euler(0, 90, 0));
  holder->transform().setLocalScale({2, 2, 2});
  SceneObject* item = scene().createObject("Item");
  item->transform().setPosition({4, 0, 0});
  item->transform().setRotation(Quaternion::euler(0, 45, 0));
  // Keeping the world pose means new local values: the offset (3, -2, -3) from the holder, turned
  // back by 90 degrees and halved, becomes (1.5, -1, 1.5), and the local scale becomes 0.5.
  item->transform().setParent(&holder->transform());
  EXPECT_TRUE(item->transform().position() == Vector3(4, 0, 0));
  EXPECT_LT(Quaternion::angle(item->transform().rotation(), Quaternion::euler(0, 45, 0)), 0.01f);
  EXPECT_TRUE(item->transform().lossyScale() == Vector3(1, 1, 1));
  // Without a parent there is no outer pose to apply, so world and local position have to agree.
  item->transform().setParent(nullptr, false);
  EXPECT_TRUE(item->transform().position() == item->transform().localPosition());
  // A parent inside its own subtree is refused.
  LogCapture log;
  // Accepting this would make a loop in the hierarchy, and a walk up the parents would never end.
  holder->transform().setParent(&holder->transform());
  EXPECT_EQ(holder->transform().parent(), nullptr);
  EXPECT_TRUE(log.contains("setParent: refused"));
}

TEST_F(SceneTest, CachedWorldPosesFollowEveryAncestorAndOnlyThem) {
  SceneObject* root = scene().createObject("Root");
  SceneObject* arm = scene().createObject("Arm", &root->transform());
  SceneObject* hand = scene().createObject("Hand", &arm->transform());
  SceneObject* other = scene().createObject("Other");
  hand->transform().setLocalPosition({0, 0, 1});
  // Reading the pose between the writes matters: it gives the cache a value that the next change
  // must make stale.
  EXPECT_TRUE(hand->transform().position() == Vector3(0, 0, 1));
  other->transform().setLocalPosition({9, 9, 9});  // unrelated: the hand's pose stays
  EXPECT_TRUE(hand->transform().position() == Vector3(0, 0, 1));
  root->transform().setLocalPosition({1, 0, 0});
  EXPECT_TRUE(hand->transform().position() == Vector3(1, 0, 1));
  arm->transform().setLocalRotation(Quaternion::euler(0, 90, 0));
  // The arm's turn takes the hand's local (0, 0, 1) to (1, 0, 0), and the root adds another 1
  // along x.
  EXPECT_TRUE(hand->transform().position() == Vector3(2, 0, 0));
  // Passing false keeps the local (0, 0, 1). Under Other at (9, 9, 9) that gives (9, 9, 10), with
  // the arm's turn no longer applied.
  hand->transform().setParent(&other->transform(), false);
  EXPECT_TRUE(hand->transform().position() == Vector3(9, 9, 10));
}

// A reader that notes each pass learns which hierarchies changed since, from
// their roots alone, however often and however deep things changed.
TEST_F(SceneTest, SubtreeStampsTellWhichHierarchiesChangedSinceAPass) {
  SceneObject* school = scene().createObject("School");
  SceneObject* room = scene().createObject("Room", &school->transform());
  SceneObject* desk = scene().createObject("Desk", &room->transform());
  SceneObject* yard = scene().createObject("Yard");
  std::uint64_t pass = 0;
  // Remembers the newest stamp as the point to compare with and tells Transform that a reader has
  // caught up. Each later answer from changed() is relative to the last call of this.
  auto notePass = [&] {
    pass = Transform::latestChangeStamp();
    Transform::noteSubtreeRead();
  };
  // Joins the names in the fixed order school, room, desk, yard, each followed by a space, hence
  // the trailing space in the expected strings.
  auto changed = [&] {
    std::string out;
    for (SceneObject* o : {school, room, desk, yard})
      if (o->transform().subtreeChangedSince(pass)) out += o->name() + " ";
    return out;
  };
  notePass();
  EXPECT_EQ(changed(), "");
  desk->transform().setLocalPosition({1, 0, 0});
  desk->transform().setLocalPosition({2, 0, 0});  // twice before the next pass
  EXPECT_EQ(changed(), "School Room Desk ");
  notePass();
  EXPECT_EQ(changed(), "");
  room->transform().setLocalScale({2, 2, 2});
  // Changes are reported upwards: Room and its ancestor School answer yes, while Desk does not,
  // even though its world pose moved along with Room.
  EXPECT_EQ(changed(), "School Room ");
  notePass();
  // Moved into another hierarchy after a change of its own: the new one hears of it.
  desk->transform().setLocalPosition({3, 0, 0});
  desk->transform().setParent(&yard->transform());
  // The old ancestors still report the change made before the move, and Yard reports the arrival.
  EXPECT_EQ(changed(), "School Room Desk Yard ");
  notePass();
  // A new object under the yard counts as a change below it.
  scene().createObject("Bench", &yard->transform());
  // School's hierarchy was not touched since the last pass, so it stays silent.
  EXPECT_EQ(changed(), "Yard ");
}

TEST_F(SceneTest, InvokesAndMessagesReachRegisteredMethods) {
  auto* r = recorder(scene().createObject("R"), "r");
  engine.frame();
  r->invoke("ping", 0.1f);
  EXPECT_TRUE(r->isInvoking("ping"));
  engine.runSeconds(0.05);
  // At 0.05 s the 0.1 s delay is still running; at 0.15 s the call has come once and nothing is
  // pending any more.
  EXPECT_EQ(count("r", "ping"), 0);
  engine.runSeconds(0.1);
  EXPECT_EQ(count("r", "ping"), 1);
  EXPECT_FALSE(r->isInvoking());
  // With no initial delay and an interval of 0.1 s, the calls within 0.35 s fall at about 0, 0.1,
  // 0.2 and 0.3, which makes four.
  r->invokeRepeating("ping", 0, 0.1f);
  engine.runSeconds(0.35);
  r->cancelInvoke("ping");
  // Long enough for three more calls, so the unchanged total below shows that the cancel took
  // hold.
  engine.runSeconds(0.3);
  EXPECT_EQ(count("r", "ping"), 1 + 4);
  EXPECT_TRUE(r->gameObject().sendMessage("greet", "Sakura"));
  EXPECT_EQ(coretest::entriesOf("r").back(), "greet Sakura");
  LogCapture log;
  // The return value tells whether anyone took the message; a miss is logged as well.
  EXPECT_FALSE(r->gameObject().sendMessage("nothing"));
  EXPECT_TRUE(log.contains("no receiver"));
}

TEST_F(SceneTest, MissingTemplateAndUnknownComponentAreLoggedNotFatal) {
  LogCapture log;
  EXPECT_EQ(scene().instantiate("hats/NoSuchHat"), nullptr);
  EXPECT_TRUE(log.contains("template not found: hats/NoSuchHat"));
  // A component of unknown type does not fail the load. A PendingComponent takes its place and
  // holds on to the fields.
  ASSERT_TRUE(scene().loadFromText(R"({"objects": [{"name": "Main", "components": [{"type": "FutureThing", "fields": {"x": 1}}]}]})", "t"));
  EXPECT_TRUE(log.contains("\"FutureThing\" is not registered"));
  auto* pending = scene().find("Main")->getComponent<PendingComponent>();
  ASSERT_NE(pending, nullptr);
  // The fields are kept as compact JSON: the space after the colon in the source is gone.
  EXPECT_EQ(pending->pendingData, R"({"x":1})");
  // Its data survives a copy.
  SceneObject* copy = scene().instantiate(*scene().find("Main"));
  EXPECT_EQ(copy->getComponent<PendingComponent>()->pendingData, R"({"x":1})");
}

TEST_F(SceneTest, CloneRemapsInnerReferencesAndKeepsOuterOnes) {
  // Covers three kinds of target: a path down into Body's own children, an absolute path to an
  // object outside it, and "." for Body itself.
  ASSERT_TRUE(scene().loadFromText(R"({"objects": [
    {"name": "World"},
    {"name": "Body", "components": [{"type": "Recorder", "fields": {"target": "./Hips/Head", "targets": ["/World", "."]}}],
     "children": [{"name": "Hips", "children": [{"name": "Head"}]}]}
  ]})", "t"));
  SceneObject* body = scene().find("Body");
  SceneObject* copy = scene().instantiate(*body, {5, 0, 0}, Quaternion::identity());
  auto* r = copy->getComponent<Recorder>();
  // Must be the Head below the copy; pointing at the original's Head would tie the two bodies
  // together.
  EXPECT_EQ(r->target.get(), &copy->transform().find("Hips/Head")->gameObject());
  ASSERT_EQ(r->targets.size(), 2u);
  // World was not part of what was copied, so the clone shares it with the original.
  EXPECT_EQ(r->targets[0].get(), scene().find("World"));
  EXPECT_EQ(r->targets[1].get(), copy);
  EXPECT_TRUE(copy->transform().position() == Vector3(5, 0, 0));
}

TEST_F(SceneTest, TemplatesLoadByResourcePathWithUtf8Names) {
  setAssetsFolder("tests/fixtures/assets");
  SceneObject* car = scene().instantiate("mobiles/救急车", {1, 0, 0}, Quaternion::identity());
  // Put back before the first assertion, because a failed ASSERT leaves the test at once and the
  // folder would stay set for later tests.
  setAssetsFolder({});
  ASSERT_NE(car, nullptr);
  EXPECT_EQ(car->name(), "救急车(Clone)");
  ASSERT_NE(car->transform().find("Wheel (1)"), nullptr);
  // The call passes no layer, so the 2 has to come from the template.
  EXPECT_EQ(car->transform().find("Wheel (1)")->gameObject().layer(), 2);
}

}  // namespace
