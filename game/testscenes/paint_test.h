#pragma once
// `paintTest`: an empty component kept for the scenes that carry it.
#include "engine/scene/component.h"

namespace game::testscene {

class paintTest : public eng::Behaviour {};

}  // namespace game::testscene
