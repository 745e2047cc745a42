#pragma once
// Paints the engine's canvas (every UI element the UI system lists, back to
// front) into the GUI layer's draw list. Nothing here decides what is shown
// or hit: that is the UI system's; this only draws it.
//
//   Image        a rectangle of its colour (sprites have no pictures in this
//                build; the colour is what shows)
//   Text         its text in the CJK font at fontSize canvas units, wrapped at
//                the rectangle's width on word boundaries (CJK text breaks
//                anywhere), placed by its alignment; it may run past the
//                bottom of its rectangle
//   InputField   on its object's graphic: the text, or the placeholder in
//                grey while the text is empty, in a font a little over half
//                the field's height, and a caret while focused
// Every element is clipped to its UiElement::clip (scroll views). Screen
// pixels are scaled by framebuffer / screen size when those differ.
#include <string_view>

namespace eng {

class GuiLayer;
class UiSystem;

void paintCanvas(const UiSystem& ui, GuiLayer& gui, int framebufferWidth, int framebufferHeight, int screenWidth,
                 int screenHeight);

// Black over the whole framebuffer, `text` centred on it in white.
void paintFullScreenMessage(GuiLayer& gui, int framebufferWidth, int framebufferHeight, std::string_view text);

}  // namespace eng
