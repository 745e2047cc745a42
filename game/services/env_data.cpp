/*
 * Lists the settings record for the engine's field visitor and repairs values after a load.
 * clampLoaded changes the record in place, so it has to run after the read and before the values
 * are used as indexes or counts.
 */
#include "game/services/env_data.h"

#include "game/manager/main.h"
#include "game/services/loaded_ranges.h"

namespace game {

envData::envData() { Main::BloodOk = false; }

// The quoted names are the keys of the stored text, so renaming one loses that value from existing
// saves. BloodOK and BloodOK2 are separate entries.
void envData::fields(eng::FieldVisitor& v) {
  v("uuid", uuid);
  v("axis", axis);
  v("BloodOK", BloodOK);
  v("ZombieSpawn", ZombieSpawn);
  v("playCount", playCount);
  v("rotateSpeed", rotateSpeed);
  v("cameraSpeed", cameraSpeed);
  v("autoCameraSpeed", autoCameraSpeed);
  v("sex", sex);
  v("hairNo", hairNo);
  v("rev", rev);
  v("hairColor", hairColor);
  v("megane", megane);
  v("eyeColor", eyeColor);
  v("cosNo", cosNo);
  v("clubNo", clubNo);
  v("Fps", Fps);
  v("zombieKillerCount", zombieKillerCount);
  v("email", email);
  v("lockItem", lockItem);
  v("userName", userName);
  v("greenTimer", greenTimer);
  v("BloodOK2", BloodOK2);
  v("autoTalk", autoTalk);
  v("quality", quality);
  v("autoCam", autoCam);
  v("shadow", shadow);
  v("polMax", polMax);
  v("chatUserName", chatUserName);
  v("chatRoomNo", chatRoomNo);
  v("uniqueStr", uniqueStr);
  v("ghostMax", ghostMax);
  v("loverName", loverName);
  v("chatOnOff", chatOnOff);
  v("model", model);
  v("vol1", vol1);
  v("vol2", vol2);
  v("outline", outline);
  v("uniform", uniform);
  v("uniform2", uniform2);
  v("cars", cars);
  v("kujiTimer", kujiTimer);
  v("kujiTimer2", kujiTimer2);
  v("hatNo", hatNo);
  v("nekoMimi", nekoMimi);
  v("hairPsysics", hairPsysics);
  v("studentMax", studentMax);
  v("flyMode", flyMode);
  v("fpsMode", fpsMode);
  v("landScape", landScape);
}

void clampLoaded(envData& env) {
  constexpr const char* kRecord = "envData";
  resetChoice(kRecord, "axis", env.axis, 0, 1, 0);
  clampQuantity(kRecord, "ZombieSpawn", env.ZombieSpawn, 0, kZombiesPerHourMax);
  resetChoice(kRecord, "sex", env.sex, 0, 1, 0);
  // A choice has no nearest neighbour: model 9 becomes 0, not 3.
  resetChoice(kRecord, "model", env.model, 0, kBodyModelMax, 0);
  // A quantity does: polMax 9 becomes 5 and -2 becomes 0.
  clampQuantity(kRecord, "polMax", env.polMax, 0, 5);
  clampQuantity(kRecord, "ghostMax", env.ghostMax, 3, 10);
  // The bounds are written as floats because value and bounds must share one template type.
  clampQuantity(kRecord, "vol1", env.vol1, 0.0f, 1.0f);
  clampQuantity(kRecord, "vol2", env.vol2, 0.0f, 1.0f);
  resetChoice(kRecord, "uniform", env.uniform, 0, 10, 0);
  resetChoice(kRecord, "uniform2", env.uniform2, 0, 7, 0);
  clampQuantity(kRecord, "cars", env.cars, 0, 15);
  // kHatCount itself is valid, since 0 means no hat and the hats count from 1.
  resetChoice(kRecord, "hatNo", env.hatNo, 0, kHatCount, 0);
  // The lower end is -1 so that the "all" setting survives.
  clampQuantity(kRecord, "studentMax", env.studentMax, -1, 40);
}

}  // namespace game
