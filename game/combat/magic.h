#pragma once
// magic: the wand's spell ball. The launcher sets `owner` (the caster's
// roster number), `timer` (life, seconds) and `type` right after creating it
// (game/combat/thrown_weapons.cpp); a `magic` left at `owner` -1, such as the
// one the held wand carries to name its spell, never acts.
//
// It drifts along its forward axis at 1 m/s until its life runs out. Each time
// it touches a non-player body while its caster, a living character, has 10
// magic points or more, the caster pays 10 points (also when the victim's
// hit guard then ignores the hit, and for a kind with no effect) and:
//   type 0  lifts the victim (upMagic) and is spent;
//   type 1  hits it for the caster's magicLevel x 90 and is spent;
//   type 2  hits it for magicLevel x 40 and flies on to its next victim.
// A hit is getDamage2 from the caster on the touched part, pushed 10 along
// the ball's forward. The player's own bodies, and body roots without a
// character, are never touched.
#include "engine/math/vector.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace eng {
class ComponentRegistry;
}  // namespace eng

namespace game {

class Main;

class magic : public eng::Behaviour {
 public:
  static constexpr float kCost = 10;
  static constexpr float kMetresPerSecond = 1;
  static constexpr float kLiftPerFrame = 0.2f;
  static constexpr float kLiftFramesPerLevel = 40;

  int type = 0;
  int owner = -1;
  float timer = 0;
  eng::Ref<Main> main;
  bool flag = true;

  void fields(eng::FieldVisitor& v) override;
  void onStart() override;
  void onFrame() override;
  void onTriggerEnter(eng::Collider& other) override;

  // The lift of character no2, run on the spell ball: held and limp, it is
  // raised 0.2 m a frame from where it stood for 1 + its own magicLevel x 40
  // frames (to 8 m at level 1, 12 m at 1.5), then let fall from that height,
  // which the landing measures. Returned unstarted.
  eng::Routine upMagic(int no2);
};

void registerMagic(eng::ComponentRegistry& registry);

}  // namespace game
