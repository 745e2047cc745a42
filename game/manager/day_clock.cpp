// The game clock as the status line reads it: the day rollover, the hourly
// events (the zombie wave and the fading of opinions), the sun, the sky and
// the clock hands; and the ordinal of a day number.
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/format.h"
#include "engine/core/random.h"
#include "engine/render/light.h"
#include "engine/render/render_settings.h"
#include "engine/scene/object.h"
#include "game/manager/main.h"
#include "game/manager/scene_util.h"

namespace game {
namespace {

// Turns the seconds in datetime into an hour and a minute and passes them on to whatever depends
// on the time. Main::getDatetime is the entry point and changes state as well as returning text,
// while the helpers above it hold the separate rules. preHour remembers the last hour handled, so
// the hourly events run once per change of hour however often the clock is read; a jump over
// several hours still counts as one change.
constexpr float kDaySeconds = 86400;
constexpr int kPlainZombie = static_cast<int>(CharacterType::zombie);
constexpr int kZombieGirl = static_cast<int>(CharacterType::zombieGirl);
constexpr int kFirstSpecialKind = static_cast<int>(CharacterType::crowd);

// Converted characters are of another kind and don't count towards the wave's cap.
int livingZombies() {
  int count = 0;
  for (int r = 0; r < static_cast<int>(Main::chcc.size()); ++r) {
    const Character* c = Main::rosterCharacter(r);
    if (c && !c->isDead && (c->type == kPlainZombie || c->type == kZombieGirl)) ++count;
  }
  return count;
}

// A wave of ZombieSpawn zombies, cut so that no more than min(3 x day + 5, 20) are about.
void zombieWave(Main& m) {
  if (Main::ZombieSpawn < 1 || m.noZombie) return;
  const int count = livingZombies();
  const int cap = std::min(3 * m.day + 5, 20);
  // On day 2 the cap is 11: with 8 about and ZombieSpawn 6, 14 is too many and 3 come. From day 5
  // the cap stays at 20. With more about than the cap allows, the result is negative and the loop
  // doesn't run.
  const int wave = Main::ZombieSpawn + count > cap ? cap - count : Main::ZombieSpawn;
  eng::Random& random = eng::gameRandom();
  for (int i = 0; i < wave; ++i) {
    // About three in ten are zombie girls, and none where caniOS() is false.
    const int kind = m.caniOS() && random.range(0, 9999) < 3001 ? kZombieGirl : kPlainZombie;
    m.spawn(kind);
    // The newcomer is the last entry, so its number must be read before the next spawn.
    const int no = m.chIndex - 1;
    Character* z = Main::rosterCharacter(no);
    eng::SceneObject* body = Main::rosterBody(no);
    const bool atFirstPoint = random.range(0, 9999) >= 7001;
    if (!z || !body) continue;
    // Without a spawn point the body stays where spawn left it; the offset below is added either
    // way.
    if (eng::SceneObject* point = atFirstPoint ? m.SpawnZ.get() : m.SpawnZ2.get())
      body->transform().setPosition(point->transform().position());
    Main::rollZombieNeeds(*z);
    body->transform().setPosition(body->transform().position() + m.getStartPos(body, 1.5f));
  }
}

bool takesPartInOpinions(const Character* c) {
  return c && !c->isDead && !c->isExit && c->type < kFirstSpecialKind;
}

// Every school character's opinions fade each game hour; those of the player
// fade faster, a little less for its lover.
void decayOpinions(const Main& m) {
  const int rosterSize = static_cast<int>(Main::chcc.size());
  for (int a = 0; a < rosterSize; ++a) {
    Character* holder = Main::rosterCharacter(a);
    if (!takesPartInOpinions(holder)) continue;
    // The reputation row and the roster can differ in length; the shorter one bounds the loop, so
    // both look-ups stay in range.
    const int row = std::min(rosterSize, static_cast<int>(holder->reputation.size()));
    for (int b = 0; b < row; ++b) {
      if (!takesPartInOpinions(Main::rosterCharacter(b))) continue;
      // Multiplying shrinks an opinion towards zero without changing its sign. After ten hours 100
      // has become about 90, or about 57 towards the player and 63 if the player is the holder's
      // lover.
      float factor = 0.99f;
      if (b == m.playerNo) factor = holder->lover == b ? 0.955f : 0.945f;
      holder->reputation[static_cast<std::size_t>(b)] *= factor;
    }
  }
}

float sunIntensity(float datetime) {
  // t is 1 at noon and grows by 1 for every ten hours away from it. Noon gives 1.08, clamped to 1;
  // 06:00 gives 0.69. Below 0.65, before about 05:30 and after about 18:30, the value is
  // quartered, so the light drops sharply there: midnight's 0.12 becomes 0.03.
  const float t = std::abs(43200 - datetime) / 36000 + 1;
  float s = 1.33f - 0.25f * t * t;
  if (s < 0.65f) s *= 0.25f;
  return std::clamp(s, 0.0f, 1.0f);
}

// Returns a reference into the manager, so no string is copied on each clock reading.
const std::string& skyOf(const Main& m, int hour) {
  if (hour <= 5) return m.skyboxNight;
  if (hour == 6) return m.skyboxMorning;
  if (hour <= 16) return m.skyboxDay;
  if (hour <= 18) return m.skyboxEvening;
  return m.skyboxNight;
}

void setHands(eng::SceneObject* hourHand, eng::SceneObject* minuteHand, int hour, int minute) {
  // The hour hand turns 30 degrees an hour and creeps with the minutes: 15:30 gives 465 degrees,
  // the same position as 105.
  if (hourHand)
    hourHand->transform().setLocalEulerAngles({0, 0, (static_cast<float>(hour) + static_cast<float>(minute) / 60) * 30});
  if (minuteHand) minuteHand->transform().setLocalEulerAngles({0, 0, static_cast<float>(minute) * 6});
}

}  // namespace

std::string Main::getDatetime() {
  // Subtracting a day keeps the overshoot, so 86410 becomes 10. The day goes up before the hourly
  // events, so a midnight wave already uses the new day's cap.
  if (datetime > kDaySeconds) {
    ++day;
    envSave();
    datetime -= kDaySeconds;
  }
  const int seconds = static_cast<int>(datetime);
  const int hour = seconds / 3600;
  const int minute = seconds % 3600 / 60;

  // Until loadComplete3 is set preHour stays untouched, so the first reading after that runs the
  // events if the hour differs from it.
  if (loadComplete3 && hour != preHour) {
    preHour = hour;
    zombieWave(*this);
    decayOpinions(*this);
  }

  if (auto* light = componentAt<eng::Light>(sun)) {
    light->intensity = sunIntensity(datetime);
    light->bounceIntensity = light->intensity;
  }
  // Rain (1) keeps one sky at all hours and 0 follows the hour; other values leave the sky as it
  // is.
  if (whether == 0 || whether == 1)
    if (eng::RenderSettings* settings = eng::RenderSettings::current())
      settings->setSkyMaterial(whether == 1 ? rainSkyBox : skyOf(*this, hour));

  setHands(ClockShort.get(), ClockLong.get(), hour, minute);
  // The minute hands set the count; one without a matching hour hand passes nullptr, which
  // setHands skips.
  for (std::size_t i = 0; i < ClockLong2.size(); ++i)
    setHands(i < ClockShort2.size() ? ClockShort2[i].get() : nullptr, ClockLong2[i].get(), hour, minute);

  return eng::formatZeroPadded(hour, 2) + ":" + eng::formatZeroPadded(minute, 2);
}

std::string Main::numberName(int num) {
  const char* suffix = num == 1 ? "st" : num == 2 ? "nd" : num == 3 ? "rd" : "th";
  return std::to_string(num) + suffix;
}

}  // namespace game
