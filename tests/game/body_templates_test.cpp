// The character body templates and their animation controllers: every body
// the game builds by resource path exists, carries its bones under the names
// and in the order the rig binding walks them, has the physics of its form,
// and moves its limbs through space when its controller plays a strike.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animation_system.h"
#include "engine/anim/animator.h"
#include "engine/anim/controller.h"
#include "engine/app/engine.h"
#include "engine/app/engine_setup.h"
#include "engine/audio/audio_components.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/data/json_record.h"
#include "engine/nav/nav_mesh.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/fixed_joint.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_components.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/render/text_mesh.h"
#include "engine/scene/registry.h"
#include "engine/scene/scene.h"
#include "game/component_lookup.h"
#include "game/manager/game_setup.h"

namespace {

using component_lookup::componentOf;
using component_lookup::has;
using eng::Animator;
using eng::Component;
using eng::SceneObject;
using eng::Vector3;

// ---- reading components whatever their registration state ----

// The flags of a body or collider as its fields hold them.
struct PhysicsFlags {
  // One visitor serves two kinds of component: callers pass a Rigidbody and read isKinematic, or
  // pass a collider and read isTrigger. The flag that does not belong to the component passed in
  // is of no use to them.
  bool isKinematic = false;
  bool isTrigger = false;
  void fields(eng::FieldVisitor& v) {
    v("isKinematic", isKinematic);
    v("isTrigger", isTrigger);
  }
};

// A component is either a PendingComponent, which still holds its fields as JSON text, or a live
// one, whose fields are written out to JSON here. Both texts then go through the same parser, so a
// test gets its answer the same way for either state and needs no cast to the concrete type.
PhysicsFlags flagsOf(Component& c) {
  std::string text;
  if (auto* pending = dynamic_cast<eng::PendingComponent*>(&c))
    text = pending->pendingData;
  else
    text = eng::writeFieldsJson([&](eng::FieldVisitor& v) { c.fields(v); });
  PhysicsFlags flags;
  // EXPECT rather than ASSERT, because gtest's ASSERT macros need a function that returns void.
  // After a parse failure the test is marked failed with the text shown, and the caller still gets
  // a PhysicsFlags to go on with.
  EXPECT_TRUE(eng::fromJsonText(text, flags)) << text;
  return flags;
}

// Tries the types in this order and returns the first hit, so an object with both a box and a
// capsule reports its box. Null means that none of the three is there; callers that go on to read
// flags assert against that first.
Component* colliderOf(const SceneObject& o) {
  for (const char* type : {"BoxCollider", "SphereCollider", "CapsuleCollider"})
    if (Component* c = componentOf(o, type)) return c;
  return nullptr;
}

// Every object of a subtree, parents before children.
void collect(SceneObject& o, std::vector<SceneObject*>& out) {
  out.push_back(&o);
  for (eng::Transform* child : o.transform().children()) collect(child->gameObject(), out);
}

// The list starts with `o` itself, so a component on the top object counts in the searches built
// on this. It holds plain pointers to the objects as they stand at the call.
std::vector<SceneObject*> subtree(SceneObject& o) {
  std::vector<SceneObject*> out;
  collect(o, out);
  return out;
}

// The skeleton below `o` as "depth:name" lines, drawn shapes left out.
void outline(SceneObject& o, int depth, std::vector<std::string>& out) {
  // rfind with position 0 is a starts-with test. Returning here drops whatever hangs below a shape
  // as well, so a bone parented to a shape would be missing from the outline and fail the
  // comparison.
  if (o.name().rfind("Shape_", 0) == 0) return;
  out.push_back(std::to_string(depth) + ":" + o.name());
  for (eng::Transform* child : o.transform().children()) outline(child->gameObject(), depth + 1, out);
}

std::vector<std::string> lines(std::initializer_list<const char*> indented) {
  // " Spine" (one blank per level) -> "1:Spine"
  std::vector<std::string> out;
  for (std::string_view s : indented) {
    // The count of leading blanks is the depth. An entry needs a name behind its blanks: for an
    // empty or blank string this is npos, and substr(npos) throws std::out_of_range.
    const auto depth = s.find_first_not_of(' ');
    out.push_back(std::to_string(depth) + ":" + std::string(s.substr(depth)));
  }
  return out;
}

// The list is in depth-first order, the order in which outline() walks the children, so swapping
// two siblings here or in the template breaks the match. The pen and the chalk, at depth 5, are
// both children of RightHand at depth 4.
const std::vector<std::string>& hipsLayout() {
  static const auto layout = lines({
      "Hips",
      " Spine",
      "  Neck",
      "   Head",
      "    eye_Left",
      "    eye_Right",
      "    eyebrow_b_Left",
      "    eyebrow_b_Right",
      "    jaw",
      "  LeftArm",
      "   LeftForeArm",
      "    LeftHand",
      "  RightArm",
      "   RightForeArm",
      "    RightHand",
      "     writing_implements01_pen",
      "     chalk01_white",
      " LeftUpLeg",
      "  LeftLeg",
      "   LeftFoot",
      " RightUpLeg",
      "  RightLeg",
      "   RightFoot",
  });
  return layout;
}

// Returned by value, unlike hipsLayout(), because the list differs with `gun`.
std::vector<std::string> rootMLayout(bool gun) {
  auto layout = lines({
      "Root_M",
      " Spine1_M",
      "  Neck_M",
      "   Head_M",
      "  Shoulder_L",
      "   Elbow_L",
      "    Wrist_L",
      "  Shoulder_R",
      "   Elbow_R",
      "    Wrist_R",
      " Hip_L",
      "  Knee_L",
      "   Ankle_L",
      " Hip_R",
      "  Knee_R",
      "   Ankle_R",
  });
  if (gun) {
    // The gun goes right behind the hand's line, since a depth-first listing shows a bone's
    // children before the next limb: 4:Wrist_R, 5:M4_Rifile2, 6:gunFire, then 1:Hip_L. The hand
    // must be in the list, as stepping past end() is not allowed.
    const auto at = std::find(layout.begin(), layout.end(), "4:Wrist_R") + 1;
    layout.insert(at, {"5:M4_Rifile2", "6:gunFire"});
  }
  return layout;
}

// The bodies whose skirt hangs as swinging panels (the animated forms of a
// skirted look): six panels at the end of the hips' bones, each a bone, a
// link and the tip at the hem.
bool swingsItsSkirt(const std::string& name) {
  // These are values of the Body table's name column, compared whole and with case: the template
  // Tavinel/naoko is listed as Naoko. The ragdoll forms are left out, so a panel below the hips of
  // f02_h_rag would show up as an unexpected line in the outline test.
  for (const char* n : {"f02_h_noRag", "f05_h_noRag", "zgirl_noRag", "Reimu_norag", "f02_h_tomoka", "f05_h_satomi",
                        "p_Naoko", "Naoko"})
    if (name == n) return true;
  return false;
}

// Gives 18 lines, three for each panel. For i = 0 they are 1:Skirt_0, 2:Skirt_0_2 and
// 3:Skirt_0_tip, so a panel is a chain hanging from the hips and not three siblings.
std::vector<std::string> skirtPanelLayout() {
  std::vector<std::string> out;
  for (int i = 0; i < 6; ++i) {
    const std::string panel = "Skirt_" + std::to_string(i);
    out.push_back("1:" + panel);
    out.push_back("2:" + panel + "_2");
    out.push_back("3:" + panel + "_tip");
  }
  return out;
}

// The last line, RightFoot below joint_RightFoot, has no partner on the left: it is the separate
// kick hitbox that the hitbox test looks for on this skeleton.
std::vector<std::string> jointLayout(bool head) {
  auto layout = lines({
      "joint_HipMaster",
      " joint_Torso",
      "  joint_Neck",
      "   joint_Head",
      "  joint_LeftArm",
      "   joint_LeftElbow",
      "    LeftHand",
      "  joint_RightArm",
      "   joint_RightElbow",
      "    RightHand",
      " joint_LeftHip",
      "  joint_LeftKnee",
      "   joint_LeftFoot",
      " joint_RightHip",
      "  joint_RightKnee",
      "   joint_RightFoot",
      "    RightFoot",
  });
  // The head has no bones below it in this layout, so taking out its one line leaves the remaining
  // depths correct.
  if (!head) layout.erase(std::find(layout.begin(), layout.end(), "3:joint_Head"));
  return layout;
}

// The shrine maiden's torso and head carry the numbered names of the spring
// setup, which still contain the binding's "joint_Torso" and "joint_Head".
const std::vector<std::string>& shrineMaidenLayout() {
  // The number in front is what keeps the hair names apart: joint_FrontHair1 occurs under both 58
  // and 59, and joint_BackHair1 under 88 and 98. The limp-body test depends on that, because it
  // looks up each bone by its exact name in a second copy.
  static const auto layout = lines({
      "joint_HipMaster",
      " 1.joint_Torso",
      "  joint_Neck",
      "   3.joint_Head",
      "    58.joint_FrontHair1",
      "     58.joint_FrontHair1_2",
      "      58.joint_FrontHair1_tip",
      "    59.joint_FrontHair1",
      "     59.joint_FrontHair1_tip",
      "    59.joint_FrontHair3",
      "     59.joint_FrontHair3_tip",
      "    60.joint_FrontHair2",
      "     60.joint_FrontHair2_2",
      "      60.joint_FrontHair2_3",
      "       60.joint_FrontHair2_tip",
      "    61.joint_FrontHair3",
      "     61.joint_FrontHair3_2",
      "      61.joint_FrontHair3_3",
      "       61.joint_FrontHair3_tip",
      "    88.joint_BackHair1",
      "     88.joint_BackHair1_2",
      "      88.joint_BackHair1_3",
      "       88.joint_BackHair1_tip",
      "    98.joint_BackHair1",
      "     98.joint_BackHair1_2",
      "      98.joint_BackHair1_3",
      "       98.joint_BackHair1_tip",
      "  joint_LeftArm",
      "   joint_LeftElbow",
      "    LeftHand",
      "  joint_RightArm",
      "   joint_RightElbow",
      "    RightHand",
      "  6.joint_eri",
      "   6.joint_eri_tip",
      " joint_LeftHip",
      "  joint_LeftKnee",
      "   joint_LeftFoot",
      " joint_RightHip",
      "  joint_RightKnee",
      "   joint_RightFoot",
      "    RightFoot",
  });
  return layout;
}

// The three naming schemes of the skeletons. The layout decides the expected outline, the look-up
// table, the bones to switch and the names of hips, hand and foot, so a new value needs a branch
// in each of those places; several of them are chained conditionals that take Joint for whatever
// is left over.
enum class Layout { Hips, RootM, Joint };
// Animated bodies have kinematic trigger bones without joints. Ragdoll bodies are their limp
// counterparts, with free, solid, jointed bones and no animator. InPlace bodies start kinematic
// like the animated ones but already carry the joints, so the same object can go limp by changing
// its flags.
enum class Form { Animated, Ragdoll, InPlace };

// One row ties a template to what the tests demand of it. A new row is picked up by the loops over
// bodies(), but the instantiation test also checks a fixed total, which has to be raised with it.
struct Body {
  const char* path;      // resource path
  const char* name;      // the instance's name once "(Clone)" is removed
  Layout layout;
  Form form;
  const char* mesh;      // skinned mesh the binding takes, "" none
  bool carried;          // a model under the carrier (else its own character)
  // Empty for the ragdoll forms. The test that compares it skips those rows, since they must not
  // have an animator at all.
  const char* controller;
};

// The path and the name can differ in more than the folder: Tavinel/sakura yields an object called
// Sakura. The table is static, so the references handed out by body() stay valid for the whole
// run.
const std::vector<Body>& bodies() {
  static const std::vector<Body> all = {
      {"Tavinel/f02_h_noRag", "f02_h_noRag", Layout::Hips, Form::Animated, "f02_h_Merged", true, "humanoid"},
      {"Tavinel/f02_h_rag", "f02_h_rag", Layout::Hips, Form::Ragdoll, "f02_h_Merged", true, ""},
      {"Tavinel/f05_h_noRag", "f05_h_noRag", Layout::Hips, Form::Animated, "f02_h_Merged", true, "humanoid"},
      {"Tavinel/f05_h_rag", "f05_h_rag", Layout::Hips, Form::Ragdoll, "f02_h_Merged", true, ""},
      {"Tavinel/m01_h_noRag", "m01_h_noRag", Layout::Hips, Form::Animated, "m01_schoolwear_000_h", true, "humanoid"},
      {"Tavinel/m01_h_rag", "m01_h_rag", Layout::Hips, Form::Ragdoll, "m01_schoolwear_000_h", true, ""},
      {"Tavinel/furyo_norag", "furyo_norag", Layout::Hips, Form::Animated, "m01_schoolwear_000_h", true, "humanoid"},
      {"Tavinel/furyo_rag", "furyo_rag", Layout::Hips, Form::Ragdoll, "m01_schoolwear_000_h", true, ""},
      {"Tavinel/zomOyaji", "zomOyaji", Layout::Joint, Form::Animated, "U_Char", true, "humanoid"},
      {"Tavinel/ZomOyaji_rag", "ZomOyaji_rag", Layout::Joint, Form::Ragdoll, "U_Char", true, ""},
      {"Tavinel/ZomOyaji_nohead", "ZomOyaji_nohead", Layout::Joint, Form::Ragdoll, "U_Char", true, ""},
      {"Tavinel/zgirl_noRag", "zgirl_noRag", Layout::RootM, Form::Animated, "", true, "humanoid"},
      {"Tavinel/zgirl_rag", "zgirl_rag", Layout::RootM, Form::Ragdoll, "", true, ""},
      {"Tavinel/Reimu_norag", "Reimu_norag", Layout::Joint, Form::Animated, "U_Char", true, "humanoid"},
      {"Tavinel/Reimu_rag", "Reimu_rag", Layout::Joint, Form::Ragdoll, "U_Char", true, ""},
      {"Tavinel/f02_h_tomoka", "f02_h_tomoka", Layout::Hips, Form::InPlace, "f02_h_Merged", false, "player"},
      {"Tavinel/f05_h_satomi", "f05_h_satomi", Layout::Hips, Form::InPlace, "f02_h_Merged", false, "player"},
      {"Tavinel/m01_h_satosi", "m01_h_satosi", Layout::Hips, Form::InPlace, "m01_schoolwear_000_h", false, "player"},
      {"Tavinel/p_Naoko", "p_Naoko", Layout::RootM, Form::InPlace, "Naoko_Maid", false, "player"},
      {"Tavinel/p_Sakura", "p_Sakura", Layout::RootM, Form::InPlace, "", false, "player"},
      {"Tavinel/sakura", "Sakura", Layout::RootM, Form::InPlace, "", false, "humanoid"},
      {"Tavinel/naoko", "Naoko", Layout::RootM, Form::InPlace, "Naoko_Maid", false, "humanoid"},
  };
  return all;
}

// The switched bones of each layout with the look-up the ragdoll switch uses
// (exact name or containment), the hips first.
struct SwitchedBone {
  const char* name;
  bool exact;
};

// The hips have to stay first, because the ragdoll test takes index 0 as the one bone that hangs
// on no joint. `head` matters for the Joint layout alone; the other two return the same list
// either way.
std::vector<SwitchedBone> switchedBones(Layout layout, bool head = true) {
  switch (layout) {
    case Layout::Hips:
      return {{"Hips", true},     {"Spine", true},      {"Head", false},       {"LeftUpLeg", false},
              {"LeftLeg", false}, {"LeftFoot", false},  {"RightUpLeg", false}, {"RightLeg", false},
              {"RightFoot", false}, {"LeftArm", false}, {"LeftForeArm", false}, {"RightArm", true},
              {"RightForeArm", true}};
    case Layout::RootM:
      return {{"Root_M", true},      {"Spine1_M", true},  {"Head_M", false}, {"Hip_L", false},
              {"Knee_L", false},     {"Hip_R", false},    {"Knee_R", false}, {"Shoulder_L", false},
              {"Elbow_L", false},    {"Shoulder_R", false}, {"Elbow_R", false}};
    case Layout::Joint: {
      std::vector<SwitchedBone> bones = {
          {"joint_HipMaster", false}, {"joint_Torso", false},    {"joint_Head", false},
          {"joint_LeftHip", false},   {"joint_LeftKnee", false}, {"joint_LeftFoot", false},
          {"joint_RightHip", false},  {"joint_RightKnee", false}, {"joint_RightFoot", false},
          {"joint_LeftArm", false},   {"joint_LeftElbow", false}, {"joint_RightArm", false},
          {"joint_RightElbow", false}};
      // Index 2 is joint_Head, after joint_HipMaster and joint_Torso. Reordering the list above
      // would make this drop a different bone.
      if (!head) bones.erase(bones.begin() + 2);
      return bones;
    }
  }
  return {};
}

// Used with exact look-ups. On the Joint skeleton this is the foot bone itself and not its child
// called RightFoot, which a bare "RightFoot" would find.
const char* footBone(Layout layout) {
  return layout == Layout::Hips ? "RightFoot" : layout == Layout::RootM ? "Ankle_R" : "joint_RightFoot";
}
const char* handBone(Layout layout) { return layout == Layout::RootM ? "Wrist_R" : "RightHand"; }
// Holds for the shrine maiden too: her torso and head have numbered names, but her hips bone is
// plain joint_HipMaster, so the exact search finds it.
const char* hipsBone(Layout layout) {
  return layout == Layout::Hips ? "Hips" : layout == Layout::RootM ? "Root_M" : "joint_HipMaster";
}

// gtest builds a new fixture, and with it a new engine, for each test. Within a test, though, the
// loops leave all spawned bodies standing in the one scene, so look-ups start from the body at
// hand; only the limp-body test searches the whole scene, by the name spawn() gave.
class BodyTemplatesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Runs before each test, those of DrivenBodyTest included, so the registration calls are
    // repeated many times in one process and must put up with that.
    eng::registerEngineComponents();
    auto& registry = eng::ComponentRegistry::instance();
    eng::registerRenderComponents(registry);
    eng::registerAnimationComponents(registry);
    eng::registerNavComponents(registry);
    eng::registerAudioComponents(registry);
    engine_ = std::make_unique<eng::Engine>();
    engine_->addService(std::make_unique<eng::AnimationSystem>());
    game::setupGame(*engine_);
  }

  eng::Scene& scene() { return engine_->scene(); }
  // Time is counted at 60 frames a second: 0.25 s is 15 frames and 4 s is 240. Rounding, not
  // cutting off, keeps a product that lands just under a whole number from losing a frame.
  void runSeconds(float s) { engine_->runFrames(static_cast<std::int64_t>(std::lround(s * 60.0f))); }

  // A body as the spawner builds it: the carrier with the model as its child,
  // or the template alone when the body is its own character.
  SceneObject* spawn(const Body& body) {
    // Returns the top object: the carrier for a carried body, else the model, so callers go
    // through modelOf() to reach the skeleton. If the model cannot be made, the failure is
    // recorded and the bare carrier, or null for an uncarried body, comes back.
    SceneObject* root = body.carried ? scene().instantiate("Tavinel/npc") : nullptr;
    SceneObject* model = scene().instantiate(body.path, root ? &root->transform() : nullptr);
    EXPECT_NE(model, nullptr) << body.path;
    if (!model) return root;
    // Instances are born with "(Clone)" behind their name. It has to go, because modelOf()
    // searches for the exact plain name and the limp-body test finds its bodies again by it.
    model->setName(body.name);
    if (root) root->setName("npc");
    return root ? root : model;
  }

  // Works on what spawn() returned, after the rename. For a carried body the result is null when
  // the model is not below the carrier, so callers check it before use.
  SceneObject* modelOf(SceneObject& root, const Body& body) {
    return body.carried ? root.findDeepExact(body.name) : &root;
  }

  std::unique_ptr<eng::Engine> engine_;
};

