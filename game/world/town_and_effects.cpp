// The town generator and the small effects that templates and scenes carry.
#include "engine/scene/registry.h"
#include "game/world/animated_texture_uvs.h"
#include "game/world/atlas.h"
#include "game/world/auto_city.h"
#include "game/world/enable_depth_buffer.h"
#include "game/world/lightning.h"
#include "game/world/lock_rotation.h"
#include "game/world/particle_collision.h"
#include "game/world/particle_system_sound.h"
#include "game/world/random_material.h"
#include "game/world/sound_controller.h"
#include "game/world/world_effects.h"

namespace game {

// Ties each component type of this group to the name the registry knows it by. The names are
// spelled exactly as the classes, lower-case bikeTear and atlas included, so renaming a class
// leaves its string behind unless both are changed. A new effect of this group needs its header
// included above and one more add call here.
void registerTownAndEffects(eng::ComponentRegistry& registry) {
  registry.add<AutoCity>("AutoCity");
  registry.add<bikeTear>("bikeTear");
  registry.add<atlas>("atlas");
  registry.add<Lightning>("Lightning");
  registry.add<RandomMaterial>("RandomMaterial");
  registry.add<LockRotation>("LockRotation");
  registry.add<AnimatedTextureUVs>("AnimatedTextureUVs");
  registry.add<AnimatedTiledTexture>("AnimatedTiledTexture");
  registry.add<EnableDepthBuffer>("EnableDepthBuffer");
  registry.add<SoundController>("SoundController");
  registry.add<ParticleSystemSound>("ParticleSystemSound");
  registry.add<ParticleCollision>("ParticleCollision");
}

}  // namespace game
