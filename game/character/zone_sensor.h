#pragma once
// water: the small trigger sensor every body carries at its feet. The scene
// marks places with named trigger volumes; when the sensor enters or leaves
// one, the sensor sets or clears the character's matching flag (toilets, the
// girls' dressing area, the basement, the pool and its water), puts a student
// into a swimsuit while in the pool area, starts a game of baseball when the
// player steps into the batter's box holding the bat, and sets off a land mine
// that anyone but the player treads on. Other code only reads the flags.
//
// Volumes are told apart by their object's name only; any other name is
// ignored. A sensor whose root object carries no Character, or a scene
// without "/Main", does nothing.
//
// Swimsuits are a look only: cosNo keeps the real costume, which leaving the
// pool area ("poolInTrigger") puts back. inPool is set by any of the three
// pool volumes and cleared only by leaving "poolInTrigger"; inWater is cleared
// by leaving "waterCollider", isSwim by leaving "swimCollider".
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace eng {
class Collider;
class ComponentRegistry;
class SceneObject;
using ObjectRef = Ref<SceneObject>;
}  // namespace eng

namespace game {

class Character;
class Main;

class water : public eng::Behaviour {
 public:
  // Swimsuit costume numbers by sex.
  static constexpr int kMaleSwimsuit = 1;
  static constexpr int kFemaleSwimsuit = 3;
  // A pitcher is chosen among the people nearer than this to the batter (metres).
  static constexpr float kPitcherReach = 10;

  eng::ObjectRef root;       // the root object of the body the sensor belongs to
  eng::Ref<Character> cc;    // the character on that root
  eng::Ref<Main> main;       // the game manager at "/Main"

  void fields(eng::FieldVisitor& v) override;
  void onStart() override;
  void onTriggerEnter(eng::Collider& other) override;
  void onTriggerExit(eng::Collider& other) override;

 private:
  bool isPlayer() const;
  void enterBatterBox();
  void leaveBatterBox();
  // The first human near the batter (in roster order) is asked to pitch.
  void findPitcher();
};

// The sensor and the mines it sets off.
void registerZoneSensor(eng::ComponentRegistry& registry);

}  // namespace game
