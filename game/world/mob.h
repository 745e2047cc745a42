#pragma once
// Mob: the town's armed patrol figure, a light figure outside the roster. It
// follows the body of roster number `lookTarget` (the player) on the
// navigation mesh, turns its head to the target when 1-4 m ahead of it (at
// most four times), and once a second looks for the player: in clear sight
// (nothing of the default layer in the way, not behind it) within 15 m, it
// turns, stands, raises its gun ("Fire") and 0.5 s later fires a
// "PoliceBullet" from its muzzle at the player's hips (owner 90, which names
// no roster entry); it then stands 5 s. It keeps no health.
//
// stateSakura, endless: plan to the target's body, walk until arrived, wait
// 3-10 s (not scaled by the game speed). A target dropped (farther than 10 m
// from the head look) leaves lookTarget at -1 and the figure waits until it
// is set again. The walk is the mover's own (MoveUpdate, scaled by
// Main::speed2 and speed4); the agent is switched on only to plan and for
// the frame of the once-a-second tick. `ob` carries the animator (the figure
// itself when unset) and `gunfire` is the muzzle (the object "gunFire" below it when unset).
#include <string>

#include "engine/core/random.h"
#include "engine/math/vector.h"
#include "engine/nav/nav_mesh.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace eng {
class Animator;
class AudioSource;
class NavMeshAgent;
class SceneObject;
using ObjectRef = Ref<SceneObject>;
}  // namespace eng

namespace game {

class Main;

class Mob : public eng::Behaviour {
 public:
  static constexpr int kBulletOwner = 90;
  static constexpr float kSightRange = 15;
  static constexpr float kShotPause = 5;
  static constexpr float kShotDelay = 0.5f;

  eng::ObjectRef ob;
  eng::ObjectRef goal;
  eng::Vector3 goalPos;
  eng::Vector3 NextPos;
  int goalNo = -1;
  int index = 0;
  bool isGoal = false;
  bool isGoal2 = false;
  int length = 0;
  eng::ObjectRef gunfire;
  eng::Ref<eng::AudioSource> audioSource;
  eng::Ref<eng::Animator> anim;
  eng::Ref<eng::NavMeshAgent> agent;
  eng::NavPath path;
  bool isCrouch = false;
  float speed = 0;
  eng::Ref<Main> main;
  int lookTarget = 2;
  int lookCount = 0;
  float lookWeight = 0;
  float timer = 0;
  float timer2 = 0;
  float timer3 = 0;
  std::string ps3 = "GunFire";
  std::string ps = "Eff_Blood_1";

  void fields(eng::FieldVisitor& v) override;
  void onStart() override;
  void onFrame() override;
  void onIK(int layer) override;

  bool lookable(int no2, float maxDis);
  void LookAtNow(int no2);
  void calcPath();
  void MoveUpdate();
  void NPCfire();
  void NPCfire(int no2);
  eng::Routine stateSakura();

 private:
  eng::Random random_;  // see creature_random.h
  void setAgent(bool on);
  eng::SceneObject* bodyOf(int no) const;
};

}  // namespace game
