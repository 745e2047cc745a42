#pragma once
// What the player's last on-foot situations share: the toilets, seats, beds,
// the stove, the bath, the locker and the posture cycle. Each of these rows
// is reached only while the player's hands hold nobody and it is not on a bus.
#include <string>
#include <vector>

#include "engine/math/vector.h"
#include "engine/scene/handle.h"
#include "game/player/action_rows.h"

namespace eng {
class SceneObject;
using ObjectRef = Ref<SceneObject>;
}  // namespace eng

namespace game {

class Character;
class Main;

// A prompt or line in English and Chinese, built once so that a prompt shown
// every frame builds no text.
struct Bilingual {
  std::string english, chinese;
};
const std::string& tr(const Bilingual& text);

// "(A)Sit down", offered by every seat but the pooled chairs.
extern const Bilingual kSitDownPrompt;

// The player drags, carries and straddles nobody and rides no bus.
bool handsFree(const Character& player);

// The index of `trigger` among `places` when its owner cell is free (-1),
// else -1; only the places the owner list covers count.
int freePlace(const std::vector<eng::ObjectRef>& places, const std::vector<int>& owners,
              const eng::SceneObject* trigger);

// `at` raised by `h` metres (lowered when negative), never below the ground.
eng::Vector3 raised(eng::Vector3 at, float h);

// Sitting down: the click, the walk stopped, crouch and (unless keepSleep)
// sleep off, seated, and the animator bool `pose` on.
void sitDown(Character& player, Main& m, const char* pose, bool keepSleep = false);

// The bladder emptied: "-N" in white, the relief sound, "good", +10 emotion.
void relieve(Character& player, Main& m);

// The bath at a bath spot (5 or 8 of the manager's points), the player not in it.
RowOutcome bathAt(ActionFrame& f, const eng::SceneObject& spot);

// The door of the player's own locker: the boys' first locker for a male
// player, the girls' locker of its number (+1) for a female one; nullptr
// (logged once) when the scene has none.
eng::SceneObject* lockerDoor(Character& player);

// The end of the on-foot chain, once no free seat is near: the own locker,
// the B posture cycle, "(A)Item equip" and "(A)Item Menu".
RowOutcome lockerPostureOrItems(ActionFrame& f);

}  // namespace game