// ---- every template ----

TEST_F(BodyTemplatesTest, EveryBodyTemplateInstantiatesUnderItsName) {
  // These three templates are no rows of bodies(): the carrier, the severed head and the arm band
  // have no skeleton layout to compare.
  std::vector<std::pair<const char*, const char*>> paths = {
      {"Tavinel/npc", "npc"}, {"Tavinel/ZomOyaji_head", "ZomOyaji_head"}, {"Tavinel/ArmBand", "ArmBand"}};
  for (const Body& b : bodies()) paths.emplace_back(b.path, b.name);
  // The 22 rows of bodies() plus the three above. The fixed number makes a row that is dropped by
  // accident fail here and not just go untested.
  ASSERT_EQ(paths.size(), 25u);
  for (const auto& [path, name] : paths) {
    SCOPED_TRACE(path);
    // A fresh capture for each template ties a complaint to the path in the trace. It must exist
    // before instantiate(), since the messages looked for are those logged while the template is
    // built.
    eng::LogCapture log;
    SceneObject* o = scene().instantiate(path);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->name(), std::string(name) + "(Clone)");
    EXPECT_FALSE(log.contains("unresolved reference")) << "every joint and mesh reference lands inside the body";
    EXPECT_FALSE(log.contains("mesh")) << "every shape names a mesh that exists";
  }
}

