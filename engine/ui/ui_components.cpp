/*
 * Ties each UI component type to the string name it is registered under.
 */
#include "engine/ui/ui_components.h"

#include "engine/scene/registry.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"

namespace eng {

void registerUiComponents(ComponentRegistry& registry) {
  // Scene files refer to these strings, so changing one breaks the files that use it, even if the
  // class keeps its name.
  registry.add<Canvas>("Canvas");
  registry.add<RectTransform>("RectTransform");
  registry.add<Image>("Image");
  registry.add<Text>("Text");
  registry.add<Button>("Button");
  registry.add<InputField>("InputField");
  registry.add<ScrollRect>("ScrollRect");
  registry.add<EventTrigger>("EventTrigger");
}

}  // namespace eng
