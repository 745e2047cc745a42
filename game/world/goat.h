#pragma once
// Goat: the goat in its pen ("/goat"). stateGoat, one pass a frame, endless:
//   0 wandering: walks to a random point up to 10 m off (redrawn while a wall
//     is in the way, at most 100 times); at the point it idles 4-15 s now and
//     then (20 %), else picks the next;
//   1 feed noticed (its sensor `esa` saw it): a bleat and 2.5 x the speed;
//   2 going for the feed: it walks at the feed at its own height; within 0.6 m
//     and with the feed less than 1 m above or below it eats: the feed taken
//     out of whoever holds it, put down before the goat and eaten for 5 s,
//     which restores full health and the walking speed of 1 m/s; feed that
//     disappears sends it back to 0;
//   3 dead, for good.
// getDamage: a hit plays "hit", costs health, speeds the goat by 1.3 and cuts
// an idle or a meal short (a meal cut short still restores it); at 0 it dies.
// When blood is on every hit bleeds, the dead goat's too. Walking turns at
// 2 x speed and moves at speed m/s; neither follows the game speed. The clips
// ("hit", "die", "eat", "Idle_1.001", "Arm_goatwalk") play through the goat's
// animator.
#include "engine/core/random.h"
#include "engine/math/vector.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace eng {
class Animator;
class ComponentRegistry;
class SceneObject;
using ObjectRef = Ref<SceneObject>;
}  // namespace eng

namespace game {

class Main;

class Goat : public eng::Behaviour {
 public:
  static constexpr float kEatReach = 0.6f;
  static constexpr float kEatHeight = 1;
  static constexpr float kMealSeconds = 5;

  eng::Ref<Main> main;
  eng::Ref<eng::Animator> anim;
  float speed = 1;
  eng::Vector3 goal;
  float hp = 30;
  float hpMax = 30;
  float timer = 0;
  eng::ObjectRef esa;  // the feed it goes for
  int state = 0;       // 0 wandering, 1 feed noticed, 2 going for it and eating, 3 dead

  void fields(eng::FieldVisitor& v) override;
  void onStart() override;
  // A hit of `damage` at `pos` (melee hits their damage, bullets 5).
  void getDamage(float damage, eng::Vector3 pos);
  eng::Routine stateGoat();

 private:
  eng::Random random_;  // see creature_random.h
  void play(const char* clip);
  void newGoal();
  // The feed out of the hand of whoever holds it.
  void takeFeedFromHolder();
  eng::Routine eat();
  eng::Routine idle();
  // One frame of walking toward `goal`.
  void walk();
};

// Goat and esa, the goat's feed sensor.
void registerGoat(eng::ComponentRegistry& registry);

}  // namespace game
