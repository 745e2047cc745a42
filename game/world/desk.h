#pragma once
// desk: a classroom desk. `owner` is the roster number of the student who
// sits at it (-1 none): the student's own desk is given its owner when it is
// placed, and a desk placed without one takes the first student whose chair
// stands within 0.5 m. `item` is what the player has put into it (none when
// empty), which its student takes out on sitting down. `ob1` and `ob2` are
// the textbook and notebook on it: every 2 s (`timer`) the desk shows them,
// and the owner's pen, while the owner sits within 0.6 m during one of the
// six lessons and has no PE or club lesson; otherwise they are hidden.
#include "engine/data/fields.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace game {

class Main;

class desk : public eng::Behaviour {
 public:
  eng::Ref<Main> main;
  eng::ObjectRef ob1;
  eng::ObjectRef ob2;
  int owner = -1;
  float timer = 2;
  eng::ObjectRef item;

  void fields(eng::FieldVisitor& v) override;
  void onStart() override;
  void onFrame() override;

 private:
  bool inUse() const;
  void showLessonThings(bool on);
};

}  // namespace game