// ---- names and order ----

TEST_F(BodyTemplatesTest, EachSkeletonHasExactlyItsNamesInOrder) {
  for (const Body& b : bodies()) {
    SCOPED_TRACE(b.path);
    SceneObject* root = spawn(b);
    ASSERT_NE(root, nullptr);
    SceneObject* model = modelOf(*root, b);
    ASSERT_NE(model, nullptr);
    SceneObject* hips = model->findDeepExact(hipsBone(b.layout));
    ASSERT_NE(hips, nullptr);
    std::vector<std::string> actual;
    outline(*hips, 0, actual);
    const std::string name = b.name;
    std::vector<std::string> expected;
    if (b.layout == Layout::Hips)
      expected = hipsLayout();
    else if (b.layout == Layout::RootM)
      expected = rootMLayout(name == "Sakura");
    else if (name.rfind("Reimu", 0) == 0)
      expected = shrineMaidenLayout();
    else
      expected = jointLayout(name != "ZomOyaji_nohead");
    // The panels are the last children of the hips, so their lines go behind both legs. Had the
    // template put them between the spine and the legs, the comparison would fail although the
    // names are right.
    if (swingsItsSkirt(name)) {
      const auto panels = skirtPanelLayout();
      expected.insert(expected.end(), panels.begin(), panels.end());
    }
    EXPECT_EQ(actual, expected);

    // The pose-copy roots of the ragdoll swap are direct children of the model.
    if (b.layout == Layout::Hips) {
      // A Hips skeleton has one level more than the others: the model, then PelvisRoot as its
      // first child, then Hips. The count is asserted first because child(0) is read next.
      ASSERT_GE(model->transform().childCount(), 1u);
      EXPECT_EQ(model->transform().child(0)->gameObject().name(), "PelvisRoot");
      EXPECT_EQ(&hips->transform().parent()->gameObject(), &model->transform().child(0)->gameObject());
    } else {
      EXPECT_EQ(hips->transform().parent(), &model->transform()) << "the hips bone is a direct child";
    }
  }
}

