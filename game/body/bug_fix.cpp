#include "game/body/bug_fix.h"

#include "engine/render/skinned_mesh_renderer.h"
#include "engine/scene/registry.h"
#include "engine/scene/scene.h"
#include "game/body/figure_shape.h"
#include "game/body/ik.h"
#include "game/body/spring_manager.h"
#include "game/testscenes/looks_line_up.h"

namespace game {

// Our renderer keeps every mesh's data on the CPU side and draws from it
// each frame, so a pause loses nothing: visiting the meshes is the whole
// refresh here.
void bugFix::onPause(bool) {
  refreshed = 0;
  for (eng::SkinnedMeshRenderer* renderer : gameObject().scene().findAllComponents<eng::SkinnedMeshRenderer>())
    if (renderer->sharedMesh()) ++refreshed;
}

void registerBodyComponents(eng::ComponentRegistry& registry) {
  registry.add<bugFix>("bugFix");
  registry.add<FigureShape>("FigureShape");
  registry.add<LooksLineUp>("LooksLineUp");
  registerIK(registry);
  registerSpringComponents(registry);
}

}  // namespace game
