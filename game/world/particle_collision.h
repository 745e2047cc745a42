#pragma once
// ParticleCollision: on a rain particle system whose drops collide. When a
// drop hits a roof while the player carries no umbrella, the inner rain
// around the camera (Main::RainInner) stops, since the player is under cover;
// the weather starts it again with the next rain. "onParticle" is logged at
// most once a second, and "Inner stop" once per stop.
#include <string_view>

#include "engine/scene/component.h"

namespace game {

class ParticleCollision : public eng::Behaviour {
 public:
  static constexpr std::string_view kRoofs[] = {"TopFloor_Merged", "Roof", "R001", "gym", "bus",
                                                "FLOOR02_ROOMS_A_Merged"};
  static constexpr double kLogInterval = 1;  // seconds

  void onParticleCollision(eng::SceneObject& other) override;

 private:
  double lastLogged_ = -1e9;
};

}  // namespace game