// The binding finds bones by part of a name, first hit depth-first among
// active objects: on a spawned body each look-up must land on its own bone.
TEST_F(BodyTemplatesTest, TheBindingLookUpsLandOnTheirBones) {
  // An empty `lands` means the look-up must find nothing. That is how the Spine1_M entry shows
  // that a Hips skeleton cannot be taken for a Root_M one.
  struct LookUp {
    const char* text;
    bool exact;
    const char* lands;
  };
  const std::vector<LookUp> hips = {
      {"Head", false, "Head"},           {"Spine", false, "Spine"},       {"Hips", false, "Hips"},
      {"RightHand", false, "RightHand"}, {"LeftHand", false, "LeftHand"}, {"Neck", false, "Neck"},
      {"LeftArm", false, "LeftArm"},     {"RightLeg", false, "RightLeg"}, {"RightFoot", false, "RightFoot"},
      {"LeftFoot", false, "LeftFoot"},   {"eyebrow_b_Left", false, "eyebrow_b_Left"},
      {"eye_Right", false, "eye_Right"}, {"jaw", false, "jaw"},
      {"writing_implements01_pen", false, "writing_implements01_pen"},
      {"chalk01_white", false, "chalk01_white"}, {"Spine1_M", false, ""}};
  // The partial texts show how one search serves several skeletons: "Spine" has to reach Spine1_M
  // here and Spine on a Hips body, and "Head" has to reach Head_M.
  const std::vector<LookUp> rootM = {
      {"Head_M", true, "Head_M"},   {"Spine1_M", true, "Spine1_M"}, {"Root_M", true, "Root_M"},
      {"Wrist_R", true, "Wrist_R"}, {"Wrist_L", true, "Wrist_L"},   {"Neck", false, "Neck_M"},
      {"Head", false, "Head_M"},    {"Knee_L", false, "Knee_L"},    {"Knee_R", false, "Knee_R"},
      {"Spine", false, "Spine1_M"}};
  // "RightFoot" is contained in both joint_RightFoot and its child RightFoot. The parent comes
  // first in a depth-first search, so the bone is the expected hit and not the hitbox below it.
  const std::vector<LookUp> joint = {
      {"joint_Head", false, "joint_Head"},   {"joint_Torso", false, "joint_Torso"},
      {"joint_HipMaster", false, "joint_HipMaster"}, {"RightHand", false, "RightHand"},
      {"LeftHand", false, "LeftHand"},       {"joint_Neck", false, "joint_Neck"},
      {"Torso", false, "joint_Torso"},       {"RightKnee", false, "joint_RightKnee"},
      {"RightFoot", false, "joint_RightFoot"}, {"LeftArm", false, "joint_LeftArm"}};
  for (const Body& b : bodies()) {
    SCOPED_TRACE(b.path);
    SceneObject* root = spawn(b);
    ASSERT_NE(root, nullptr);
    const std::string name = b.name;
    const auto& table = b.layout == Layout::Hips ? hips : b.layout == Layout::RootM ? rootM : joint;
    for (const LookUp& l : table) {
      // The headless body uses the same table minus the entries that mention the head; that its
      // head cannot be found is checked after the loop.
      if (name == "ZomOyaji_nohead" && std::string_view(l.text).find("Head") != std::string_view::npos) continue;
      SCOPED_TRACE(l.text);
      // The search starts at the root and not at the model, as carriers have named objects of
      // their own. One of those with a matching name ahead of the bone would be found first and
      // show up here.
      SceneObject* hit = l.exact ? root->findDeepExact(l.text) : root->findDeep(l.text);
      if (!*l.lands) {
        EXPECT_EQ(hit, nullptr) << "a \"Hips\" body must not look like a \"Root_M\" one";
        continue;
      }
      ASSERT_NE(hit, nullptr);
      // The shrine maiden's numbered bones contain the plain names.
      EXPECT_NE(hit->name().find(l.lands), std::string::npos) << hit->name();
      // The containment check alone would accept a drawn shape whose name includes that of its
      // bone, such as Shape_Head for "Head".
      EXPECT_EQ(hit->name().rfind("Shape_", 0), std::string::npos);
    }
    if (name == "ZomOyaji_nohead") {
      EXPECT_EQ(root->findDeep("joint_Head"), nullptr) << "the head is off";
    }
  }
}

TEST_F(BodyTemplatesTest, SkinnedMeshesCarryTheNamesTheBindingTakes) {
  for (const Body& b : bodies()) {
    SCOPED_TRACE(b.path);
    SceneObject* root = spawn(b);
    ASSERT_NE(root, nullptr);
    // Each body is asked for all four names, and the ones that are not its own must be absent. A
    // body whose `mesh` is empty, such as zgirl_noRag, must therefore have none of them.
    for (const char* mesh : {"f02_h_Merged", "m01_schoolwear_000_h", "U_Char", "Naoko_Maid"}) {
      SceneObject* o = root->findDeep(mesh);
      // The string_view on the left makes this a comparison of text; two plain char pointers would
      // be compared by address.
      if (std::string_view(mesh) != b.mesh) {
        EXPECT_EQ(o, nullptr) << mesh;
        continue;
      }
      ASSERT_NE(o, nullptr) << mesh;
      auto* skin = o->getComponent<eng::SkinnedMeshRenderer>();
      ASSERT_NE(skin, nullptr);
      EXPECT_EQ(skin->materials.size(), 2u) << "costume and face slots";
    }
  }
}

// ---- physics of the two forms ----

TEST_F(BodyTemplatesTest, RagdollFormsAreLimpBodiesWithNothingToMoveThem) {
  // The template is instantiated without its carrier here, so whatever is found belongs to the
  // limp model itself.
  for (const Body& b : bodies()) {
    if (b.form != Form::Ragdoll) continue;
    SCOPED_TRACE(b.path);
    SceneObject* model = scene().instantiate(b.path);
    ASSERT_NE(model, nullptr);
    // The carrier's fixed joint holds on to the top object's body, which follows the hips.
    Component* top = componentOf(*model, "Rigidbody");
    ASSERT_NE(top, nullptr);
    EXPECT_FALSE(flagsOf(*top).isKinematic);
    EXPECT_TRUE(has(*model, "FixedJoint"));
    for (SceneObject* o : subtree(*model))
      for (const char* mover : {"Animator", "NavMeshAgent", "IK"}) EXPECT_FALSE(has(*o, mover)) << o->name() << " " << mover;

    const auto bones = switchedBones(b.layout, std::string_view(b.name) != "ZomOyaji_nohead");
    // The loop counts because the position matters: index 0 is the hips, the root of the joint
    // chain, and the joint check below expects a CharacterJoint on all others.
    for (std::size_t i = 0; i < bones.size(); ++i) {
      SCOPED_TRACE(bones[i].name);
      SceneObject* bone = bones[i].exact ? model->findDeepExact(bones[i].name) : model->findDeep(bones[i].name);
      ASSERT_NE(bone, nullptr);
      Component* body = componentOf(*bone, "Rigidbody");
      ASSERT_NE(body, nullptr);
      EXPECT_FALSE(flagsOf(*body).isKinematic);
      Component* collider = colliderOf(*bone);
      ASSERT_NE(collider, nullptr);
      EXPECT_FALSE(flagsOf(*collider).isTrigger) << "limp limbs are solid";
      EXPECT_EQ(has(*bone, "CharacterJoint"), i != 0) << "every bone but the hips hangs on a joint";
    }
  }
}

TEST_F(BodyTemplatesTest, AnimatedFormsCarryKinematicTriggerBonesAndTheirAnimator) {
  for (const Body& b : bodies()) {
    if (b.form == Form::Ragdoll) continue;
    SCOPED_TRACE(b.path);
    SceneObject* model = scene().instantiate(b.path);
    ASSERT_NE(model, nullptr);
    auto* animator = model->getComponent<Animator>();
    ASSERT_NE(animator, nullptr) << "the animator sits on the model (or the character) itself";
    EXPECT_EQ(animator->controller, b.controller);
    // IK is expected on the carried animated bodies except the Root_M one: f02_h_noRag and
    // zomOyaji have it, while zgirl_noRag and all bodies switched in place do not.
    const bool ik = b.form == Form::Animated && b.layout != Layout::RootM;
    EXPECT_EQ(has(*model, "IK"), ik);
    // The default for the head is right here, as the headless body is a ragdoll and has been
    // skipped above.
    for (const SwitchedBone& s : switchedBones(b.layout)) {
      SCOPED_TRACE(s.name);
      SceneObject* bone = s.exact ? model->findDeepExact(s.name) : model->findDeep(s.name);
      ASSERT_NE(bone, nullptr);
      Component* body = componentOf(*bone, "Rigidbody");
      ASSERT_NE(body, nullptr);
      EXPECT_TRUE(flagsOf(*body).isKinematic);
      Component* collider = colliderOf(*bone);
      ASSERT_NE(collider, nullptr);
      EXPECT_TRUE(flagsOf(*collider).isTrigger);
      // Bodies switched in place go limp on their own joints.
      if (s.name != std::string_view(hipsBone(b.layout))) {
        EXPECT_EQ(has(*bone, "CharacterJoint"), b.form == Form::InPlace);
      }
    }
    // A body switched in place is its own character, so the Character, the kinematic body and the
    // fixed joint must sit on the model. For the carried forms these belong to the carrier, which
    // the test of the character roots covers.
    if (b.form == Form::InPlace) {
      EXPECT_TRUE(has(*model, "Character"));
      Component* own = componentOf(*model, "Rigidbody");
      ASSERT_NE(own, nullptr);
      EXPECT_TRUE(flagsOf(*own).isKinematic);
      EXPECT_TRUE(has(*model, "FixedJoint"));
    }
  }
}

