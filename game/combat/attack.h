#pragma once
// attack: a melee hitbox. A trigger collider on a limb ("RightFoot" or
// "Ankle_R", by rig), on a swing weapon, on a throwable ("Rock") or on the
// helicopter's "rotor". Its owner is the Character on the hitbox's topmost
// object (none for a loose object or the rotor), its victim the Character on
// the topmost object of what it touches.
//
// While the player's swing or kick is on (Main::FirstAttack) every hitbox
// swells by 0.8 of its size per second up to nearly twice its size (within
// 1.25 s) and stays so; it shrinks back when the swing ends, or after 3.75 s
// of swelling, which also ends the swing.
//
// When it touches a collider, the first case that applies is taken:
//   1. the goat, struck by the player: 5 (a kick), 10 (the last kick, a swing);
//   2. a traffic car ("Car", "Car2"), struck by the player: fire 5, 20 (the
//      last kick) or 5 (a swing) along the hitbox's forward axis;
//   3. the rotor, the player flying the helicopter: the person hit takes 50;
//   4. a loose object flying faster than 4 m/s into a walking person other
//      than the player: 50 for a "Rock", else 5, credited to the player;
//   5. another character's strike while its `firstAttack` holds, once per
//      strike: 50 ("Swing", "Swing3" with an item), 10 ("Kick" with the foot);
//   6. a window, struck by the player's kick or swing: shattered (6 shards,
//      20 for "bigWin"), switched off, the glass sound; the player is seen
//      swinging for 1 s;
//   7. the player's blow on a person (not the one it carries): the hit table
//      in attack.cpp, a blood stain on the player first;
//   8. while the player's swing is on, a loose object struck by an owned
//      hitbox: knocked away (5 forward, 5 up), a bomb or mine armed.
// Swings ("Swing", "Swing2", "Swing3", "kama") are read on the player's
// animator layer 3, kicks ("Kick", "Kick2") and "HitterHitting" on its base
// layer; other characters strike on their base layer. Without the manager a
// hitbox does nothing.
#include <string>

#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace eng {
class BoxCollider;
class CapsuleCollider;
class ComponentRegistry;
class Rigidbody;
}  // namespace eng

namespace game {

class Character;
class Main;

class attack : public eng::Behaviour {
 public:
  eng::Ref<Main> main;
  bool firstFlag = false;
  eng::Ref<eng::Rigidbody> rb;
  eng::Ref<eng::CapsuleCollider> col1;  // the shape when it is a capsule
  float col1rad = 0;
  eng::Ref<eng::BoxCollider> col2;  // otherwise a box
  eng::Vector3 col2size;
  float timer = 1;  // growth factor, 1 at rest

  void fields(eng::FieldVisitor& v) override;
  // Finds the manager, its own rigid body and its shape at rest.
  void onCreate() override;
  void onFrame() override;
  void onTriggerEnter(eng::Collider& other) override;

 private:
  void resize(float factor);
  // The cases above; true when the contact was taken by one.
  bool strikeGoat(eng::SceneObject& root, Character* owner);
  bool strikeCar(eng::SceneObject& root, Character* owner);
  bool strikeFromRotor(eng::Collider& other, Character* owner, Character* victim);
  bool strikeAsLooseObject(eng::Collider& other, Character* owner, Character* victim);
  bool strikeAsCharacter(eng::Collider& other, Character* owner, Character* victim);
  bool strikeWindow(eng::Collider& other, Character* owner, Character* victim);
  bool strikeAsPlayer(eng::Collider& other, Character* owner, Character* victim);
  void knockLooseObject(eng::Collider& other, Character* owner, Character* victim);
};

void registerAttack(eng::ComponentRegistry& registry);

}  // namespace game
