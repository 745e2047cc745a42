/*
 * Carries a click from a canvas button to the game manager. bind puts the component with its
 * number pair on the button's object and adds a listener, which calls click, which calls the
 * dispatcher. bindRow repeats this over a row's children.
 */
#include "game/ui/button_click_binding.h"

#include "engine/data/fields.h"
#include "engine/scene/object.h"
#include "engine/ui/button.h"
#include "game/manager/main.h"

namespace game {

void buttonClickBinding::fields(eng::FieldVisitor& v) {
  v("group", group);
  v("number", number);
}

void buttonClickBinding::click() const {
  if (Main* m = main.get()) m->onButtonClick(group, number);
}

buttonClickBinding* buttonClickBinding::bind(eng::SceneObject* buttonObject, Main& main, int group, int number) {
  if (!buttonObject) return nullptr;
  auto* button = buttonObject->getComponent<eng::Button>();
  if (!button) return nullptr;
  auto* binding = buttonObject->addComponent<buttonClickBinding>();
  binding->group = group;
  binding->number = number;
  binding->main = &main;
  // The listener holds a reference and not the raw pointer, and does nothing when that yields no
  // binding.
  button->onClick.addListener([listener = eng::Ref<buttonClickBinding>(binding)] {
    if (const buttonClickBinding* b = listener.get()) b->click();
  });
  return binding;
}

std::size_t buttonClickBinding::bindRow(eng::SceneObject& row, Main& main, std::initializer_list<int> groups,
                                        int number) {
  const int* next = groups.begin();
  for (eng::Transform* child : row.transform().children()) {
    if (next == groups.end()) break;
    // A child without a Button uses up no group: for groups 5, 6 and children label, button,
    // button, the buttons get 5 and 6.
    if (bind(&child->gameObject(), main, *next, number)) ++next;
  }
  return static_cast<std::size_t>(next - groups.begin());
}

}  // namespace game