// The hit table tells a kick from a swing by the hitbox's name.
TEST_F(BodyTemplatesTest, TheKickHitboxIsATriggerOnTheRightFoot) {
  for (const Body& b : bodies()) {
    SCOPED_TRACE(b.path);
    SceneObject* model = scene().instantiate(b.path);
    ASSERT_NE(model, nullptr);
    std::vector<SceneObject*> hitboxes;
    for (SceneObject* o : subtree(*model))
      if (has(*o, "attack")) hitboxes.push_back(o);
    // Exactly one hitbox for each body, counting the top object and drawn shapes too. A second one
    // anywhere would let a body strike with a part the kick does not move.
    ASSERT_EQ(hitboxes.size(), 1u);
    SceneObject* hitbox = hitboxes[0];
    EXPECT_TRUE(hitbox->name() == "RightFoot" || hitbox->name() == "Ankle_R") << hitbox->name();
    SceneObject* foot = model->findDeepExact(footBone(b.layout));
    ASSERT_NE(foot, nullptr);
    // The hitbox is RightFoot itself on a Hips skeleton and Ankle_R itself on a Root_M one. On a
    // Joint skeleton it is the child RightFoot below joint_RightFoot, which is why a direct child
    // is accepted too.
    EXPECT_TRUE(hitbox == foot || hitbox->transform().parent() == &foot->transform());
    // The expected flag is false in one case, a limp Hips body such as f02_h_rag, whose foot is
    // among the switched bones. On zgirl_rag it stays true: Ankle_R is not in switchedBones(), so
    // going limp leaves it alone.
    Component* collider = colliderOf(*hitbox);
    ASSERT_NE(collider, nullptr);
    // On the "Hips" skeleton the foot's own capsule is the hitbox (solid while
    // limp); elsewhere the box is a trigger of its own.
    EXPECT_EQ(flagsOf(*collider).isTrigger, b.layout != Layout::Hips || b.form != Form::Ragdoll);
  }
}

// Limp bodies fall in one piece: dropped on a floor, each one folds up on the
// ground with every bone still at its joint and none through the floor.
TEST_F(BodyTemplatesTest, LimpBodiesFallInOnePiece) {
  engine_->addService(std::make_unique<eng::PhysicsWorld>());
  SceneObject* floor = scene().createObject("floor");
  // The box is 1 thick and centred at -0.5, which puts its top face at y = 0, the height the
  // bodies are placed at and the later checks measure from.
  floor->transform().setPosition({0, -0.5f, 0});
  floor->addComponent<eng::BoxCollider>()->setSize({100, 1, 20});
  // x grows by 5 before it is used, so the first body lands at -35 and the fifteenth at 35. That
  // keeps them on a floor reaching from -50 to 50 and apart from each other while they fall.
  float x = -40;
  for (const Body& b : bodies()) {
    // Purely animated bodies are left out: their bones have no joints, so they would fall apart if
    // freed. In the game a ragdoll model takes their place.
    if (b.form == Form::Animated) continue;
    SCOPED_TRACE(b.path);
    SceneObject* root = spawn(b);
    ASSERT_NE(root, nullptr);
    root->transform().setPosition({x += 5, 0, 0});
    SceneObject* model = modelOf(*root, b);
    // Go limp as the ragdoll switch does: the carrier hangs on the model, a
    // body switched in place frees its own bones; the dying drop the controller.
    auto* own = root->getComponent<eng::Rigidbody>();
    ASSERT_NE(own, nullptr);
    // `own` is the carrier's body for a carried model and the character's own body otherwise.
    // While it is kinematic it would hold its place and not fall with the limbs.
    own->setKinematic(false);
    if (b.carried) root->getComponent<eng::FixedJoint>()->setConnectedBody(model->getComponent<eng::Rigidbody>());
    if (auto* cc = root->getComponent<eng::CharacterController>()) cc->setEnabled(false);
    // An animator left running would go on posing the bones against the physics. The look-up is
    // conditional because not all roots have one.
    if (auto* animator = root->getComponent<Animator>()) animator->setEnabled(false);
    for (const SwitchedBone& s : switchedBones(b.layout, std::string_view(b.name) != "ZomOyaji_nohead")) {
      SceneObject* bone = s.exact ? model->findDeepExact(s.name) : model->findDeep(s.name);
      ASSERT_NE(bone, nullptr) << s.name;
      bone->getComponent<eng::Rigidbody>()->setKinematic(false);
      // setTrigger is called on the concrete collider types, so all three are tried and the ones a
      // bone lacks are passed over. On the ragdoll templates these switches change nothing, since
      // their bones are free and solid from the start.
      if (auto* c = bone->getComponent<eng::BoxCollider>()) c->setTrigger(false);
      if (auto* c = bone->getComponent<eng::CapsuleCollider>()) c->setTrigger(false);
      if (auto* c = bone->getComponent<eng::SphereCollider>()) c->setTrigger(false);
    }
  }
  // All bodies fall together in one run of 240 frames, and the checks come afterwards in a second
  // loop over the same rows.
  runSeconds(4.0f);
  for (const Body& b : bodies()) {
    if (b.form == Form::Animated) continue;
    SCOPED_TRACE(b.path);
    SceneObject* model = scene().find(b.name);
    ASSERT_NE(model, nullptr);
    SceneObject* hips = model->findDeepExact(hipsBone(b.layout));
    ASSERT_NE(hips, nullptr);
    EXPECT_LT(hips->transform().position().y, 0.35f) << "the body lies on the ground";
    // A fresh copy standing tells each bone's distance to its parent.
    SceneObject* standing = scene().instantiate(b.path);
    // The copy in `standing` was made after the run and no frame passes before it is read, so its
    // bones still have the template's pose. It also keeps its "(Clone)" suffix and so does not
    // share a name with the fallen body that a later row looks for.
    for (SceneObject* o : subtree(*hips)) {
      // The hips are left out because their distance to the model is free to change in the fall;
      // shapes are drawings and not bones.
      if (o == hips || o->name().rfind("Shape_", 0) == 0) continue;
      eng::Transform& bone = o->transform();
      SceneObject* rest = standing->findDeepExact(o->name());
      ASSERT_NE(rest, nullptr) << o->name();
      // The local offset equals the world distance as long as the scales above the bone are 1.
      // Below, a joint may stretch or shrink by up to 0.05 before it counts as broken.
      const float length = rest->transform().localPosition().magnitude();
      EXPECT_NEAR(Vector3::distance(bone.position(), bone.parent()->position()), length, 0.05f)
          << o->name() << " came off its joint";
      // Skirt panels are cloth without a body of their own: a limp body's hem may dip below its hips.
      if (o->name().rfind("Skirt_", 0) != 0) {
        EXPECT_GT(bone.position().y, -0.1f) << o->name() << " sank through the floor";
      }
    }
  }
}

// ---- the character roots ----

