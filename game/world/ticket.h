#pragma once
// Ticket: the number printed on a clothes ticket, 1-9 for a costume of the
// store's list, 0 for a ticket without one. The shop writes it when it sells
// the ticket; an object carrying no Ticket reads as ticket 0.
#include "engine/data/fields.h"
#include "engine/scene/component.h"

namespace game {

class Ticket : public eng::Behaviour {
 public:
  int no = 0;

  void fields(eng::FieldVisitor& v) override { v("no", no); }
};

}  // namespace game
