#pragma once
// bugFix: a scene behaviour that hands every active body mesh its vertex
// data again when the application is paused or resumed, for platforms that
// drop uploaded mesh data while in the background.
#include "engine/scene/component.h"

namespace eng {
class ComponentRegistry;
}

namespace game {

class bugFix : public eng::Behaviour {
 public:
  void onPause(bool paused) override;
  // Body meshes refreshed by the last pause or resume.
  int refreshed = 0;
};

// The body types the scene data names: bugFix, FigureShape, the line-up
// of looks (game/testscenes/), the model's IK pass (game/body/ik.h) and the
// spring-bone gate and solver (game/body/spring_manager.h).
void registerBodyComponents(eng::ComponentRegistry& registry);

}  // namespace game