TEST_F(BodyTemplatesTest, CharacterRootsCarryTheRecordSensorAndBalloon) {
  // Compared by index with the children of characterUI, so this is their required order and the
  // list has to be complete. StatusText must stand before StatusTextOutline for the partial search
  // for "Status" further down.
  const char* balloon[] = {"FukidasiImage", "SmileImage", "NamidaImage", "WarnImage",
                           "StatusText", "StatusTextOutline", "HeartParticle"};
  const char* roots[] = {"Tavinel/npc", "Tavinel/sakura", "Tavinel/naoko", "Tavinel/f02_h_tomoka",
                         "Tavinel/f05_h_satomi", "Tavinel/m01_h_satosi", "Tavinel/p_Naoko", "Tavinel/p_Sakura"};
  for (const char* path : roots) {
    SCOPED_TRACE(path);
    SceneObject* root = scene().instantiate(path);
    ASSERT_NE(root, nullptr);
    for (const char* type : {"Character", "Rigidbody", "FixedJoint", "NavMeshAgent", "AudioSource"})
      EXPECT_TRUE(has(*root, type)) << type;
    // The match is case-sensitive, and that does the sorting: sakura and naoko are not players,
    // while p_Sakura and p_Naoko, with capitals, are. The result is the same five bodies that use
    // the player controller in bodies().
    const bool player = std::string_view(path).find("npc") == std::string_view::npos &&
                        std::string_view(path).find("sakura") == std::string_view::npos &&
                        std::string_view(path).find("naoko") == std::string_view::npos;
    EXPECT_EQ(has(*root, "CharacterController"), player);
    EXPECT_EQ(has(*root, "LineRenderer"), player);

    SceneObject* ui = root->findDeep("characterUI");
    ASSERT_NE(ui, nullptr);
    ASSERT_EQ(ui->transform().childCount(), std::size(balloon));
    for (std::size_t i = 0; i < std::size(balloon); ++i) {
      SceneObject& part = ui->transform().child(i)->gameObject();
      EXPECT_EQ(part.name(), balloon[i]);
      EXPECT_TRUE(part.activeInHierarchy()) << "the binding only finds active objects";
    }
    // The balloon text hangs under the balloon picture, so hiding the balloon
    // hides its text; its own scale undoes the picture's.
    SceneObject* picture = ui->findDeepExact("FukidasiImage");
    ASSERT_EQ(picture->transform().childCount(), 1u);
    eng::Transform& balloonText = *picture->transform().child(0);
    EXPECT_EQ(balloonText.gameObject().name(), "FukidasiText");
    // World scales are compared: with the picture scaled by some factor, the text below it needs
    // the inverse as its own scale to come out at the size of characterUI. Otherwise the letters
    // would be stretched along with the balloon.
    EXPECT_NEAR(balloonText.lossyScale().x, ui->transform().lossyScale().x, 1e-3f);
    EXPECT_NEAR(balloonText.lossyScale().y, ui->transform().lossyScale().y, 1e-3f);
    picture->setActive(false);
    EXPECT_FALSE(balloonText.gameObject().activeInHierarchy());
    // Switched on again because the look-ups that follow need the picture and its text to be found
    // among the active objects.
    picture->setActive(true);
    for (const char* text : {"FukidasiText", "StatusText", "StatusTextOutline"})
      EXPECT_NE(ui->findDeepExact(text)->getComponent<eng::TextMesh>(), nullptr) << text;
    // A mark is hidden by turning off its renderer and not by deactivating its object. An inactive
    // object would be hidden too, but the binding could no longer find it.
    for (const char* mark : {"FukidasiImage", "SmileImage", "NamidaImage", "WarnImage"}) {
      auto* picture = ui->findDeepExact(mark)->getComponent<eng::MeshRenderer>();
      ASSERT_NE(picture, nullptr) << mark;
      EXPECT_FALSE(picture->enabled) << mark << " starts hidden";
    }
    EXPECT_TRUE(has(*ui->findDeepExact("HeartParticle"), "ParticleSystem"));
    // Both StatusText and StatusTextOutline contain "Status". Comparing the pointers shows that a
    // partial search from the root reaches the plate first.
    EXPECT_EQ(root->findDeep("Status"), ui->findDeepExact("StatusText")) << "the name plate before its outline";

    std::vector<SceneObject*> sensors;
    for (SceneObject* o : subtree(*root))
      if (has(*o, "water")) sensors.push_back(o);
    // Asserted before sensors[0] is read. The search includes the root, so the sensor may sit on
    // any object of the character, but there must be just one.
    ASSERT_EQ(sensors.size(), 1u);
    Component* trigger = colliderOf(*sensors[0]);
    ASSERT_NE(trigger, nullptr);
    EXPECT_TRUE(flagsOf(*trigger).isTrigger);
  }
}

TEST_F(BodyTemplatesTest, TheGuardAloneHoldsAGunWithItsMuzzle) {
  SceneObject* guard = scene().instantiate("Tavinel/sakura");
  ASSERT_NE(guard, nullptr);
  SceneObject* muzzle = guard->findDeepExact("gunFire");
  ASSERT_NE(muzzle, nullptr);
  SceneObject* hand = guard->findDeepExact("Wrist_R");
  EXPECT_TRUE(muzzle->transform().isChildOf(hand->transform()));
  // The muzzle's position is taken into the hand's own space, where z is the forward axis. The
  // check thus holds whichever way the guard faces, and needs the muzzle more than 0.3 ahead of
  // the wrist.
  EXPECT_GT(hand->transform().inverseTransformPoint(muzzle->transform().position()).z, 0.3f) << "at the barrel's end";
  for (const char* other : {"Tavinel/p_Sakura", "Tavinel/naoko", "Tavinel/npc"})
    EXPECT_EQ(scene().instantiate(other)->findDeep("gunFire"), nullptr) << other;
}

TEST_F(BodyTemplatesTest, TheSeveredHeadIsALooseBody) {
  SceneObject* head = scene().instantiate("Tavinel/ZomOyaji_head");
  ASSERT_NE(head, nullptr);
  Component* body = componentOf(*head, "Rigidbody");
  ASSERT_NE(body, nullptr);
  EXPECT_FALSE(flagsOf(*body).isKinematic);
  Component* collider = colliderOf(*head);
  ASSERT_NE(collider, nullptr);
  EXPECT_FALSE(flagsOf(*collider).isTrigger);
}

// The band is put on "LeftArm" at a pose tuned to other arms; on ours it must
// still ring the upper arm.
TEST_F(BodyTemplatesTest, TheArmBandRingsTheUpperArm) {
  for (const char* path : {"Tavinel/f02_h_noRag", "Tavinel/m01_h_satosi", "Tavinel/Reimu_norag"}) {
    SCOPED_TRACE(path);
    SceneObject* body = scene().instantiate(path);
    ASSERT_NE(body, nullptr);
    SceneObject* arm = body->findDeep("LeftArm");
    ASSERT_NE(arm, nullptr);
    SceneObject* band = scene().instantiate("Tavinel/ArmBand", &arm->transform());
    ASSERT_NE(band, nullptr);
    // The position and angles are fixed numbers applied below the arm bone, so the band ends up
    // right only if the arm's axes and size suit them. The template's bone and the band's mesh
    // have to be kept in step with this pose.
    band->transform().setLocalPosition({-0.08f, -0.008f, 0.003f});
    band->transform().setLocalEulerAngles({-85.36f, 194.9f, 73.9f});
    auto* renderer = band->getComponent<eng::MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    ASSERT_TRUE(renderer->hasContent());
    // This box is aligned with the world and not with the arm. Reading its y as the band's height
    // counts on the upper arm hanging down, as it does in the template's pose, with no animation
    // run before.
    const eng::Bounds box = renderer->worldBounds();
    // A point 0.09 down the upper arm, whose length runs along the bone's negative y axis. The
    // centre of the band must lie within 0.02 of it.
    const Vector3 onArm = arm->transform().transformPoint({0, -0.09f, 0});
    EXPECT_LT(Vector3::distance(box.center, onArm), 0.02f);
    // Extents are half sizes: 0.0225 stands for a band about 0.045 high, and 0.055 below for one
    // about 0.11 across.
    EXPECT_NEAR(box.extents.y, 0.0225f, 0.01f) << "a band, not a sleeve";
    EXPECT_NEAR(box.extents.x, 0.055f, 0.01f) << "just outside the arm";
  }
}

// ---- the controllers ----

struct ContractName {
  const char* name;
  eng::AnimParameterType type;
};

