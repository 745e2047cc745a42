#pragma once
// BillBoard: a marker behaviour placed on scene objects; it has no steps.
#include "engine/scene/component.h"

namespace game {

class BillBoard : public eng::Behaviour {};

}  // namespace game
