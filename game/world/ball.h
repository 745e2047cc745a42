#pragma once
// ball: a kicked ball ("/ball", "/ball3"). The player's "f02_h_tomoka" body
// bumping into it dribbles it: an impulse of 4 along its facing, tilted up by
// half. A kicker's body "f02_h_ragdoll" entering its trigger passes it: to the
// nearest living character 3-10 m from the ball that lies ahead of the kicker
// (the dot of the kicker's facing with the offset to it above 0.6; ties to the
// lower roster number), an impulse of 5 toward it, tilted up by half; the
// player's own kicks pass to no one. Each contact guards the next for 0.4 s.
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace eng {
class Collider;
class Rigidbody;
}  // namespace eng

namespace game {

class ball : public eng::Behaviour {
 public:
  static constexpr float kGuardSeconds = 0.4f;

  eng::Ref<eng::Rigidbody> rb;
  int preNo = -1;   // who dribbled or passed it last
  float timer = 0;  // re-trigger guard, seconds

  void fields(eng::FieldVisitor& v) override;
  void onStart() override;
  void onFrame() override;
  void onCollisionEnter(const eng::Collision& collision) override;
  void onTriggerEnter(eng::Collider& other) override;
};

}  // namespace game