// Loads both controller files without any body and checks names, types and lengths. A name that is
// missing here would otherwise surface as an action that does not play or a wait on a state that
// does not come.
TEST_F(BodyTemplatesTest, EveryControllerHoldsEveryNameTheGameUses) {
  using T = eng::AnimParameterType;
  const ContractName parameters[] = {
      {"Aim", T::Bool},          {"AimP", T::Bool},          {"CrouchAim", T::Bool},     {"SitDown", T::Bool},
      {"SitDown2", T::Bool},     {"SitDown3", T::Bool},      {"Crouch", T::Bool},        {"APPREHENDED", T::Bool},
      {"Zombie", T::Bool},       {"ZomEat", T::Bool},        {"ZomWalk", T::Bool},       {"ZomCrawl", T::Bool},
      {"Bath", T::Bool},         {"Sleep", T::Bool},         {"Swim", T::Bool},          {"Sanity", T::Bool},
      {"typing", T::Bool},       {"Piano", T::Bool},         {"BlackBoard", T::Bool},    {"Hitter", T::Bool},
      {"Pitcher", T::Bool},      {"speed", T::Float},        {"AnimSpeed", T::Float},    {"FlyMove", T::Int},
      {"damage", T::Trigger},    {"Joy", T::Trigger},        {"Sad", T::Trigger},        {"Surprised", T::Trigger},
      {"Swing", T::Trigger},     {"Swing2", T::Trigger},     {"Swing3", T::Trigger},     {"kama", T::Trigger},
      {"Kick", T::Trigger},      {"Kick2", T::Trigger},      {"Fire", T::Trigger},       {"ZomAttack", T::Trigger},
      {"HeartInjection", T::Trigger}, {"Greet", T::Trigger}, {"Greet2", T::Trigger},     {"Greet4", T::Trigger},
      {"ShootArrow", T::Trigger}, {"Roll", T::Trigger},      {"Punch", T::Trigger},      {"Stabbing", T::Trigger},
      {"HitterHitting", T::Trigger}, {"Pickup", T::Trigger}, {"Jump", T::Trigger},       {"Eat", T::Trigger},
      {"Eat2", T::Trigger},      {"Nage", T::Trigger},       {"Embar", T::Trigger},      {"Dig", T::Trigger},
      {"Tobibako", T::Trigger},  {"SelfInject", T::Trigger}, {"TennisServe", T::Trigger},
      {"BasketShoot", T::Trigger}, {"PitcherPitch", T::Trigger}};
  // States tested on the base layer, including every cross-fade target.
  const char* baseStates[] = {
      "idle", "Walk", "Run", "CrouchIdle", "CrouchWalk", "SitDown", "SitDown2", "SitDown3", "Sleep", "Sleep2",
      "Bath", "Seiza", "Sanity", "damage", "Surprised", "Joy", "Sad", "Greet", "Greet2", "Fire", "Kick", "Kick2",
      "HitterHitting", "Swing", "Swing3", "Punch", "Stabbing", "TennisServe", "BasketShoot", "ZomAttack", "ZomEat",
      "Hug", "Kiss", "Dakko", "Peace", "UsaPeace", "Pose2", "Pose3", "Pose4", "Pose5", "Pose6", "Pose7", "Dance",
      "Dance2", "Dance3", "Dance4", "Dance5", "JankenGu", "JankenPa", "JankenChoki", "Pitcher", "PitcherPitch"};
  const char* weaponStates[] = {"Swing", "Swing2", "Swing3", "kama"};
  const char* transitions[] = {"idle -> SitDown", "idle -> SitDown2", "SitDown -> idle", "SitDown2 -> idle",
                               "SitDown3 -> idle", "SitDown -> Walk", "SitDown -> Run"};
  for (const char* name : {"humanoid", "player"}) {
    SCOPED_TRACE(name);
    const auto text = eng::readResourceText(std::string("anim/") + name + ".json");
    ASSERT_TRUE(text.has_value());
    eng::LogCapture log;
    const auto controller = eng::AnimatorController::fromJsonText(*text, name);
    ASSERT_NE(controller, nullptr);
    // front() on an empty list would be undefined, but gtest evaluates what is streamed behind a
    // check only when the check fails, and then there is at least one line.
    EXPECT_TRUE(log.lines().empty()) << "the file loads without a complaint: " << log.lines().front().text;
    for (const ContractName& p : parameters) {
      const int index = controller->findParameter(p.name);
      ASSERT_GE(index, 0) << p.name;
      EXPECT_EQ(controller->parameters()[static_cast<std::size_t>(index)].type, p.type) << p.name;
    }
    // The indices used below depend on this count: 0 is the base layer and 3 the weapon layer, on
    // which the player's swings play.
    ASSERT_EQ(controller->layers().size(), 4u);
    const eng::AnimLayer& base = controller->layers()[0];
    EXPECT_TRUE(base.ikPass);
    for (const char* s : baseStates) EXPECT_GE(base.findState(s), 0) << s;
    for (const char* s : weaponStates) EXPECT_GE(controller->layers()[3].findState(s), 0) << s;
    // The transitions are kept as one list for each source state. Flattening them into a set asks
    // only that a name exists somewhere in the base layer; which state owns it is not checked.
    std::set<std::string> names;
    for (const auto& from : base.stateTransitions)
      for (const auto& t : from) names.insert(t.name);
    for (const char* t : transitions) EXPECT_TRUE(names.count(t)) << t;
    for (const eng::AnimLayer& layer : controller->layers())
      for (const eng::AnimState& s : layer.states) EXPECT_GT(s.length, 0.0f) << s.name;
  }
}

// ---- the controllers driving the bodies ----

class DrivenBodyTest : public BodyTemplatesTest {
 protected:
  // The pointers depend on each other: no root means no model, and no model means no animator.
  // Asserting the animator therefore covers all three.
  struct Driven {
    SceneObject* root = nullptr;
    SceneObject* model = nullptr;
    Animator* animator = nullptr;
  };

  // Spawns the body and plays 12 frames, so that the controller has entered its first state before
  // a test sets a trigger or takes a starting position.
  Driven drive(const Body& b) {
    Driven d;
    d.root = spawn(b);
    d.model = d.root ? modelOf(*d.root, b) : nullptr;
    d.animator = d.model ? d.model->getComponent<Animator>() : nullptr;
    runSeconds(0.2f);
    return d;
  }

  // How far `bone` gets from where it stands now while the body plays for `seconds`.
  float sweep(SceneObject& model, const char* bone, float seconds, std::vector<std::string>* statesSeen = nullptr,
              int layer = 0) {
    // The start is taken at the call, so a trigger is set just before it and nothing may run in
    // between. The bone must exist, as the result of the search is used directly.
    eng::Transform& t = model.findDeepExact(bone)->transform();
    const Vector3 start = t.position();
    float farthest = 0;
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      engine_->frame();
      // The largest distance is kept and not the last one, since a kick brings the foot back to
      // where it began. Positions are in world space, so a body that moves as a whole adds to the
      // result.
      farthest = std::max(farthest, Vector3::distance(start, t.position()));
      // `layer` chooses whose state names are noted and has no effect on the measured distance.
      // Names are appended, one for each frame, so a list used twice has to be cleared by the
      // caller.
      if (statesSeen) statesSeen->emplace_back(model.getComponent<Animator>()->getCurrentState(layer).name);
    }
    return farthest;
  }
};

// An unknown path fails the test and then yields the first row, because a reference must refer to
// something. The caller goes on with the wrong body, but the failure already names the path.
const Body& body(std::string_view path) {
  for (const Body& b : bodies())
    if (b.path == path) return b;
  ADD_FAILURE() << path;
  return bodies()[0];
}

bool saw(const std::vector<std::string>& states, const char* name) {
  return std::find(states.begin(), states.end(), name) != states.end();
}

