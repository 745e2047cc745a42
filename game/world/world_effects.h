#pragma once
// Registration of the world's small effect components: floating texts, blood
// puddles, decal size markers, fixed-yaw holders and billboards.
namespace eng {
class ComponentRegistry;
}

namespace game {

void registerWorldEffectComponents(eng::ComponentRegistry& registry);
// The town generator (AutoCity, bikeTear), the atlas and the small sound and
// picture effects of templates and scenes.
void registerTownAndEffects(eng::ComponentRegistry& registry);

}  // namespace game
