#pragma once
// InputField: one line of text the player types (chat line, player name).
//
// A click focuses the field. While focused it takes the text the window
// types (UiSystem::typeText); the edit ends on submit (the return key), when
// a press lands outside the field, when another field takes the focus, or
// when the field is hidden or disabled. Every end of an edit calls the
// onEndEdit listeners once with the text.
//
// characterLimit counts characters (code points), 0 for none; it limits
// typing only, not text set by the game. placeholder is what the field shows
// while its text is empty.
#include <string>
#include <string_view>

#include "engine/data/fields.h"
#include "engine/scene/component.h"
#include "engine/ui/pointer.h"
#include "engine/ui/ui_event.h"

namespace eng {

class InputField : public Behaviour, public PointerHandler {
 public:
  std::string text;
  std::string placeholder;
  int characterLimit = 0;
  UiEvent<const std::string&> onEndEdit;

  void fields(FieldVisitor& v) override {
    v("text", text);
    v("placeholder", placeholder);
    v("characterLimit", characterLimit);
  }

  bool isFocused() const { return focused_; }
  // Takes the focus from any other field (which ends its edit).
  void focus();
  // Appends UTF-8 text as typed: within the character limit; "\b" removes the
  // last character; other control characters are dropped.
  void typeText(std::string_view utf8);
  // Ends the edit (nothing when not focused).
  void submit();

  bool handlesPointer(PointerEventType type) const override { return type == PointerEventType::PointerClick; }
  void onPointerEvent(PointerEventType type, const PointerEventData&) override {
    if (type == PointerEventType::PointerClick) focus();
  }
  void onDisable() override { submit(); }

 private:
  friend class UiSystem;
  bool focused_ = false;
};

}  // namespace eng
