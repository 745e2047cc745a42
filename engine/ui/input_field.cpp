/*
 * Applies typed characters to the text and ends an edit at most once per focus, going through the
 * UiSystem service for focus when the engine has one.
 */
#include "engine/ui/input_field.h"

#include "engine/app/engine.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/utf8.h"

namespace eng {

void InputField::focus() {
  if (!isActiveAndEnabled()) return;
  if (UiSystem* ui = gameObject().scene().engine().service<UiSystem>())
    ui->setFocus(this);
  else
    focused_ = true;
}

void InputField::typeText(std::string_view utf8) {
  std::size_t length = utf8Length(text);
  for (char32_t c : decodeUtf8(utf8)) {
    if (c == U'\b') {
      if (length > 0) {
        utf8PopBack(text);
        --length;
      }
      continue;
    }
    if (c < 0x20 || c == 0x7F) continue;
    // Skips rather than stops, so a later "\b" still counts: "abcd\b" into an empty field with
    // limit 3 leaves "ab".
    if (characterLimit > 0 && length >= static_cast<std::size_t>(characterLimit)) continue;
    appendUtf8(text, c);
    ++length;
  }
}

void InputField::submit() {
  if (!focused_) return;
  // Cleared before the listeners run, so a submit() from one of them returns at once.
  focused_ = false;
  // Listeners often clear the field; each of them hears the text as submitted.
  const std::string submitted = text;
  onEndEdit.invoke(submitted);
}

}  // namespace eng
