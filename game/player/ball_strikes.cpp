#include "game/player/ball_strikes.h"

#include <string>
#include <vector>

#include "engine/core/random.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/object.h"
#include "engine/scene/registry.h"
#include "game/character/character.h"
#include "game/manager/main.h"
#include "game/manager/scene_util.h"
#include "game/player/missing_once.h"

namespace game {

namespace {

// One strike: the strike sound, then the ball pushed once along the
// striker's facing plus straight up, wherever the ball now is. A ball or a
// rigid body missing from the scene is reported once per ball.
void strike(Character& c, const eng::ObjectRef& ball, const char* ballName, float forward, float up) {
  if (c.main) c.playSound(c.main->se27);
  c.isCrouch = false;
  auto* body = componentAt<eng::Rigidbody>(ball);
  if (!body) {
    static std::vector<std::string> reported;
    reportMissingOnce(reported, ballName, "ball strike: no ball with a rigid body at ", "");
    return;
  }
  const eng::Transform& self = c.transform();
  body->addForce(self.forward() * forward + eng::Vector3::up() * up, eng::ForceMode::Impulse);
}

int draw(int lo, int hi) { return eng::gameRandom().range(lo, hi); }

}  // namespace

void Character::kick() {
  const int forward = draw(5, 7);
  strike(*this, ball, "/ball", static_cast<float>(forward), static_cast<float>(draw(1, 3)));
}

void Character::punch() { strike(*this, ball2, "/ball2", static_cast<float>(draw(13, 17)), 0); }

void Character::kick2() { strike(*this, ball3, "/ball3", 3, static_cast<float>(draw(2, 5))); }

void Character::punchSound() {
  if (main) playSound(main->se27);
}

void registerBallStrikes(eng::ComponentRegistry& registry) {
  registry.extend<Character>("Character")
      .method("kick", &Character::kick)
      .method("punch", &Character::punch)
      .method("kick2", &Character::kick2)
      .method("punchSound", &Character::punchSound);
}

}  // namespace game
