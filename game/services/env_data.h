#pragma once
// envData: the settings and the player's own look and profile, saved under
// "env1". Field order is the order of the stored text and must not change.
//
// Creating one draws a fresh installation identifier for `uuid` and clears
// the manager's blood flag (Main::BloodOk); the manager sets the flag again
// from the record right after reading it. Copies leave the flag alone.
#include <array>
#include <cstdint>
#include <string>

#include "engine/data/fields.h"
#include "game/services/installation_ids.h"
#include "game/services/record_sizes.h"

namespace game {

struct envData {
  envData();

  std::string uuid = makeInstallationId();
  int axis = 0;  // pad layout: 0 "Xbox", 1 "PS4"
  bool BloodOK = false;
  int ZombieSpawn = 1;  // zombies per hour, 0..4
  int playCount = 0;
  float rotateSpeed = 1.0f;
  float cameraSpeed = 1.0f;
  float autoCameraSpeed = 0.0f;
  int sex = 0;
  int hairNo = 1;
  bool rev = false;
  int hairColor = 0;
  int megane = 0;
  int eyeColor = 0;
  int cosNo = 1;
  int clubNo = 0;
  bool Fps = false;
  int zombieKillerCount = 0;
  std::array<int, kRosterSlots> email{};     // 1: the player holds that character's account
  std::array<int, kUnlockSlots> lockItem{};  // slot lockItemNo - 2: 0 locked, 1 unlocked
  std::string userName;
  float greenTimer = 0.0f;  // boost seconds
  bool BloodOK2 = false;
  bool autoTalk = false;
  int quality = 0;
  bool autoCam = false;
  bool shadow = false;
  int polMax = 2;  // guards, 0..5
  std::string chatUserName;
  int chatRoomNo = 0;
  std::string uniqueStr;
  int ghostMax = 5;  // other players shown, 3..10
  std::string loverName;
  bool chatOnOff = false;
  int model = 0;      // body model, 0..3
  float vol1 = 1.0f;  // music volume 0..1
  float vol2 = 1.0f;  // sound-effect volume 0..1
  bool outline = false;
  int uniform = 0;   // girls' uniform, 0..10
  int uniform2 = 0;  // boys' uniform, 0..7
  int cars = 5;      // road vehicles, 0..15
  float kujiTimer = 0.0f;
  std::int64_t kujiTimer2 = 0;  // local-clock epoch seconds
  int hatNo = 0;                // 0 none, else 1..kHatCount
  int nekoMimi = 0;
  bool hairPsysics = true;
  int studentMax = -1;  // -1 all, else 10..40
  int flyMode = 0;
  int fpsMode = 0;
  bool landScape = true;

  void fields(eng::FieldVisitor& v);
};

// Brings values that index tables or drive counts back into range (logged).
void clampLoaded(envData& env);

}  // namespace game
