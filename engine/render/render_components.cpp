/*
 * Ties each rendering component class to the string the registry knows it by, in a single function
 * that keeps no state of its own and leaves the bookkeeping to the registry it is given.
 */
#include "engine/render/render_components.h"

#include "engine/render/camera.h"
#include "engine/render/decal_set.h"
#include "engine/render/light.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_settings.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/render/text_mesh.h"
#include "engine/render/trail_renderer.h"
#include "engine/scene/registry.h"

namespace eng {

// These strings belong to the data format, not to the classes: a class can be renamed freely, but
// changing a string cuts off data written with the old one.
void registerRenderComponents(ComponentRegistry& registry) {
  registry.add<MeshFilter>("MeshFilter");
  registry.add<MeshRenderer>("MeshRenderer");
  registry.add<SkinnedMeshRenderer>("SkinnedMeshRenderer");
  registry.add<Camera>("Camera");
  registry.add<Light>("Light");
  registry.add<TextMesh>("TextMesh");
  registry.add<LineRenderer>("LineRenderer");
  registry.add<TrailRenderer>("TrailRenderer");
  registry.add<ParticleSystem>("ParticleSystem");
  registry.add<DecalSet>("DecalSet");
  registry.add<RenderSettings>("RenderSettings");
}

}  // namespace eng
