#pragma once
// CarAI: the traffic manager on "/CarAI". `pt` holds the route points (set in
// the scene), `cars` the cars it looks after; for now it spawns none, so the
// list holds only the cars that others add.
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace eng {
class ComponentRegistry;
class SceneObject;
using ObjectRef = Ref<SceneObject>;
}  // namespace eng

namespace game {

class CarAI : public eng::Behaviour {
 public:
  std::vector<eng::ObjectRef> pt;
  std::vector<eng::ObjectRef> cars;

  void fields(eng::FieldVisitor& v) override;
};

void registerCarAI(eng::ComponentRegistry& registry);

}  // namespace game
