#pragma once
// baseBall: the ball of the batting game ("/baseball_stadium01/baseball",
// the manager's baseBall): a kinematic body with a trigger sphere that moves
// by its own velocity `speed` (m/s, set by the pitcher), and the pitch count
// kept in the manager (stateBaseBall, strikeBall, unfairBall, outCount,
// homeRun). Nothing runs while there is no pitcher or no ball in play
// (stateBaseBall 0).
//
// Phases: 1 pitched (flies straight), 2 swing under way or missed, 3 batted,
// 4 foul territory, 5 bounced; 3-5 fall at 0.71 m/s^2 above 0.1 m. The ball
// never sinks below 0.1 m; below 0.15 m/s the play ends (a foul adds a strike
// while there are fewer than two; otherwise the batter's counts reset).
//
// Every contact of a kinematic trigger body is a trigger contact, so the
// ground, infield, mound, nets and zones are all met in onTriggerEnter; the
// outfield "Ground" slows the ball by 5 % each physics step it stays in.
//
// The bat ("bat0") meeting the ball in phase 2 decides the hit: a power from
// the player's sex and body model, scaled by how far the ball is from the bat
// and by the bat's heading (the timing), and a direction from that heading; a
// power of 2.5 or more hits 70 % of the time (phase 3, clip se27), anything
// else misses and the ball flies on to the catcher.
#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace eng {
class Collider;
}  // namespace eng

namespace game {

class Main;

class baseBall : public eng::Behaviour {
 public:
  static constexpr float kFloor = 0.1f;
  static constexpr float kStopSpeed = 0.15f;
  static constexpr float kFall = 0.71f;
  static constexpr float kHitPower = 2.5f;

  eng::Vector3 speed;  // m/s
  eng::Ref<Main> main;

  void fields(eng::FieldVisitor& v) override;
  void onStart() override;
  void onFrame() override;
  void onTriggerEnter(eng::Collider& other) override;
  void onTriggerStay(eng::Collider& other) override;

  // The swing's power before the random factor: by sex and body model, the
  // ball's distance from the bat (m) and the bat's heading (degrees, which
  // the timing bands shift into the returned direction).
  struct Swing {
    float power;
    float heading;
  };
  static Swing swingPower(int sex, int model, float distance, float heading);

 private:
  bool inPlay() const;
  void bat(eng::SceneObject& batObject);
  void strike();
  void foul();
};

}  // namespace game
