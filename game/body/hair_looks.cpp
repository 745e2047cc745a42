// Hair, glasses and eyes: the look numbers of a character turned into the
// hair and glasses objects under its head, then handed to the costume stage.
#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/scene/scene.h"
#include "game/body/body_parts.h"
#include "game/body/look_tables.h"
#include "game/character/character.h"
#include "game/manager/main.h"

namespace game {
namespace {

// Entry 0 (or `slot`) of a renderer's materials, the other slots kept.
void colourSlot(eng::Renderer* renderer, const std::string& material, std::size_t slot = 0) {
  // An empty material name means "leave the colour alone", so the renderer keeps what its template
  // gave it.
  if (!renderer || material.empty()) return;
  // Slots added by the resize stay null until something fills them.
  if (renderer->materials.size() <= slot) renderer->materials.resize(slot + 1);
  renderer->materials[slot] = eng::findMaterial(material);
}

void fit(eng::SceneObject& o, const eng::Vector3& position, const eng::Vector3& rotation) {
  o.transform().setLocalPosition(position);
  o.transform().setLocalRotation(eng::Quaternion::euler(rotation));
}

void applyFit(eng::SceneObject& o, const HairFit* row) {
  if (!row) return;
  fit(o, row->position, row->rotation);
  // Only a row with exactly three scale numbers changes the scale; otherwise the object keeps its
  // present one.
  if (row->scale.size() == 3) o.transform().setLocalScale({row->scale[0], row->scale[1], row->scale[2]});
}

// Destroys the hair objects and clears all four references, so a style that fills only some of
// them leaves none pointing at the hair before it.
void removeHair(Main& main, Character& c) {
  for (eng::ObjectRef* part : {&c.myHair, &c.myHair2, &c.myHair3})
    if (eng::SceneObject* o = part->get()) o->scene().destroy(o);
  if (c.myHairObj) main.AllDestroy(c.myHairObj.get());
  c.myHair = nullptr;
  c.myHair2 = nullptr;
  c.myHair3 = nullptr;
  c.myHairObj = nullptr;
}

// The skinned hair child of the hair root (`name` exactly), bound when it
// carries a renderer.
eng::SceneObject* hairChild(Main& main, eng::SceneObject* root, const char* name) {
  eng::SceneObject* o = main.FindDeep2(root, name);
  return o && o->getComponent<eng::SkinnedMeshRenderer>() ? o : nullptr;
}

// Maps a style above 16 to its list of colour materials. A style without a case, such as 19 or 30,
// returns nullptr and keeps its template's colours.
const std::vector<std::string>* femaleHairSet(const Main& m, int style) {
  switch (style) {
    case 17: case 21: return &m.hair07;
    case 18: case 29: case 31: case 32: case 33: return &m.hairMaterials;
    case 20: return &m.hair02;
    case 26: return &m.hair03;
    case 27: return &m.hair05;
    case 28: return &m.hair06;
    case 34: return &m.hair08;
    case 35: return &m.hair09;
    case 36: case 37: return &m.hair10;
    case 38: return &m.hair11;
    default: return nullptr;
  }
}

}  // namespace

// Rebuilds glasses and hair from the look numbers, then calls costumeEyeChange2. The order
// matters: numbers are clamped before they index tables or build template paths, and old objects
// go before new ones are placed.
void Main::setupHair(int no, int hairNo, bool reverse, int hairColor, int eyeColor, int megane, int cosNo) {
  Character* c = Main::rosterCharacter(no);
  eng::SceneObject* body = Main::rosterBody(no);
  if (!c || !body) return;
  const int k = c->type;
  // These two kinds get only the costume and eye stage, with the numbers passed on unclamped.
  if (k == 48 || k == 55) {
    costumeEyeChange2(c, cosNo, eyeColor);
    return;
  }
  if (k == 49 || k == 50 || k == 54 || k == 56) return;

  megane = std::clamp(megane, 0, 5);
  // Of the corrections made here, only this one is written back to the character; the clamps below
  // change local copies.
  if (cosNo < 0) {
    c->cosNo = 0;
    cosNo = 0;
  }
  const bool male = c->sex == 1;
  if (male) {
    eyeColor = std::clamp(eyeColor, 0, 7);
    hairColor = std::clamp(hairColor, 0, 4);
    // Costumes have an upper bound of 11 here for males only; a female's number goes on as it
    // came.
    cosNo = std::min(cosNo, 11);
    hairNo = std::clamp(hairNo, 0, 4);
  } else {
    eyeColor = std::clamp(eyeColor, 0, 12);
    hairNo = std::clamp(hairNo, 1, 46);
    if (hairColor < 0) {
      eng::logWarning("hair colour " + std::to_string(hairColor) + " of roster number " + std::to_string(no) +
                      " is below 0, using 0");
      hairColor = 0;
    }
    hairColor = std::min(hairColor, 12);
    // Roster number 2 has its own variants of three styles. This runs after the clamp, so a style
    // of 0 becomes 1 and then 18; the else chain lets only one swap happen.
    if (no == 2) {
      if (hairNo == 17) hairNo = 21;
      else if (hairNo == 15) hairNo = 20;
      else if (hairNo == 1) hairNo = 18;
    }
  }

  eng::SceneObject* head = FindDeep(body, "Head");
  // Without a head there is nothing to hang hair on, and the call ends before any object is
  // touched and before the costume stage.
  if (!head) return;
  eng::Scene& scene = body->scene();

  // The old pair goes even when `megane` is 0, which is how glasses are taken off.
  if (eng::SceneObject* old = c->myMegane.get()) scene.destroy(old);
  c->myMegane = nullptr;
  if (megane >= 1) {
    // The first pair has no number in its path: 1 gives "hairs/megane", 3 gives "hairs/megane3".
    const std::string path = "hairs/megane" + (megane == 1 ? std::string() : std::to_string(megane));
    if (eng::SceneObject* glasses = placeTemplate(scene, path, &head->transform())) {
      if (glasses->getComponent<eng::MeshRenderer>()) c->myMegane = glasses;
      const HairFitTables& t = hairFitTables();
      const auto& rows = male ? t.glassesMale : c->model >= 2 ? t.glassesFemale23 : t.glassesFemale;
      // Pair 5 is fitted by the second row and pairs 1 to 4 share the first. If the row is
      // missing, the glasses keep the pose they were placed with.
      const std::size_t r = megane == 5 ? 1 : 0;
      if (r < rows.size()) {
        fit(*glasses, rows[r].position, rows[r].rotation);
        glasses->transform().setLocalScale(rows[r].scale);
      }
    }
  }

  const int colour = hairColor;
  if (male) {
    // Indexed directly by hairNo, so its length must match the male clamp of 0 to 4 above.
    static const char* const kMaleHair[] = {"hairs/m01_hair", "hairs/m02_hair", "hairs/Hair0018", "hairs/m03_hair",
                                            "hairs/m04_hair"};
    removeHair(*this, *c);
    if (eng::SceneObject* root = placeTemplate(scene, kMaleHair[hairNo], &head->transform())) {
      applyFit(*root, HairFitTables::row(hairFitTables().male, hairNo));
      // Overrides the rotation the fit row has just set; only the row's position and scale remain
      // in effect.
      root->transform().setLocalRotation(eng::Quaternion::identity());
      // Style 2 is drawn by a skinned child named "Hair", so the colour goes there; the other male
      // styles are drawn by the root itself.
      if (hairNo == 2) {
        c->myHairObj = root;
        c->myHair2 = hairChild(*this, root, "Hair");
        colourSlot(componentAt<eng::Renderer>(c->myHair2), clampedEntry(hairMaterials, colour, "hairMaterials"));
      } else {
        c->myHair = root;
        const auto& set = hairNo == 0 ? maleHairFace : hairNo == 4 ? maleHair03 : maleHair02;
        colourSlot(root->getComponent<eng::MeshRenderer>(), clampedEntry(set, colour, "male hair colours"));
      }
    }
    if (no == 2 && !c->skinRender) return;
    costumeEyeChange2(c, cosNo, eyeColor);
    return;
  }

  removeHair(*this, *c);
  eng::SceneObject* root = placeTemplate(scene, "hairs/Hair00" + std::to_string(hairNo), &head->transform());
  if (!root) return;
  const HairFitTables& t = hairFitTables();
  // Fits are layered: the base row first, then either a fixed widening for models 0 and 1 or the
  // second table's row for the others. A second row without a scale keeps the base row's.
  applyFit(*root, HairFitTables::row(t.femaleBase, hairNo));
  if (c->model <= 1) {
    if (hairNo == 40 || hairNo == 44) root->transform().setLocalScale({1.1f, 1, 1});
    if (hairNo == 41) root->transform().setLocalScale({1.1f, 1.1f, 1.2f});
  } else {
    applyFit(*root, HairFitTables::row(t.femaleModel23, hairNo));
  }

  auto* rootRenderer = root->getComponent<eng::MeshRenderer>();
  // Up to style 16 the root's own mesh is the hair. Styles 1 to 6 and 14 take one material, 7 to
  // 13 take two, and 15 and 16 have lists of their own.
  if (hairNo <= 16) {
    if (rootRenderer) c->myHair = root;
    if (hairNo == 15) colourSlot(rootRenderer, clampedEntry(hair02, colour, "hair02"));
    if (hairNo == 16) colourSlot(rootRenderer, clampedEntry(hair01, colour, "hair01"));
    if (hairNo <= 6 || hairNo == 14) {
      colourSlot(rootRenderer, clampedEntry(hairMaterials, colour, "hairMaterials"));
    } else if (hairNo <= 13) {
      // The inner list may be shorter than the outer one, so its index is cut separately: with 5
      // entries, colour 12 asks for entry 4 in slot 0 while slot 1 still asks for 12.
      const int inner = std::min(colour, static_cast<int>(NakahairMaterials.size()) - 1);
      colourSlot(rootRenderer, clampedEntry(NakahairMaterials, inner, "NakahairMaterials"));
      colourSlot(rootRenderer, clampedEntry(hairMaterials, colour, "hairMaterials"), 1);
    }
  } else {
    // From style 17 on, the root is kept as a holder, and the drawn hair may be the root, its
    // skinned children or both.
    c->myHairObj = root;
    const bool rootDrawn = hairNo == 17 || hairNo == 18 || hairNo == 29 || hairNo == 31 || hairNo == 32 || hairNo == 33;
    if (rootDrawn && rootRenderer) c->myHair = root;
    if (hairNo != 17) c->myHair2 = hairChild(*this, root, "Hair");
    if (hairNo == 31) c->myHair3 = hairChild(*this, root, "Hair2");
    if (const auto* set = femaleHairSet(*this, hairNo)) {
      const std::string& material = clampedEntry(*set, colour, "hair colours of style " + std::to_string(hairNo));
      if (hairNo == 17) {
        colourSlot(rootRenderer, material);
      } else {
        colourSlot(componentAt<eng::Renderer>(c->myHair2), material);
        // Style 17 was handled above and 18 is excluded, so the root is coloured together with the
        // child for 29, 31, 32 and 33 only.
        if (hairNo != 18 && hairNo != 20 && hairNo != 21 && rootDrawn) colourSlot(rootRenderer, material);
        if (hairNo == 31) colourSlot(componentAt<eng::Renderer>(c->myHair3), material);
      }
    }
  }

  if (reverse) {
    // Mirroring must hit the object that carries the hair: the root for styles up to 17 and 31 to
    // 33, otherwise the "Hair" child.
    const bool rootMirrored = hairNo <= 17 || (hairNo >= 31 && hairNo <= 33);
    eng::SceneObject* target = rootMirrored ? root : FindDeep2(root, "Hair");
    if (target) {
      eng::Vector3 s = target->transform().localScale();
      // The mirror axis depends on the style. Style 5 flips z and style 16 flips x, so an x scale
      // of 1 becomes -1; the sign test leaves an already negative scale as it is.
      const bool alongZ = (hairNo >= 2 && hairNo <= 6) || hairNo == 14 || (hairNo >= 31 && hairNo <= 33);
      if (alongZ && s.z > 0) s.z = -s.z;
      if (!alongZ && s.x > 0) s.x = -s.x;
      target->transform().setLocalScale(s);
    }
  }
  costumeEyeChange2(c, cosNo, eyeColor);
}

void Character::delayedChange() {
  // Passes the character's stored look numbers; without a manager nothing changes.
  if (Main* manager = managerOf(*this)) manager->setupHair(no, hairNo, rev, hairColor, eyeColor, megane, cosNo);
}

eng::Routine Main::ChangeElements(float delay) {
  co_await eng::seconds(delay);
  // The character is read after the wait, so whoever `cc` refers to by then is changed. The second
  // wait keeps the routine running 0.4 seconds longer for anything that awaits it.
  if (Character* p = cc.get()) setupHair(p->no, p->hairNo, p->rev, p->hairColor, p->eyeColor, p->megane, p->cosNo);
  co_await eng::seconds(0.4f);
}

void Character::setEyebrow(int no2, float) {
  Character* r = Main::rosterCharacter(no2);
  if (!r) return;
  // The turn is relative to the present pose and adds up: two calls leave both brows 6 degrees
  // further round.
  for (eng::ObjectRef* brow : {&r->eyebrow_left, &r->eyebrow_right})
    if (eng::SceneObject* o = brow->get()) o->transform().rotate(eng::Vector3{0, 0, 1}, 3.0f, eng::Space::Self);
}

}  // namespace game
