// How much of a non-player body is drawn and animated, by its distance to the
// camera (distCamera, cached by the driver). Every switch writes only on a
// change, and the low-detail mesh swap runs once per change of band.
#include <string>

#include "engine/anim/animator.h"
#include "engine/render/renderer.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/scene/object.h"
#include "game/character/character.h"
#include "game/character/walk_support.h"
#include "game/manager/main.h"
#include "game/manager/scene_util.h"

namespace game {

namespace {

void setSkinQuality(const eng::ObjectRef& skin, int bones) {
  const eng::SkinQuality quality = bones == 1 ? eng::SkinQuality::Bone1 : eng::SkinQuality::Bone2;
  if (auto* renderer = componentAt<eng::SkinnedMeshRenderer>(skin); renderer && renderer->quality != quality)
    renderer->quality = quality;
}

// Meshes are compared by name, so asking for the current one costs no swap. An empty name or a
// missing renderer leaves the body as it is.
void setBodyMesh(const eng::ObjectRef& skin, const std::string& mesh) {
  auto* renderer = componentAt<eng::SkinnedMeshRenderer>(skin);
  if (!renderer || mesh.empty()) return;
  if (renderer->sharedMesh() && renderer->sharedMesh()->name == mesh) return;
  renderer->setSharedMesh(mesh);
}

// The animator of `anim` on or off, written only on a change.
void switchAnimator(const Character& c, bool on) {
  if (eng::Animator* animator = animatorOf(c); animator && animator->enabled() != on) animator->setEnabled(on);
}

// Costumes drawn on the long low-detail body: 1, 8-10 and 13 up to `last`.
bool longCostume(int cosNo, int last) { return cosNo == 1 || (cosNo >= 8 && cosNo <= 10) || (cosNo >= 13 && cosNo <= last); }

}  // namespace

// Lifts the cut-off at 40 for living bodies, either while the player aims a weapon or at quality 2
// and above.
bool Character::farViewAllowed() const {
  const Character* player = Main::rosterCharacter(playerNo);
  return (player && player->isAimWeapon()) || (main && main->env1.quality >= 2);
}

// Sorts the body into a branch by type, sex and state, and each branch returns on its own. In
// useLOD 1 is near, 2 middle and 3 hidden; it also remembers the previous band, which decides
// whether meshes are swapped. Branches for dead bodies and ragdolls leave it unchanged.
void Character::LOD() {
  if (no == playerNo) return;
  if (type == 45 || type == 47 || type == 52 || type == 53) return;
  // Up to 15 a body counts as near whether or not a camera drew it; between 15 and 30 it must have
  // been drawn. At 20 the result follows isRendere, at 10 it is true, at 30 it is false.
  const bool drawnNear = !(distCamera >= 30 || (distCamera > 15 && !isRendere));
  // These types get a fixed mesh and two-bone skinning at any distance; nothing here hides them.
  if (type == 46 || type == 56) {
    if (main) setBodyMesh(skinRender, model != 0 ? main->badGirlMesh2 : main->badGirlMesh);
    setSkinQuality(skinRender, 2);
    return;
  }
  // Bodies in this branch have no hair parts switched and keep their mesh in every band; only
  // visibility, animation and bone count change.
  if (sex == 1 && (type == 51 || type == 0)) {
    const bool zombie = type == 51;
    if (isDead) {
      switchAnimator(*this, false);
      setRendererEnabled(keptRenderers.line, LR, false);
      // A dead type 51 body stays visible up to 40 instead of 30, under the same drawn-by-a-camera
      // rule beyond 15.
      const bool hidden = zombie ? (distCamera >= 40 || (distCamera > 15 && !isRendere)) : !drawnNear;
      if (hidden) {
        setRendererEnabled(keptRenderers.skin, skinRender, false);
        setRendererEnabled(keptRenderers.megane, myMegane, false);
        setRendererEnabled(keptRenderers.armBand, armBand, false);
      } else {
        setRendererEnabled(keptRenderers.skin, skinRender, true);
        setRendererEnabled(keptRenderers.megane, myMegane, true);
        setActiveIfChanged(Baloon, true);
        if (isArmBand) setRendererEnabled(keptRenderers.armBand, armBand, true);
        if (!zombie) setSkinQuality(skinRender, 1);
      }
      return;
    }
    // Living type 51 bodies skip the far band, so at 50 they are still drawn and animated, as in
    // the middle band.
    if (!zombie && distCamera >= 40 && !farViewAllowed()) {
      setActiveIfChanged(Baloon, false);
      setRendererEnabled(keptRenderers.line, LR, false);
      switchAnimator(*this, false);
      setRendererEnabled(keptRenderers.skin, skinRender, false);
      setRendererEnabled(keptRenderers.megane, myMegane, false);
      setRendererEnabled(keptRenderers.armBand, armBand, false);
      useLOD = 3;
      return;
    }
    // A body in the pool does not enter the middle band, so it keeps its line and two-bone
    // skinning at 15 and beyond.
    const bool middle = distCamera >= 15 && !inPool;
    setRendererEnabled(keptRenderers.line, LR, !middle);
    switchAnimator(*this, true);
    setRendererEnabled(keptRenderers.skin, skinRender, true);
    // The middle band leaves the balloon as it was: one switched off in the far band comes back
    // only once the body is near.
    if (!middle) setActiveIfChanged(Baloon, true);
    if (isArmBand) setRendererEnabled(keptRenderers.armBand, armBand, true);
    setRendererEnabled(keptRenderers.megane, myMegane, true);
    setSkinQuality(skinRender, middle ? 1 : 2);
    useLOD = middle ? 2 : 1;
    return;
  }
  // Living type 50 bodies are drawn and animated at any distance; dead ones are hidden when not
  // near. Ragdolls of this type go on to the last block.
  if (!isRagDoll && type == 50) {
    if (isDead) {
      switchAnimator(*this, false);
      if (!drawnNear) {
        setRendererEnabled(keptRenderers.skin, skinRender, false);
        return;
      }
    } else {
      switchAnimator(*this, true);
    }
    setRendererEnabled(keptRenderers.skin, skinRender, true);
    return;
  }
  if (!isRagDoll && !isDead) {
    const bool hasHair = myHair || myHair2;
    const bool staff = (type >= 1 && type <= 5) || type == 40 || type == 41;
    const bool student = type == 0;
    // Without a hair object, or with a type outside these groups, nothing is switched at all.
    if (!hasHair || !(staff || student || type == 51)) return;
    const bool far = distCamera >= 40 && !farViewAllowed();
    if (far && (staff || student)) {
      setRendererEnabled(keptRenderers.line, LR, false);
      switchAnimator(*this, false);
      setRendererEnabled(keptRenderers.skin, skinRender, false);
      setActiveIfChanged(Baloon, false);
      setRendererEnabled(keptRenderers.hair, myHair, false);
      setRendererEnabled(keptRenderers.hair2, myHair2, false);
      setRendererEnabled(keptRenderers.megane, myMegane, false);
      if (student) setRendererEnabled(keptRenderers.armBand, armBand, false);
      if (staff) setSkinQuality(skinRender, 1);
      useLOD = 3;
      return;
    }
    // Here the middle band starts at 10 rather than 15. Being in the pool holds back everyone but
    // staff from it.
    const bool middle = distCamera >= 10 && (staff || !inPool);
    setRendererEnabled(keptRenderers.line, LR, !middle);
    switchAnimator(*this, true);
    setRendererEnabled(keptRenderers.skin, skinRender, true);
    setRendererEnabled(keptRenderers.hair, myHair, true);
    setRendererEnabled(keptRenderers.hair2, myHair2, true);
    setRendererEnabled(keptRenderers.megane, myMegane, true);
    if (!middle) setActiveIfChanged(Baloon, true);
    setSkinQuality(skinRender, middle ? 1 : 2);
    // Staff keep their own mesh in both bands; the swaps below are for students and type 51.
    if (staff) return;
    if (isArmBand) setRendererEnabled(keptRenderers.armBand, armBand, true);
    // For type 51 the limit is so high that any costume from 13 up counts as long: costume 30 does
    // for them, but not for a student.
    const int lastLong = student ? 23 : 1 << 30;
    if (middle) {
      // useLOD still holds the band of the previous call, so the swap runs only on entering the
      // middle band. Setting it before this test would suppress the swap.
      if (useLOD != 2 && main) {
        const std::string* mesh = cosNo == 0                   ? &main->LODMESH
                                  : longCostume(cosNo, lastLong) ? &main->LODMESH_L
                                                                 : nullptr;
        if (mesh) {
          setBodyMesh(skinRender, *mesh);
          if (auto* renderer = componentAt<eng::Renderer>(skinRender)) {
            const std::string costume =
                cosNo >= 0 && cosNo < static_cast<int>(main->costuneMaterials.size()) ? main->costuneMaterials[cosNo]
                                                                                      : std::string();
            // The list is replaced as a whole, face first and costume second, to go with the
            // low-detail mesh just set.
            renderer->materials = {eng::findMaterial(main->LODFaceMat), eng::findMaterial(costume)};
          }
        }
      }
      useLOD = 2;
      return;
    }
    // Coming back near restores the full mesh by model and costume. Students in the pool are left
    // out and keep the mesh they have.
    if (useLOD != 1 && !(student && inPool) && main) {
      const auto& meshes = model == 0 ? main->humanoidMeshes : main->humanoidMeshes2;
      // An index past the end gives an empty name, which setBodyMesh ignores.
      const auto meshAt = [&meshes](std::size_t i) { return i < meshes.size() ? meshes[i] : std::string(); };
      if (cosNo == 0) {
        main->costumeEyeChange(no, 0, eyeColor, 1);
        setBodyMesh(skinRender, meshAt(0));
      } else if (longCostume(cosNo, 23)) {
        main->costumeEyeChange(no, cosNo, eyeColor, 1);
        setBodyMesh(skinRender, meshAt(1));
      }
    }
    useLOD = 1;
    return;
  }
  // Ragdolls and the dead.
  setRendererEnabled(keptRenderers.line, LR, false);
  // With the animator off, no animation overwrites the pose the body has fallen into.
  switchAnimator(*this, false);
  const bool show = drawnNear;
  setRendererEnabled(keptRenderers.skin, skinRender, show);
  setRendererEnabled(keptRenderers.hair, myHair, show);
  setRendererEnabled(keptRenderers.hair2, myHair2, show);
  setRendererEnabled(keptRenderers.megane, myMegane, show);
  if (show) setActiveIfChanged(Baloon, true);
}

}  // namespace game
