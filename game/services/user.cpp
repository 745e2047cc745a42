/*
 * Maps a slot's members to their stored names and pulls loaded values back into range. clampLoaded
 * is meant for a slot that has just been read, before its numbers are used.
 */
#include "game/services/user.h"

#include <limits>

#include "game/services/loaded_ranges.h"

namespace game {

void user::fields(eng::FieldVisitor& v) {
  v("day", day);
  v("ZombieSpawn", ZombieSpawn);
  v("noZombie", noZombie);
  v("type", type);
  v("fname", fname);
  v("lname", lname);
  v("reputation", reputation);
  v("isDead", isDead);
  v("isExit", isExit);
  v("money", money);
  v("inteli", inteli);
  v("lover", lover);
  v("sex", sex);
  v("hairNo", hairNo);
  v("rev", rev);
  v("hairColor", hairColor);
  v("megane", megane);
  v("eyeColor", eyeColor);
  v("cosNo", cosNo);
  v("clubNo", clubNo);
  v("model", model);
}

void clampLoaded(user& slot) {
  // In C++ a negative day would give a negative remainder, hence the lower bound 0.
  constexpr const char* kRecord = "user";
  // The weekday is day % 7 and the zombie cap grows with the day.
  clampQuantity(kRecord, "day", slot.day, 0, std::numeric_limits<int>::max());
  clampQuantity(kRecord, "ZombieSpawn", slot.ZombieSpawn, 0, kZombiesPerHourMax);
  // The lower bound is -1, not 0, because -1 is the valid entry for no lover.
  resetChoices(kRecord, "lover", slot.lover, -1, static_cast<int>(kRosterSlots) - 1, -1);
  resetChoice(kRecord, "sex", slot.sex, 0, 1, 0);
  resetChoice(kRecord, "model", slot.model, 0, kBodyModelMax, 0);
}

}  // namespace game
