#pragma once
// chair: a seat the activity routines can reserve. reserveNo holds the
// roster number of its holder (-1 free: every chair starts free); type is the
// café kind of a café seat (0 the maid café, ordering from Main::CafeFood; 1
// the fast-food counter, ordering from Main::CafeFood2).
#include "engine/data/fields.h"
#include "engine/scene/component.h"

namespace game {

class chair : public eng::Behaviour {
 public:
  int reserveNo = -1;
  int type = 0;

  void fields(eng::FieldVisitor& v) override {
    v("reserveNo", reserveNo);
    v("type", type);
  }
  void onStart() override { reserveNo = -1; }
};

}  // namespace game
