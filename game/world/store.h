#pragma once
// Store: marks a shop building; it carries no behaviour of its own.
#include "engine/scene/component.h"

namespace game {

class Store : public eng::Behaviour {};

}  // namespace game
