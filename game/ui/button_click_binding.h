#pragma once
// buttonClickBinding: the click listener of one canvas button. It holds the
// (group, number) pair fixed when it is made (a roster number instead of a
// button number for the phone rows) and reports each click of the button to
// the game manager's dispatcher, Main::onButtonClick(group, number).
//
// It sits on the button's object, so the pair can be read back from there.
// One binding per button: binding a button again adds a second listener.
#include <cstddef>
#include <initializer_list>

#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace eng {
class SceneObject;
}

namespace game {

class Main;

class buttonClickBinding : public eng::Component {
 public:
  int group = 0;
  int number = 0;
  eng::Ref<Main> main;

  void fields(eng::FieldVisitor& v) override;
  void click() const;

  // Binds the Button on `buttonObject`; nullptr (nothing bound) when the
  // object is missing or carries no Button.
  static buttonClickBinding* bind(eng::SceneObject* buttonObject, Main& main, int group, int number);
  // The buttons among the row's children, in child order, bound one each to
  // the groups given, all with `number` (the phone rows); returns how many
  // were bound (fewer when the row has fewer buttons).
  static std::size_t bindRow(eng::SceneObject& row, Main& main, std::initializer_list<int> groups, int number);
};

}  // namespace game
