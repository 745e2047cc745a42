// The single jump of the R button when the setting asks for jumps instead of flight.
#include "engine/app/engine.h"
#include "engine/physics/character_controller.h"
#include "engine/scene/object.h"
#include "game/character/character.h"
#include "game/manager/main.h"

namespace game {

namespace {

// A coroutine spreads the jump over frames: a 0.3 s wait, a rise of 30 frames, then a fall that
// ends on the ground or after 20 frames. isJump2 must be set before the start and is cleared after
// the fall; walkHuman in locomotion.cpp cuts walking speed to a tenth meanwhile.
constexpr int kRiseFrames = 30;
constexpr int kMostFallFrames = 20;

eng::CharacterController* controllerOf(const Character* c) {
  return c && c->cc ? c->cc->getComponent<eng::CharacterController>() : nullptr;
}

}  // namespace

eng::Routine Character::Jump(int no2) {
  const eng::Ref<Character> jumper = Main::rosterCharacter(no2);
  if (!jumper) co_return;
  if (!controllerOf(jumper.get()) || !jumper->isJump2 || jumper->isJump) {
    jumper->isJump2 = false;
    co_return;
  }
  const float r = speed;
  const eng::Vector3 f = jumper->transform().forward();
  co_await eng::seconds(0.3);
  for (int i = 0; i < kRiseFrames; ++i) {
    // The routine sleeps between frames, so the controller is looked up again each time instead of
    // keeping a pointer that may have died.
    eng::CharacterController* controller = controllerOf(jumper.get());
    if (!controller) co_return;
    const float dt = eng::engineTime().deltaTime;
    // With r = 3 this moves 4.5 units a second forward and 8 up.
    controller->move(f * ((r + 1.5f) * dt) + eng::Vector3::up() * ((r + 5) * dt));
    co_await eng::nextFrame();
  }
  for (int i = 0; i < kMostFallFrames; ++i) {
    eng::CharacterController* controller = controllerOf(jumper.get());
    if (!controller) co_return;
    const float dt = eng::engineTime().deltaTime;
    controller->move(f * ((r + 1.5f) * dt) - eng::Vector3::up() * (5 * dt));
    if (controller->isGrounded()) break;
    co_await eng::nextFrame();
  }
  if (Character* c = jumper.get()) c->isJump2 = false;
}

}  // namespace game
