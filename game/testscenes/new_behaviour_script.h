#pragma once
// `NewBehaviourScript`: an empty behaviour kept for the scenes that carry it;
// its steps do nothing.
#include "engine/scene/component.h"

namespace game::testscene {

class NewBehaviourScript : public eng::Behaviour {};

}  // namespace game::testscene
