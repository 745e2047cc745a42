#pragma once
// Steps the activity routines share: a balloon line in the player's language,
// the animator's parameters, a planned walk waited to its end and the wait
// for a gesture to finish.
#include <cstddef>
#include <string>

#include "engine/math/vector.h"
#include "engine/routine/routine.h"
#include "engine/scene/handle.h"
#include "game/character/character.h"

namespace eng {
class SceneObject;
using ObjectRef = Ref<SceneObject>;
}  // namespace eng

namespace game {

class Main2;

// Hands the routine over to `next`: the dispatcher starts it on its next pass.
void handOver(Character& c, Character::st next);
// A scene object a routine needs is missing; the routine falls back.
void logNotFound(const std::string& name);
// Entry `index` of the manager's map spots (Main::points), or none (logged).
eng::SceneObject* mapPoint(const Character* c, std::size_t index);
// The way points and seat pools of "/Main2", or none.
Main2* seatPools(const Character* c);
// Entry `index` of Main2's way points (the second manager's map spots), or
// none (logged).
eng::SceneObject* wayPoint(const Character* c, std::size_t index);
// Where that way point stands, or where the character stands when it is missing.
eng::Vector3 wayPointPosition(const Character* c, std::size_t index);
// The holder of a seat or place claim, -1 when free; a claim naming a roster
// entry that is gone is given up here.
int liveHolder(int& holder);
// The English or the Chinese line, as Main::English chooses.
void sayLine(Character& c, const char* english, const char* chinese);
// Animator parameters of the character's body; nothing without an animator.
void setAnimBool(Character& c, const char* name, bool value);
void fireAnimTrigger(Character& c, const char* name);
void setAnimFloat(Character& c, const char* name, float value);
// Layer 0 switched to `state` at once.
void crossFadeNow(Character& c, const char* state);
// Both seated poses ("SitDown", "SitDown2") set or cleared.
void setSeatedPoses(Character& c, bool value);
// A changing locker's "door" swung open (local rotation (0, 90, 0), local
// position (0.015, 0, 0.523)) or shut (both zero).
void setLockerDoorOpen(eng::SceneObject& door, bool open);
// Gone for the night: isExit set (skipped by the roster loops and the
// dispatcher); with a body renderer, the body, hair and glasses renderers
// switched off and an active balloon hidden until the morning brings it back.
void leaveTheWorld(Character& c);
// A spot to sit on: its object's name contains "Chair" (classroom, staff-room
// and shop chairs do; the nurse's spot does not).
bool isChairSpot(const eng::ObjectRef& spot);

// Relief at a toilet: the white floating text "-" and the bladder's level
// as a whole number ("-92" for 92.4), the bladder emptied, the relief sound.
void emptyBladder(Character& c);

// Plans the walk to the target already set (goal, goalNo or goalPos) and
// clears both arrival flags: the walk step then raises isGoal on arrival or
// isGoal2 when the path ends short.
void startWalk(Character* c);
// startWalk, then a wait a frame at a time until one of the flags is raised.
eng::Routine walkToTarget(Character* c);
// Waits a frame at a time while layer 0 plays `state`.
eng::Routine waitWhileAnime(Character* c, std::string state);
// The change at an open locker: a girl first into the bath towel ("I changed
// to bath towel", a game wait of 5 s + 1), then the school uniform ("I
// changed to uniform").
eng::Routine changeIntoUniformAtLocker(Character* c);
// The walk to the student's own changing locker (changingLockerPath) and
// its opening: to 0.5 m in front of it, a walk that ends short planned again
// after a game wait of 5 s + 1 without limit; the locker faced, carried bags
// let go when `dropBags`, the door swung open and a game wait of 5 s + 1.
// `door` is left holding the door. A missing locker or door is logged and
// its steps are skipped: without its locker the student stays where it is.
eng::Routine openOwnLocker(Character* c, bool dropBags, eng::ObjectRef* door);
// A goodbye to the nearest character, its gesture ("Greet2") waited to its
// end and a game wait of 2-4 s after it; nothing when nobody is near.
eng::Routine sayGoodbye(Character* c);

}  // namespace game
