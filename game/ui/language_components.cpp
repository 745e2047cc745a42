/*
 * Adds the four language component types to the registry the caller passes in, each under a string
 * equal to its class name; renaming a class does not change its string.
 */
#include "game/ui/language_components.h"

#include "engine/scene/registry.h"
#include "game/ui/language_image_component.h"
#include "game/ui/language_manager.h"
#include "game/ui/language_text_component.h"
#include "game/ui/language_text_mesh_component.h"

namespace game {

void registerLanguageComponents(eng::ComponentRegistry& registry) {
  registry.add<LanguageManager>("LanguageManager");
  registry.add<LanguageTextComponent>("LanguageTextComponent");
  registry.add<LanguageImageComponent>("LanguageImageComponent");
  registry.add<LanguageTextMeshComponent>("LanguageTextMeshComponent");
}

}  // namespace game
