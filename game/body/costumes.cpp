// Costumes: the body mesh and its two material slots chosen from the costume
// number, the eye colour put into the face material, ice and stone over
// everything; the school-uniform rules on top; the figure painted from the
// slots after every change.
#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "game/body/body_parts.h"
#include "game/body/figure_shape.h"
#include "game/body/look_tables.h"
#include "game/character/character.h"
#include "game/manager/main.h"

namespace game {
namespace {

// The maid's own dress mesh takes one of the maid materials.
void dressMaid(Main& main, Character& ob, int cosNo) {
  // The dress found is kept on the character; while it is missing, each call searches again.
  if (!ob.NaokoSkin) {
    eng::SceneObject* dress = main.FindDeep2(&ob.gameObject(), "Naoko_Maid");
    if (!dress) return;
    ob.NaokoSkin = dress;
  }
  auto* renderer = componentAt<eng::SkinnedMeshRenderer>(ob.NaokoSkin);
  // An empty list has to leave here, since the clamp below would get an upper bound of -1. With
  // three materials, costume 7 uses the last one, index 2.
  if (!renderer || main.naokoMaterials.empty()) return;
  const int k = std::clamp(cosNo, 0, static_cast<int>(main.naokoMaterials.size()) - 1);
  renderer->materials.assign(1, eng::findMaterial(main.naokoMaterials[static_cast<std::size_t>(k)]));
}

eng::MaterialHandle material(const std::string& name) { return name.empty() ? nullptr : eng::findMaterial(name); }

}  // namespace

// Works by elimination: special bodies leave early, then men and women each go through their own
// tables. bloody is cleared first, so it is reset even when the clothes stay as they are. The last
// parameter is ignored.
void Main::costumeEyeChange2(Character* ob, int cosNo, int eyeColor, int) {
  if (!ob) return;
  ob->bloody = 0;
  if (!caniOS() && cosNo == 4 && ob->model <= 1) return;
  const int k = ob->type;
  if (k == 45 || k == 50 || k == 52 || k == 53) return;
  const bool female = ob->sex != 1;
  if (ob->no == 2 && female && ob->model == 3) return;
  if (k == 47 || (ob->no == 2 && female && ob->model == 2)) {
    dressMaid(*this, *ob, cosNo);
    return;
  }
  // The flag survives only for costumes 14 to 25; it is read further down to choose the mesh.
  if (female && (cosNo < 14 || cosNo > 25)) ob->isLongSkirt = false;
  auto* skin = componentAt<eng::SkinnedMeshRenderer>(ob->skinRender);
  if (!skin) return;

  // Ice wins over stone when both are set. The cover replaces both slots and also goes to
  // paintFigure, while the mesh is still chosen by costume.
  const eng::MaterialHandle cover = ob->isIced ? material(iced) : ob->isRocked ? material(petrify) : nullptr;
  const auto setSlots = [&](eng::MaterialHandle a, eng::MaterialHandle b) {
    if (cover) a = b = cover;
    skin->materials = {std::move(a), std::move(b)};
  };

  // These kinds wear entry 12 whatever costume is asked for, and their stored number is not
  // touched.
  if (k == 48 || k == 55) {
    setSlots(material(clampedEntry(maleCos, 12, "maleCos")),
             material(clampedEntry(maleHairFace, ob->hairColor, "maleHairFace")));
    paintFigure(*ob, 0, -1, cover);
    return;
  }
  if (cosNo < 0) {
    // The corrected number is written back, so that later readers of cosNo see what is really
    // worn.
    ob->cosNo = 0;
    cosNo = 0;
  }

  if (!female) {
    if (cosNo > 11) ob->cosNo = cosNo = 11;
    const int h = std::clamp(ob->hairColor, 0, 4);
    const eng::MaterialHandle face = material(clampedEntry(maleHairFace, h, "maleHairFace"));
    const eng::MaterialHandle costume = material(clampedEntry(maleCos, cosNo, "maleCos"));
    // The men's meshes differ in which slot is the face. Costume 3 puts clothes in slot 0 and the
    // face in slot 1; costume 8 is the other way round, so paintFigure is given slot 1.
    const bool faceFirst = cosNo == 0 || cosNo == 5 || cosNo >= 7;
    if (faceFirst)
      setSlots(face, costume);
    else
      setSlots(costume, face);
    // Costumes 7 to 11 share mesh 7 and differ by material alone.
    skin->setSharedMesh(clampedEntry(maleMesh, cosNo >= 7 ? 7 : cosNo, "maleMesh"));
    // The boys' face material is their hair colour: their skin keeps its own.
    paintFigure(*ob, faceFirst ? 1 : 0, -1, cover);
    return;
  }

  if (ob->model == 0 && cosNo > cosNoMax) ob->cosNo = cosNo = cosNoMax;
  if (ob->model == 1 && cosNo > cosNoMax1) ob->cosNo = cosNo = cosNoMax1;
  const int e = std::clamp(eyeColor, 0, 12);
  const CostumeTables& t = costumeTables();
  const bool model1 = ob->model == 1;
  const auto& meshes = model1 ? t.femaleMesh1 : t.femaleMesh0;
  const auto& slots = model1 ? t.femaleMaterials1 : t.femaleMaterials0;
  // Unlike the limits above, this one is not written back. The inner max keeps the bounds valid
  // for an empty table, which the check below then turns away.
  const int row = std::clamp(cosNo, 0, std::max(0, static_cast<int>(meshes.size()) - 1));
  if (row != cosNo) eng::logWarning("costume " + std::to_string(cosNo) + " has no row; dressed as " + std::to_string(row));
  if (meshes.empty() || slots.size() < meshes.size()) return;
  const int meshIndex = meshes[static_cast<std::size_t>(row)];
  if (meshIndex < 0) return;  // this costume does not fit the body: everything stays
  // A long skirt replaces the mesh with entry 10, but the materials still come from the costume's
  // own row.
  const bool longSkirt = cosNo == 25 || ob->isLongSkirt;
  const auto& bodyMeshes = model1 ? humanoidMeshes2 : humanoidMeshes;
  skin->setSharedMesh(clampedEntry(bodyMeshes, longSkirt ? 10 : meshIndex, model1 ? "humanoidMeshes2" : "humanoidMeshes"));

  const std::vector<int>& pair = slots[static_cast<std::size_t>(row)];
  const eng::MaterialHandle face = material(clampedEntry(faceMaterials, e, "faceMaterials"));
  // A negative or absent entry stands for the face. The pair {5, -1} gives costume material 5 in
  // slot 0 and the face in slot 1, so faceSlot is 1 and the figure is painted from slot 0.
  const auto pick = [&](std::size_t i) {
    const int entry = i < pair.size() ? pair[i] : -1;
    return entry < 0 ? face : material(clampedEntry(costuneMaterials, entry, "costuneMaterials"));
  };
  const int faceSlot = !pair.empty() && pair[0] < 0 ? 0 : 1;
  setSlots(pick(0), pick(1));
  if (!model1 && k == 4) skin->quality = eng::SkinQuality::Bone2;
  // Has to follow the table's choice, which it overrides; the materials set above remain.
  if (k == 46) skin->setSharedMesh(model1 ? badGirlMesh2 : badGirlMesh);
  paintFigure(*ob, 1 - faceSlot, faceSlot, cover);
}

void Main::costumeEyeChange(int no, int cosNo, int eyeColor, int LOD) {
  costumeEyeChange2(Main::rosterCharacter(no), cosNo, eyeColor, LOD);
}

// Judges the character numbered no2, not the one it is called on. Kinds without a rule of their
// own count as in uniform, and an empty roster place does not.
bool Character::isUniform(int no2) const {
  const Character* c = Main::rosterCharacter(no2);
  if (!c) return false;
  const int k = c->type;
  const int n = c->cosNo;
  const auto in = [n](std::initializer_list<std::pair<int, int>> ranges) {
    for (auto [lo, hi] : ranges)
      if (n >= lo && n <= hi) return true;
    return false;
  };
  switch (k) {
    case 1: case 2: case 3: return n == 2;
    case 4: return n == 12;
    case 5: return n == 11;
    case 46: return n == 41;
    case 40: case 41: return n == 7;
    case 0: break;
    default: return true;
  }
  if (c->sex == 1) return in({{0, 0}, {6, 10}});
  if (c->sex != 0) return false;
  if (c->model == 0) return in({{0, 1}, {8, 10}, {13, 23}, {25, 25}, {30, 31}, {36, 48}});
  if (c->model == 1) return in({{0, 1}, {9, 11}, {13, 23}, {25, 25}, {30, 31}, {33, 41}, {46, 50}});
  return false;
}

void Character::setSchoolUniform() {
  Main* manager = main.get();
  if (!manager) return;
  int u = 0;
  switch (type) {
    case 1: case 2: case 3: u = 2; break;
    case 4: u = 12; break;
    case 5: u = 11; break;
    // These kinds keep the costume they have and are just set up again with it.
    case 40: case 41: case 46: case 48:
      manager->setupHair(no, hairNo, rev, hairColor, eyeColor, megane, cosNo);
      return;
    case 0: {
      const auto half = [] { return eng::gameRandom().range(0, 9999) <= 4999; };
      const int setting = manager->env1.uniform;
      if (sex == 1) {
        static const int kBoys[] = {6, 0, 7, 7, -1, 8, 9, 10};
        const int s = manager->env1.uniform2;
        // -1 marks the mixed setting, where a draw decides between 6 and 0. A setting outside 0..7
        // gives 0.
        u = s >= 0 && s <= 7 ? kBoys[s] : 0;
        if (u < 0) u = half() ? 6 : 0;
      } else if (sex == 0 && (model == 0 || model == 1)) {
        int classDefault = 1;
        if (model == 0) {
          const int n = no;
          // The default depends on the roster number: 25 gets 19, 23 gets 16, 22 gets 13, 24 gets
          // 10 and 27 gets 1.
          classDefault = n % 20 == 5 ? 19 : n % 20 == 3 ? 16 : n % 20 == 1 ? 14 : n % 4 == 2 ? 13 : n % 4 == 0 ? 10 : 1;
        }
        static const int kModel0[] = {-2, 0, 30, 31, -1, 36, 37, 38, 42, 43, 44};
        static const int kModel1[] = {-2, 0, 30, 31, -1, 33, 34, 35, 39, 40, 41};
        // -2 stands for the class default and -1 for a draw between that and 0, so both must be
        // resolved before u is stored.
        u = setting >= 0 && setting <= 10 ? (model == 0 ? kModel0 : kModel1)[setting] : 0;
        if (u == -2) u = classDefault;
        if (u == -1) u = half() ? classDefault : 0;
        // Comes last so that the club costume beats the setting's choice, including a drawn one.
        if (setting >= 2 && setting <= 7 && clubNo >= 100 && clubNo <= 110 && clubNo != 103) u = model == 0 ? 45 : 46;
      }
      break;
    }
    default: return;
  }
  if (u != cosNo) cosNo = u;
  manager->setupHair(no, hairNo, rev, hairColor, eyeColor, megane, u);
}

void Main::setupAllUniform() {
  // Index 2 is the player, whose clothes are left alone. Characters out of uniform, say in
  // swimwear, are passed over too; setupAllUniformForce changes them as well.
  for (std::size_t i = 0; i < chcc.size(); ++i)
    if (Character* c = chcc[i].get(); c && i != 2 && c->isUniform(static_cast<int>(i))) c->setSchoolUniform();
}

void Main::setupAllUniformForce() {
  for (std::size_t i = 0; i < chcc.size(); ++i)
    if (Character* c = chcc[i].get(); c && i != 2) c->setSchoolUniform();
}

int Main::getTicket2CosNo(int ticketNo, int model) const {
  static const int kModel0[] = {39, 40, 43, 44, 47, 48, 10, 42, 8};
  static const int kModel1[] = {36, 37, 40, 41, 48, 49, 10, 39, 50};
  // Tickets count from 1, so ticket 3 reads index 2: costume 43 for model 0 and 40 for model 1.
  // Unknown tickets and other models get costume 0.
  if (ticketNo < 1 || ticketNo > 9) return 0;
  if (model == 0) return kModel0[ticketNo - 1];
  if (model == 1) return kModel1[ticketNo - 1];
  return 0;
}

}  // namespace game
