/*
 * Swaps the mesh of a renderer while keeping the skeleton it hangs on. The key press in onFrame
 * hands the scene-set source to UpdateMeshRenderer, which checks both renderers before it changes
 * anything.
 */
#include "game/testscenes/skinned_mesh_updater.h"

#include <vector>

#include "engine/app/engine.h"
#include "engine/core/log.h"
#include "engine/data/fields.h"
#include "engine/input/input.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/scene/object.h"
#include "game/testscenes/test_bodies.h"

namespace game::testscene {

void SkinnedMeshUpdater::fields(eng::FieldVisitor& v) { v("original", original); }

void SkinnedMeshUpdater::onFrame() {
  if (eng::input().getKeyDown("space")) UpdateMeshRenderer(original.get());
}

void SkinnedMeshUpdater::UpdateMeshRenderer(eng::SkinnedMeshRenderer* newMeshRenderer) {
  auto* own = gameObject().getComponentInChildren<eng::SkinnedMeshRenderer>(true);
  if (!newMeshRenderer || !own) {
    eng::logWarning("SkinnedMeshUpdater on " + gameObject().name() +
                    (newMeshRenderer ? ": no skinned mesh renderer of its own" : ": no source renderer"));
    return;
  }
  own->setSharedMesh(newMeshRenderer->sharedMesh());
  // Skinning refers to bones by index, so the new list keeps the source's length and order. With
  // source bones A, B, C and no B here it becomes A, none, C; dropping the gap would shift C.
  std::vector<eng::ObjectRef> bones(newMeshRenderer->bones.size());
  for (std::size_t i = 0; i < bones.size(); ++i)
    if (const eng::ObjectRef& source = newMeshRenderer->bones[i])
      bones[i] = findInHierarchy(gameObject(), source->name(), true);
  own->bones = std::move(bones);
}

}  // namespace game::testscene
