/*
 * Enters the effect classes in the component registry; each string must stay as it is for data
 * that names a component type by it.
 */
#include "game/world/world_effects.h"

#include "engine/scene/registry.h"
#include "game/world/bill_board.h"
#include "game/world/blood.h"
#include "game/world/decal_properties.h"
#include "game/world/face_to_camera.h"
#include "game/world/point.h"

namespace game {

void registerWorldEffectComponents(eng::ComponentRegistry& registry) {
  registry.add<point>("point");
  registry.add<Blood>("Blood");
  registry.add<DecalProperties>("DecalProperties");
  registry.add<FaceToCamera>("FaceToCamera");
  registry.add<BillBoard>("BillBoard");
}

}  // namespace game
