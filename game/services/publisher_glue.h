#pragma once
// The publisher's host-app glue: the components that call the host app
// (engine/host/host.h) from menu buttons and carry its answers. None of them
// is in the school scene; a publisher's start and menu scenes hold them.
#include "engine/data/fields.h"

namespace eng {
class ComponentRegistry;
}

namespace game {

// Shows or hides a scene-set object; an unset or destroyed one is left alone.
void setObjectActive(const eng::ObjectRef& object, bool active);

// The glue components with their button and answer methods by name.
void registerPublisherGlue(eng::ComponentRegistry& registry);

}  // namespace game
