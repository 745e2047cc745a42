#pragma once
// cat: the cat on "/cat", living around "/WayPoint/home". stateCat, endless,
// chooses where to go: to the player when the player is 4-25 m away and the
// cat within 40 m of home (to a spot about 2 m from the player, which it
// re-aims every 3 s while the player moves on by more than 1 m), otherwise a
// stroll (30 % back home, else a spot about 2 m away). After a walk (at most
// 10 s of waiting, the mover walks on) it mews now and then (10 %; the clip
// se26 within 5 m of the player) and turns to the player, then rests 1-3 s
// after coming over or 3-10 s after a stroll. Pauses divide by Main::speed4.
//
// The mover walks the planned corners at d m/s for a goal d metres away
// (clamped to 1..3; "Run" from 2.5, else "Walk"), scaled by Main::speed4, and
// stands still while the game is paused, at the top menu, or before the cast
// exists. The navigation agent is switched on only while a path is planned.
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

class cat : public eng::Behaviour {
 public:
  static constexpr float kFollowMin = 4, kFollowMax = 25, kHomeReach = 40;
  static constexpr float kReaimSeconds = 3;
  static constexpr float kWalkBudget = 10;
  static constexpr float kArrive = 0.25f;

  eng::Ref<Main> main;
  eng::Ref<eng::AudioSource> audioSource;
  eng::Ref<eng::Animator> anim;
  eng::Ref<eng::NavMeshAgent> agent;
  eng::ObjectRef mesh;
  eng::ObjectRef goal;  // followed (the player's body) or none
  eng::Vector3 goalPos;
  eng::Vector3 goalBias;
  eng::NavPath path;
  int index = 0;
  eng::Vector3 homePos;
  bool isGoal = true;
  float distHome = 0;
  float distOwn = 0;
  float timer2 = kReaimSeconds;

  void fields(eng::FieldVisitor& v) override;
  void onStart() override;
  void onFrame() override;

  void calcPath();
  eng::Vector3 getEscapePos(eng::Vector3 pos0, float dis);
  void LookAtNow();
  void playSound(const std::string& clip);
  eng::Routine stateCat();

 private:
  eng::Random random_;  // see creature_random.h
  eng::SceneObject* playerBody() const;
  void measure(const eng::SceneObject& player);
  void setAgent(bool on);
  bool hasCorners() const { return !path.corners.empty(); }
  eng::Routine walkToGoal();
};

}  // namespace game
