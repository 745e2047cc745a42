#pragma once
// buy: the offer of one sales spot (a scene object named "item"). `itemName`
// is what is sold, a template name or a word the player's buy action knows
// ("bullets", "arrow", "medicine", "FireWorks2" ...); `price` is in cents;
// `no` is the medicine number of a bottle sold as "medicine". Pure data.
#include <string>

#include "engine/data/fields.h"
#include "engine/scene/component.h"

namespace game {

class buy : public eng::Behaviour {
 public:
  std::string itemName;
  int price = 0;
  int no = 0;

  void fields(eng::FieldVisitor& v) override {
    v("itemName", itemName);
    v("price", price);
    v("no", no);
  }
};

}  // namespace game