// Melee contact needs the foot and the hand to travel: one body per skeleton
// and per controller.
TEST_F(DrivenBodyTest, AKickMovesTheFootAndASwingMovesTheHand) {
  struct Case {
    const char* path;
    int swingLayer;  // the player's swings play on the weapon layer
  };
  const Case cases[] = {{"Tavinel/f02_h_noRag", 0}, {"Tavinel/zgirl_noRag", 0}, {"Tavinel/Reimu_norag", 0},
                        {"Tavinel/zomOyaji", 0},    {"Tavinel/sakura", 0},      {"Tavinel/f02_h_tomoka", 3},
                        {"Tavinel/p_Sakura", 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const Body& b = body(c.path);
    Driven d = drive(b);
    ASSERT_NE(d.animator, nullptr);
    ASSERT_TRUE(d.animator->getCurrentState(0).isName("idle"));

    std::vector<std::string> seen;
    d.animator->setTrigger("Kick");
    // The sweep runs 1.3 s, long enough for the whole kick: right after it the base layer must be
    // back in idle, which also gives the swing a clean start.
    EXPECT_GT(sweep(*d.model, footBone(b.layout), 1.3f, &seen), 0.5f);
    EXPECT_TRUE(saw(seen, "Kick"));
    EXPECT_TRUE(d.animator->getCurrentState(0).isName("idle")) << "the kick ends";

    seen.clear();
    d.animator->setTrigger("Swing");
    EXPECT_GT(sweep(*d.model, handBone(b.layout), 1.4f, &seen, c.swingLayer), 0.5f);
    EXPECT_TRUE(saw(seen, "Swing")) << "on layer " << c.swingLayer;
    // The layers rest in different states: the base layer returns to idle, the weapon layer to one
    // called none. A non-zero swingLayer picks the second.
    EXPECT_TRUE(d.animator->getCurrentState(c.swingLayer).isName(c.swingLayer ? "none" : "idle"));
  }
}

// Waits on a state name end: every action fired by a trigger plays once and
// the body is back at rest, and every posture held by a bool lets go when
// the bool is cleared.
TEST_F(DrivenBodyTest, EveryActionEndsAndEveryPostureLetsGo) {
  // Each action has the same name as the state it plays, so one string serves for the trigger and
  // for the check. The postures need pairs, since Crouch leads to CrouchIdle and Zombie to
  // ZomIdle.
  const char* actions[] = {"damage", "Joy", "Sad", "Surprised", "Swing", "Swing3", "Kick", "Kick2", "Fire",
                           "ZomAttack", "HeartInjection", "Greet", "Greet2", "Greet4", "ShootArrow", "Roll", "Punch",
                           "Stabbing", "HitterHitting", "Pickup", "Jump", "Nage", "Embar", "Dig", "Tobibako",
                           "SelfInject", "TennisServe", "BasketShoot", "PitcherPitch"};
  struct Posture {
    const char* parameter;
    const char* state;
  };
  const Posture postures[] = {{"SitDown", "SitDown"}, {"SitDown2", "SitDown2"}, {"SitDown3", "SitDown3"},
                              {"Sleep", "Sleep"},     {"Bath", "Bath"},         {"APPREHENDED", "APPREHENDED"},
                              {"Crouch", "CrouchIdle"}, {"Zombie", "ZomIdle"},  {"Swim", "Swim"},
                              {"typing", "typing"},   {"Piano", "Piano"},       {"BlackBoard", "BlackBoard"},
                              {"Sanity", "Sanity"},   {"Hitter", "Hitter"},     {"Pitcher", "Pitcher"},
                              {"ZomEat", "ZomEat"}};
  // One body goes through the whole list, so each entry starts from where the last one ended. An
  // action that gets stuck can therefore make the ones after it fail as well; look at the first
  // failure.
  Driven d = drive(body("Tavinel/f02_h_noRag"));
  ASSERT_NE(d.animator, nullptr);
  Animator& a = *d.animator;
  for (const char* action : actions) {
    SCOPED_TRACE(action);
    a.setTrigger(action);
    runSeconds(0.25f);
    EXPECT_TRUE(a.getCurrentState(0).isName(action)) << a.getCurrentState(0).name;
    // Read while the action is playing, as the length is that of the current state. With a length
    // of 1 s the return to idle is checked 1.55 s after the trigger: 0.25 s already run, the 1 s,
    // and 0.3 s for blending back.
    const float length = a.getCurrentState(0).length;
    runSeconds(length + 0.3f);
    EXPECT_TRUE(a.getCurrentState(0).isName("idle")) << a.getCurrentState(0).name;
  }
  for (const Posture& p : postures) {
    SCOPED_TRACE(p.parameter);
    a.setBool(p.parameter, true);
    runSeconds(0.5f);
    EXPECT_TRUE(a.getCurrentState(0).isName(p.state)) << a.getCurrentState(0).name;
    // Another 3 s on top of the first half second shows that the posture does not run out by
    // itself like a triggered action.
    runSeconds(3.0f);
    EXPECT_TRUE(a.getCurrentState(0).isName(p.state)) << "held while the bool is set";
    a.setBool(p.parameter, false);
    runSeconds(1.0f);
    EXPECT_TRUE(a.getCurrentState(0).isName("idle")) << a.getCurrentState(0).name;
  }
}

// Walking swings the legs, sitting and crouching lower the body, and the
// held poses the game cross-fades into look different from each other and
// from standing at rest.
TEST_F(DrivenBodyTest, PosesAreVisibleAndDistinct) {
  const Body& b = body("Tavinel/f02_h_noRag");
  Driven d = drive(b);
  ASSERT_NE(d.animator, nullptr);
  Animator& a = *d.animator;
  SceneObject& hips = *d.model->findDeepExact("Hips");
  // Taken in idle before any parameter is changed, as the height that the low postures are
  // measured against and must return to.
  const float standing = hips.transform().position().y;

  a.setFloat("speed", 1.5f);
  EXPECT_GT(sweep(*d.model, "LeftFoot", 1.2f), 0.3f) << "walking legs swing";
  EXPECT_TRUE(a.getCurrentState(0).isName("Walk"));
  // The walk has to be over before the postures start, or its movement would get into the hip
  // heights compared below.
  a.setFloat("speed", 0);
  runSeconds(0.5f);

  for (const char* low : {"SitDown", "Crouch", "Sleep"}) {
    SCOPED_TRACE(low);
    a.setBool(low, true);
    runSeconds(0.8f);
    EXPECT_LT(hips.transform().position().y, standing - 0.25f);
    a.setBool(low, false);
    runSeconds(0.8f);
    // The return is held to 0.02, far tighter than the drop of 0.25. A posture that leaves a small
    // remainder behind would otherwise go unnoticed and shift the start of the next one.
    EXPECT_NEAR(hips.transform().position().y, standing, 0.02f);
  }

  // idle is in the list so that each pose is also compared with standing at rest. The order
  // matters for the messages: shapes[i] belongs to held[i].
  const char* held[] = {"idle", "Peace", "UsaPeace", "Pose2", "Pose3", "Pose4", "Pose5", "Pose6", "Pose7", "Dance",
                        "Dance2", "Dance3", "Dance4", "Dance5", "Hug", "Kiss", "Seiza", "Sleep2", "JankenGu",
                        "JankenPa", "JankenChoki"};
  const char* points[] = {"LeftHand", "RightHand", "LeftFoot", "RightFoot", "Head"};
  std::vector<std::vector<Vector3>> shapes;
  for (const char* pose : held) {
    a.crossFade(pose, 0);
    // Each pose is sampled once, 24 frames after its cross-fade begins. For states that keep
    // moving, the comparison is between these moments and not between whole movements.
    runSeconds(0.4f);
    ASSERT_TRUE(a.getCurrentState(0).isName(pose)) << pose;
    // Six points for each pose, taken in the model's own space, so that where the body stands or
    // faces does not count as a difference.
    std::vector<Vector3> at;
    for (const char* p : points) at.push_back(d.model->transform().inverseTransformPoint(
        d.model->findDeepExact(p)->transform().position()));
    // The rock-paper-scissors hands differ in the hand's turn only: a point
    // a hand's breadth in front of the palm shows it.
    at.push_back(d.model->transform().inverseTransformPoint(
        d.model->findDeepExact("RightHand")->transform().transformPoint({0, 0, 0.1f})));
    shapes.push_back(at);
  }
  for (std::size_t i = 0; i < shapes.size(); ++i)
    for (std::size_t j = i + 1; j < shapes.size(); ++j) {
      // The points are not averaged: one that differs by more than 0.08 is enough. For hands that
      // differ in their turn alone, the point 0.1 in front of the palm has to travel that far,
      // which takes about 47 degrees.
      float difference = 0;
      for (std::size_t k = 0; k < shapes[i].size(); ++k)
        difference = std::max(difference, Vector3::distance(shapes[i][k], shapes[j][k]));
      EXPECT_GT(difference, 0.08f) << held[i] << " and " << held[j] << " look alike";
    }
}

}  // namespace

namespace {

// Another player's figure only shows itself: a label and its outline, an
// animator with "SitDown", and nothing that touches the world.
TEST_F(BodyTemplatesTest, TheOtherPlayersFigureShowsALabelAndTouchesNothing) {
  // The figure is not a row of bodies() and has no carrier or rig to bind, so it is instantiated
  // directly and keeps its "(Clone)" suffix.
  SceneObject* ghost = scene().instantiate("Tavinel/netGhost");
  ASSERT_NE(ghost, nullptr);
  EXPECT_EQ(ghost->name(), "netGhost(Clone)");
  for (const char* label : {"StatusText", "StatusTextOutline"}) {
    SceneObject* o = ghost->findDeepExact(label);
    ASSERT_NE(o, nullptr) << label;
    EXPECT_NE(o->getComponent<eng::TextMesh>(), nullptr) << label;
  }
  auto* animator = ghost->getComponent<Animator>();
  ASSERT_NE(animator, nullptr);
  // Goes through the animator to the controller it has in use, so the test fails both when the
  // template names none and when the named one did not load.
  const eng::AnimatorController* controller = animator->controllerData();
  ASSERT_NE(controller, nullptr);
  const auto& params = controller->parameters();
  EXPECT_TRUE(std::any_of(params.begin(), params.end(), [](const eng::AnimParameter& p) {
    return p.name == "SitDown" && p.type == eng::AnimParameterType::Bool;
  }));
  // Goes through the whole figure with its top object and shapes, since a single collider or body
  // on any part would be enough for it to take part in the physics.
  for (SceneObject* o : subtree(*ghost)) {
    SCOPED_TRACE(o->name());
    EXPECT_EQ(colliderOf(*o), nullptr);
    for (const char* type : {"Rigidbody", "Character", "attack", "CharacterJoint"}) EXPECT_FALSE(has(*o, type)) << type;
  }
}

}  // namespace
