#pragma once
// Registers the UI component types under the names scene files use:
// "Canvas", "RectTransform", "Image", "Text", "Button", "InputField",
// "ScrollRect", "EventTrigger".
namespace eng {

class ComponentRegistry;

void registerUiComponents(ComponentRegistry& registry);

}  // namespace eng
