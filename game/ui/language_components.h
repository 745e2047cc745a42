#pragma once
namespace eng {
class ComponentRegistry;
}

namespace game {

// LanguageManager, LanguageTextComponent, LanguageImageComponent,
// LanguageTextMeshComponent.
void registerLanguageComponents(eng::ComponentRegistry& registry);

}  // namespace game
