// The warp, time and weather menu's buttons (group 12). The places move the
// player at once; the clock buttons change the time or jump to a phase of the
// day; the weather buttons set it. Every button but the two clock steps
// closes the panel and resumes the game. A place the scene lacks is reported
// once and nobody moves.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "game/character/character.h"
#include "game/character/walk_support.h"
#include "game/manager/main.h"
#include "game/manager/main2.h"
#include "game/manager/scene_util.h"
#include "game/player/missing_once.h"

namespace game {

namespace {

constexpr float kHour = 3600;
constexpr int kWeekendDay = 5;

// A place of the menu: a scene path (or, for the mountain, an object name),
// or a way point of Main2 when `path` is empty.
struct WarpPlace {
  int button;
  const char* path;
  int wayPoint;
};

constexpr WarpPlace kPlaces[] = {
    {3, "/WayPoint/way", -1},       {4, "/WayPoint/way2", -1},    {5, "/WayPoint/pool", -1},
    {22, "/School/shop2", -1},      {24, "/WayPoint/SpawnP", -1}, {27, "/WayPoint/home", -1},
    {32, "/WayPoint/game", -1},     {33, "/WayPoint/karate", -1}, {34, "/WayPoint/dress", -1},
    {35, "/WayPoint/teachers", -1}, {41, "/WayPoint/Gym1", -1},   {47, "/WayPoint/Cafe", -1},
    {48, "/WayPoint/nurse4", -1},   {50, "", 3},                  {51, "liftStart", -1},
    {56, "WayPoint/Playground", -1}, {58, "", 0},                 {60, "", 4},
    {61, "", 13},                   {62, "", 14},
};
constexpr int kMySeat = 2;

void reportMissing(const std::string& what) {
  static std::vector<std::string> reported;
  reportMissingOnce(reported, what, "warp menu: no ", "; nobody moves");
}

const WarpPlace* placeOf(int button) {
  for (const WarpPlace& p : kPlaces)
    if (p.button == button) return &p;
  return nullptr;
}

}  // namespace

std::optional<eng::Vector3> Main::warpDestination(int button) {
  if (button == kMySeat) {
    if (const eng::SceneObject* desk = getMyDesk(playerNo)) {
      const eng::Transform& t = desk->transform();
      return t.position() - t.forward();
    }
    reportMissing("desk of the player");
    return std::nullopt;
  }
  const WarpPlace* place = placeOf(button);
  if (!place) return std::nullopt;
  if (*place->path) {
    if (const eng::SceneObject* o = gameObject().scene().find(place->path)) return o->transform().position();
    reportMissing(place->path);
    return std::nullopt;
  }
  const Main2* pools = componentAt<Main2>(main2);
  const auto index = static_cast<std::size_t>(place->wayPoint);
  if (const eng::SceneObject* spot = pools && index < pools->wayPoints.size() ? pools->wayPoints[index].get() : nullptr)
    return spot->transform().position();
  reportMissing("way point " + std::to_string(place->wayPoint));
  return std::nullopt;
}

void Main::warpButtonClick(int b) {
  Character* player = cc.get();
  if (!player) return;
  auto closePanel = [this] {
    pause = false;
    SetActive(canvas, "Move", false);
  };
  if (b == kMySeat || placeOf(b)) {
    if (const std::optional<eng::Vector3> to = warpDestination(b)) {
      if (eng::Animator* animator = animatorOf(*player)) {
        animator->setBool("SitDown", false);
        animator->setBool("Sleep", false);
      }
      warp(player, *to);
    }
    closePanel();
    return;
  }
  switch (b) {
    case 16:  // an hour later; the panel stays open
      datetime += kHour;
      return;
    case 49:  // an hour earlier, never before midnight
      datetime = std::max(0.0f, datetime - kHour);
      return;
    case 19:
      player->clearMurderNo(playerNo);
      NextDay();
      break;
    case 28: lunchTime(); break;
    case 29: ClubTime(); break;
    case 30: AfterSchool(); break;
    case 59:
      day = kWeekendDay;
      holiday();
      break;
    case 18: break;
    case 52: Sunny(); break;
    case 53: ThunderStorm(); break;
    case 54: Rainny(); break;
    case 55:  // a sun shower: rain falls while the weather stays dry
      setSnow(0);
      whether = 0;
      showWeatherEffect("Rain Storm Parent Mobile", "RainInner", "RainOuter");
      break;
    case 57:  // a blizzard: the snow settles over time
      whether = 1;
      showWeatherEffect("Snow Blizzard Parent Mobile", "SnowInner", "SnowOuter");
      startRoutine(makeSnow().named("makeSnow"));
      break;
    default:
      return;  // only the click
  }
  closePanel();
}

}  // namespace game
