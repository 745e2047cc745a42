// Binding a body's bones, meshes, balloon parts and small props by the names
// of its child objects (the full binding and the per-frame repair), and the
// hair and glasses renderers under the head.
#include <array>
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/fixed_joint.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/render/text_mesh.h"
#include "engine/scene/scene.h"
#include "game/body/body_parts.h"
#include "game/character/character.h"
#include "game/manager/main.h"

namespace game {
namespace {

using Type = CharacterType;

// A name every template of the body's layout must carry: say which body lacks it.
eng::SceneObject* required(eng::SceneObject* body, eng::SceneObject* found, const std::string& name) {
  // The result is passed through even when null, so callers must still test it; the warning is all
  // this adds.
  if (!found) eng::logWarning("body \"" + body->name() + "\" has no \"" + name + "\"; binding goes on without it");
  return found;
}

// The animated model child, tried in the order of `names`, while unset.
void bindModel(Character& r, eng::SceneObject* body, std::initializer_list<const char*> names) {
  // A model that is already bound is kept, so a second call with other names acts as a fallback to
  // the first.
  if (r.mecanim) return;
  for (const char* name : names)
    if (eng::SceneObject* m = Character::FindDeep(body, name)) {
      r.mecanim = m;
      return;
    }
}

// The flag matters to Type::zombie alone: true tries "ZomOyaji_noRag" then "zomOyaji", false tries
// "ZomOyaji_rag" then "ZomOyaji_nohead". Kind is tested before sex and model, and a body that fits
// no branch gets no model here.
void bindFullModel(Character& r, eng::SceneObject* body, bool flag) {
  const bool male = r.sex == 1;
  if (r.isKind(Type::badBoy)) {
    bindModel(r, body, {"furyo_norag", "furyo_rag"});
    bindModel(r, body, {"m01_h_noRag", "m01_h_rag"});
  } else if (r.isKind(Type::shrineMaiden) || r.isKind(Type::zombieShrineMaiden)) {
    bindModel(r, body, {"Reimu_norag", "Reimu_rag"});
  } else if (r.isKind(Type::zombie)) {
    if (flag)
      bindModel(r, body, {"ZomOyaji_noRag", "zomOyaji"});
    else
      bindModel(r, body, {"ZomOyaji_rag", "ZomOyaji_nohead"});
  } else if (male) {
    bindModel(r, body, {"m01_h_noRag", "m01_h_rag"});
  } else if (r.model == 1) {
    bindModel(r, body, {"f05_h_noRag", "f05_h_rag"});
  } else if (r.model == 0) {
    bindModel(r, body, {"f02_h_noRag", "f02_h_rag"});
  }
}

// Unlike bindFullModel this has no flag to go by, so a zombie tries the names of both states in
// one list, and the bad boy and the shrine maidens try their "_rag" model before the "_norag" one.
void bindRepairModel(Character& r, eng::SceneObject* body) {
  if (r.isKind(Type::badBoy)) {
    bindModel(r, body, {"furyo_rag", "furyo_norag"});
    bindModel(r, body, {"m01_h_noRag", "m01_h_rag"});
  } else if (r.isKind(Type::shrineMaiden) || r.isKind(Type::zombieShrineMaiden)) {
    bindModel(r, body, {"Reimu_rag", "Reimu_norag"});
  } else if (r.isKind(Type::zombie)) {
    bindModel(r, body, {"ZomOyaji_noRag", "ZomOyaji_rag", "ZomOyaji_nohead", "zomOyaji", "Reimu_rag", "Reimu_norag"});
  } else if (r.sex == 1) {
    bindModel(r, body, {"m01_h_noRag", "m01_h_rag"});
  } else if (r.model == 1) {
    bindModel(r, body, {"f05_h_noRag", "f05_h_rag"});
  } else if (r.model == 0) {
    bindModel(r, body, {"f02_h_noRag", "f02_h_rag"});
  }
}

// The object carrying an animator: on the body itself when it has one (the
// bodies that carry their own bones), else on the animated model.
eng::SceneObject* animatorCarrier(Character& r, eng::SceneObject* body) {
  if (body->getComponent<eng::Animator>()) return body;
  eng::SceneObject* m = r.mecanim.get();
  return m && m->getComponent<eng::Animator>() ? m : nullptr;
}

void takeModelAnimator(Character& r) {
  if (!r.anim && r.mecanim && r.mecanim->getComponent<eng::Animator>()) r.anim = r.mecanim;
}

// The bone names of a skeleton layout; the neck is always found by containment.
struct BoneNames {
  const char* head;
  const char* torso;
  const char* hips;
  const char* rightHand;
  const char* leftHand;
  const char* neck;
  bool exact;  // the other five by equal names
};

constexpr BoneNames kRootM{"Head_M", "Spine1_M", "Root_M", "Wrist_R", "Wrist_L", "Neck", true};
constexpr BoneNames kHips{nullptr, "Spine", "Hips", "RightHand", "LeftHand", "Neck", false};  // head bound apart
// Matching by containment lets "joint_Torso" find a numbered bone such as "1.joint_Torso".
constexpr BoneNames kJointHipMaster{"joint_Head", "joint_Torso", "joint_HipMaster", "RightHand", "LeftHand",
                                    "joint_Neck", false};

// Fields are overwritten even when a bone is absent, which leaves null there; the head alone keeps
// its value when the layout names none. setupNPC2 tests a bone field first, so the search is not
// repeated every frame once it has succeeded.
void bindBones(Character& r, eng::SceneObject* body, const BoneNames& names) {
  const auto find = [&](const char* name) {
    return names.exact ? Character::FindDeep2(body, name) : Character::FindDeep(body, name);
  };
  if (names.head) r.playerHead = find(names.head);
  r.playerTorso = find(names.torso);
  r.playerHipmaster = find(names.hips);
  r.playerRightHand = find(names.rightHand);
  r.playerLeftHand = find(names.leftHand);
  r.playerNeck = Character::FindDeep(body, names.neck);
}

void bindSkinnedMesh(Character& r, eng::SceneObject* body, const std::string& name, bool warn) {
  eng::SceneObject* o = Character::FindDeep(body, name);
  if (warn) required(body, o, name);
  if (o && o->getComponent<eng::SkinnedMeshRenderer>()) r.skinRender = o;
}

// The skinned mesh of a "Hips" human, when it has none yet.
void bindHumanMesh(Character& r, eng::SceneObject* body, int no2, bool fullBinding) {
  if (r.skinRender) return;
  if (r.sex == 1) {
    bindSkinnedMesh(r, body, "m01_schoolwear_000_h", fullBinding);
  } else if (r.model == 0 || r.model == 1) {
    bindSkinnedMesh(r, body, "f02_h_Merged", false);
    if (!r.skinRender && fullBinding) eng::logMessage("Error #" + std::to_string(no2));
  }
}

// Holds the carrier to the hips of its body.
void connectJoint(Character& r, eng::SceneObject* body) {
  // Reads r.playerHipmaster, so the bones must be bound before this is called. A missing joint or
  // rigid body is logged and changes nothing.
  auto* joint = body->getComponent<eng::FixedJoint>();
  if (!joint) {
    eng::logWarning("body \"" + body->name() + "\" has no fixed joint; its hips stay unconnected");
    return;
  }
  auto* hips = componentAt<eng::Rigidbody>(r.playerHipmaster);
  if (!hips) {
    eng::logWarning("body \"" + body->name() + "\" has no rigid body on its hips; its joint stays unconnected");
    return;
  }
  joint->setConnectedBody(hips);
}

// While a field is set it is not searched for again, so repeated calls cost a search only for what
// is still absent.
void bindOnce(eng::ObjectRef& field, eng::SceneObject* body, const char* name, bool warn) {
  if (field) return;
  field = Character::FindDeep(body, name);
  if (warn) required(body, field.get(), name);
}

void bindBalloon(Character& r, eng::SceneObject* body, bool withHeart, bool warn) {
  bindOnce(r.Baloon, body, "characterUI", warn);
  // Fukidasi is looked up from the balloon, not the body, so the balloon has to be bound first. It
  // and FukidasiImage search for the same name from different roots, while the lower-case fukidasi
  // holds the "FukidasiText" object; mind the case when editing.
  if (!r.Fukidasi && r.Baloon) r.Fukidasi = Character::FindDeep(r.Baloon.get(), "FukidasiImage");
  bindOnce(r.FukidasiImage, body, "FukidasiImage", warn);
  if (!r.SmileImage) {
    r.SmileImage = Character::FindDeep(body, "SmileImage");
    r.SmileTransform = r.SmileImage;
    if (warn) required(body, r.SmileImage.get(), "SmileImage");
  }
  if (!r.NamidaImage) {
    r.NamidaImage = Character::FindDeep(body, "NamidaImage");
    r.NamidaTransform = r.NamidaImage;
    if (warn) required(body, r.NamidaImage.get(), "NamidaImage");
  }
  if (!r.WarnImage) {
    r.WarnImage = Character::FindDeep(body, "WarnImage");
    r.WarnTransform = r.WarnImage;
    if (warn) required(body, r.WarnImage.get(), "WarnImage");
  }
  bindOnce(r.fukidasi, body, "FukidasiText", warn);
  bindOnce(r.StatusText, body, "StatusText", warn);
  bindOnce(r.StatusTextOutline, body, "StatusTextOutline", warn);
  if (withHeart) bindOnce(r.heart, body, "HeartParticle", warn);
}

void hideRenderer(const eng::ObjectRef& ref) {
  if (auto* renderer = componentAt<eng::Renderer>(ref)) renderer->enabled = false;
}

void showRenderer(const eng::ObjectRef& ref) {
  if (auto* renderer = componentAt<eng::Renderer>(ref))
    if (!renderer->enabled) renderer->enabled = true;
}

// Switching off touches just the two components; switching on also clears the pose flags, the
// speed and isCrouch, so that they do not carry over from before the switch. Either component may
// be absent, and timer5 is reset only together with an agent.
void switchBody(Character& r, bool animated) {
  auto* animator = componentAt<eng::Animator>(r.anim);
  auto* agent = componentAt<eng::NavMeshAgent>(r.agent);
  if (!animated) {
    if (animator) animator->setEnabled(false);
    if (agent) agent->setEnabled(false);
    return;
  }
  if (animator) {
    animator->setEnabled(true);
    for (const char* name : {"Aim", "AimP", "SitDown", "SitDown2", "Crouch", "APPREHENDED"}) animator->setBool(name, false);
    animator->setFloat("speed", 0);
  }
  if (agent) {
    r.timer5 = -1;
    agent->setEnabled(true);
    agent->updatePosition = true;
    agent->updateRotation = true;
  }
  r.isCrouch = false;
}

// Masks and the ribbon of the bad girls, the nurse's cap.
void wearAccessory(Character& r, eng::SceneObject* body, const std::string& path, bool asStowed) {
  eng::SceneObject* o = placeTemplate(body->scene(), path, nullptr);
  if (!o) return;
  if (asStowed) r.holdItem2 = o;
  r.AcceEquip(o);
}

}  // namespace

// Works on the character and body of roster entry no2, not on this object. The kind picks the
// branch, and for ordinary humans the bones found pick the skeleton layout. With flag true the
// animator and agent are switched on, with false they are switched off; zombie girls, guards,
// maids and the zombie forms of the last two return before that switch.
void Character::setupNPC(int no2, bool flag) {
  // Entry 2 is the player's body and is not bound here.
  if (no2 == 2) return;
  Character* rp = Main::rosterCharacter(no2);
  eng::SceneObject* body = Main::rosterBody(no2);
  if (!rp || !body) return;
  Character& r = *rp;
  Main* manager = managerOf(r);
  const bool full = true;  // the full binding names what a template lacks

  if (r.isKind(Type::zombie)) {
    if (!r.playerHead && FindDeep(body, "joint_Head")) {
      bindFullModel(r, body, flag);
      r.playerHead = FindDeep(body, "joint_Head");
      r.playerHipmaster = FindDeep(body, "joint_HipMaster");
      bindSkinnedMesh(r, body, "U_Char", full);
      // With flag true only head, hips and mesh are bound in this block, and the test after it
      // then points playerTorso at the hips object.
      if (!flag) {
        r.playerTorso = FindDeep(body, "joint_Torso");
        r.playerRightHand = FindDeep(body, "RightHand");
        r.playerLeftHand = FindDeep(body, "LeftHand");
        r.playerNeck = FindDeep(body, "joint_Neck");
        connectJoint(r, body);
      }
    }
    if (!r.playerTorso && r.playerHipmaster) r.playerTorso = r.playerHipmaster;
  } else if (r.isKind(Type::zombieGirl)) {
    if (flag) r.anim = animatorCarrier(r, body);
    bindBones(r, body, kRootM);
    connectJoint(r, body);
    return;
  } else {
    const int k = r.type;
    if ((k >= 0 && k <= 5) || k == 40 || k == 41) {
      for (auto [field, name] : {std::pair{&r.ob1, "writing_implements01_pen"}, std::pair{&r.ob2, "chalk01_white"}}) {
        if (!*field) *field = FindDeep(body, name);
        if (eng::SceneObject* prop = field->get(); prop && prop->activeSelf()) prop->setActive(false);
      }
    }
    bindBalloon(r, body, !r.isKind(Type::guard), full);
    r.UpdateStatusName();
    hideRenderer(r.FukidasiImage);
    hideRenderer(r.NamidaImage);
    hideRenderer(r.SmileImage);
    hideRenderer(r.WarnImage);
    if (r.Fukidasi) r.Fukidasi->setActive(false);
    if (r.Baloon) r.Baloon->setActive(true);
    if (auto* text = componentAt<eng::TextMesh>(r.fukidasi)) text->text = r.preTalkText;

    // These kinds use the "Root_M" skeleton and stop here: no joint is connected, no hair is set
    // up, and the animator and agent keep their state.
    if (r.isKind(Type::guard) || r.isKind(Type::maid) || r.isKind(Type::zombieGuard) ||
        r.isKind(Type::zombieMaid)) {
      if (flag) r.anim = animatorCarrier(r, body);
      bindBones(r, body, kRootM);
      if (r.isKind(Type::guard)) r.gunfire = required(body, FindDeep2(body, "gunFire"), "gunFire");
      return;
    }

    if (!r.isKind(Type::shrineMaiden) && !r.isKind(Type::zombieShrineMaiden)) {
      bindFullModel(r, body, flag);
      takeModelAnimator(r);
      // "Spine1_M" is tested before "Spine" because a lookup by containment would let "Spine"
      // match a "Spine1_M" body as well. The unset torso makes either branch run only until its
      // bones are bound.
      if (!r.playerTorso && FindDeep(body, "Spine1_M")) {
        bindBones(r, body, kRootM);
        // The head must be bound by now, since myHairMeganeSetup searches beneath playerHead and
        // returns at once without it.
        if (manager) manager->setupHair(no2, r.hairNo, r.rev, r.hairColor, r.eyeColor, r.megane, r.cosNo);
        r.myHairMeganeSetup();
      } else if (!r.playerTorso && FindDeep(body, "Spine")) {
        // Bound ahead of the accessories and the hair; bindBones with kHips leaves this field as
        // it is.
        r.playerHead = FindDeep(body, "Head");
        if (r.isKind(Type::nurse)) wearAccessory(r, body, "nurseHat", false);
        if (r.isKind(Type::badGirl) || r.isKind(Type::zombieBadGirl)) {
          if (r.model != 0) {
            // Set before the setupHair call below, which receives hairNo as an argument.
            r.hairNo = 34;
            r.height = 1;
            wearAccessory(r, body, "ribbon 5", false);
            wearAccessory(r, body, "healthMask2", true);
          } else {
            wearAccessory(r, body, "healthMask", true);
          }
        }
        bindBones(r, body, kHips);
        connectJoint(r, body);
        bindHumanMesh(r, body, no2, full);
        if (manager) manager->setupHair(no2, r.hairNo, r.rev, r.hairColor, r.eyeColor, r.megane, r.cosNo);
        r.myHairMeganeSetup();
      }
      // Outside the bone tests, so each full binding of these kinds sets the animated state again
      // even when the bones are already bound.
      switchBody(r, flag);
      return;
    }

    bindFullModel(r, body, flag);
    if (!r.playerTorso && FindDeep(body, "joint_Torso")) {
      bindBones(r, body, kJointHipMaster);
      bindSkinnedMesh(r, body, "U_Char", full);
      connectJoint(r, body);
    }
  }

  // Shrine maidens and the old zombie.
  if (flag) {
    takeModelAnimator(r);
    auto* animator = componentAt<eng::Animator>(r.anim);
    auto* agent = componentAt<eng::NavMeshAgent>(r.agent);
    // Unlike switchBody this needs both components, and it leaves the pose flags, the speed and
    // isCrouch alone.
    if (animator && agent) {
      animator->setEnabled(true);
      agent->setEnabled(true);
      agent->updatePosition = true;
      agent->updateRotation = true;
      r.timer5 = -1;
    }
  } else {
    switchBody(r, false);
  }
}

// Gives back the band, creating it when r.armBand is unset and reusing it otherwise; null when
// there is no "LeftArm", template or mesh renderer. The body is needed only while no band exists.
eng::SceneObject* wearArmBand(Character& r, eng::SceneObject* body) {
  eng::SceneObject* band = r.armBand.get();
  if (!band) {
    eng::SceneObject* arm = body ? Character::FindDeep(body, "LeftArm") : nullptr;
    if (!arm) return nullptr;
    band = placeTemplate(body->scene(), "Tavinel/ArmBand", &arm->transform());
    if (!band) return nullptr;
    band->transform().setLocalPosition({-0.08f, -0.008f, 0.003f});
    band->transform().setLocalRotation(eng::Quaternion::euler(-85.36f, 194.9f, 73.9f));
  }
  auto* renderer = band->getComponent<eng::MeshRenderer>();
  if (!renderer) return nullptr;
  r.armBand = band;
  renderer->enabled = true;
  const int club = r.clubNo;
  // Clubs 100, 101, 102 and 110 are mapped to entries of their own and the rest share entry 0:
  // club 102 gives 3, club 110 gives 1, club 5 gives 0.
  const int i = club == 100 ? 2 : (club == 101 || club == 102) ? 3 : club == 110 ? 1 : 0;
  if (Main* manager = managerOf(r)) {
    const std::string& material = clampedEntry(manager->armBands, i, "armBands");
    if (!material.empty()) renderer->setMaterial(material);
  }
  return band;
}

// Fills in what is missing without template warnings: bone searches run only while a key bone
// field is unset, and the balloon and arm band fill just their empty fields. Entry 2 is not
// excluded as it is in setupNPC.
void Character::setupNPC2(int no2, bool) {
  Character* rp = Main::rosterCharacter(no2);
  eng::SceneObject* body = Main::rosterBody(no2);
  if (!rp || !body) return;
  Character& r = *rp;
  if (r.useLOD > 2) return;
  showRenderer(r.myHair);
  showRenderer(r.myHair2);
  showRenderer(r.myHair3);
  showRenderer(r.myMegane);
  showRenderer(r.armBand);
  if (r.Baloon && !r.Baloon->activeSelf()) r.Baloon->setActive(true);

  const int k = r.type;
  if (k == 45 || k == 47 || k == 52 || k == 53 || k == 54) return;
  if (k == 49 || k == 50 || k == 56) {
    if (!r.playerTorso && FindDeep(body, "joint_Torso")) {
      takeModelAnimator(r);
      bindRepairModel(r, body);
      bindSkinnedMesh(r, body, "U_Char", false);
      bindBones(r, body, kJointHipMaster);
    }
  } else if (!r.playerHipmaster && FindDeep(body, "Hips")) {
    takeModelAnimator(r);
    bindRepairModel(r, body);
    r.playerHead = FindDeep(body, "Head");
    bindBones(r, body, kHips);
    bindHumanMesh(r, body, no2, false);
  }
  if (!r.playerTorso && r.playerHipmaster) r.playerTorso = r.playerHipmaster;
  if (k == 50 || k == 54) return;

  // The last argument is false because a part the template lacks would otherwise be logged on
  // every frame.
  bindBalloon(r, body, true, false);

  if (r.isArmBand && !r.armBand) wearArmBand(r, body);
}

// Without a head, or for models 2 and 3, myMegane and myHair keep what they held. Otherwise
// myMegane is cleared first, so megane 0 ends with none, whereas myHair is replaced only when a
// matching mesh is found.
void Character::myHairMeganeSetup() {
  eng::SceneObject* head = playerHead.get();
  if (!head || model == 2 || model == 3) return;
  myMegane = nullptr;
  // Entry 0 pads the table so that megane indexes it directly: 1 gives "megane", 3 gives
  // "megane3". The range test below keeps other numbers out of the table.
  static const std::array<const char*, 6> kGlasses = {"", "megane", "megane2", "megane3", "megane4", "megane5"};
  if (megane >= 1 && megane <= 5) {
    eng::SceneObject* glasses = FindDeep(head, kGlasses[static_cast<std::size_t>(megane)]);
    if (glasses && glasses->getComponent<eng::MeshRenderer>()) myMegane = glasses;
  }
  if (sex == 0) {
    // The number is appended without padding: hairNo 5 looks for "Hair005", 34 for "Hair0034".
    if (eng::SceneObject* hair = FindDeep(head, "Hair00" + std::to_string(hairNo)))
      if (hair->getComponent<eng::MeshRenderer>()) myHair = hair;
  }
}

}  // namespace game
