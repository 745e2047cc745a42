// Three small services of the manager: the stone wall around the school
// grounds (built at once, or over frames), blood decals on the player's body
// and their removal in the bath, and a screenshot to a PNG file.
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/app/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/math/quaternion.h"
#include "engine/render/decal_set.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/window/window_service.h"
#include "game/character/character.h"
#include "game/manager/main.h"
#include "game/manager/scene_util.h"
#include "game/player/missing_once.h"

namespace game {

namespace {

constexpr std::string_view kWallTemplate = "StoneFence_Wall_LOD2";
constexpr float kWallStep = 3;
constexpr float kPaintGuardSeconds = 0.3f;

// `count` segments from (x, z), kWallStep apart along x (alongX) or z, all
// turned `yaw` degrees about the vertical.
struct WallRow {
  float x, z;
  bool alongX;
  int count;
  float yaw;

  eng::Vector3 at(int k) const {
    const float step = kWallStep * static_cast<float>(k);
    return alongX ? eng::Vector3{x + step, 0, z} : eng::Vector3{x, 0, z + step};
  }
};

// Under "/Fence2", built at once.
constexpr WallRow kFenceRows[] = {
    {-42, -124, true, 31, -90}, {-42, 33, true, 31, -90}, {-44, -122, false, 52, 0}, {50, -122, false, 52, 0}};
// Under "/SCHOOL_ALL/Fence2", over frames; the x = -44 side leaves a gap at z = -56.
constexpr WallRow kSchoolFenceRows[] = {{50, -152, false, 51, 0},
                                        {-42, -153.26f, true, 31, -90},
                                        {-42, 33, true, 31, -90},
                                        {-44, -152, false, 32, 0},
                                        {-44, -53, false, 29, 0}};

void missingOnce(std::string_view what) {
  static std::vector<std::string> reported;
  reportMissingOnce(reported, what, "", "");
}

// The wall's parent and template, logged; nullptr when either is missing.
eng::SceneObject* wallParent(std::string_view path) {
  eng::Scene& scene = eng::currentScene();
  eng::SceneObject* parent = scene.findAnyPath(path);
  const bool haveTemplate = scene.templateExists(kWallTemplate);
  std::string line = "fence: ";
  line += path;
  line += parent ? " found, " : " missing, ";
  line += kWallTemplate;
  line += haveTemplate ? " loaded" : " missing";
  eng::logMessage(line);
  return parent && haveTemplate ? parent : nullptr;
}

// Local date and time as yyyyMMddHHmmssfff.
std::string captureStamp() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  const auto millis =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm local{};
  localtime_r(&seconds, &local);
  char text[32];
  const std::size_t n = std::strftime(text, sizeof text, "%Y%m%d%H%M%S", &local);
  std::snprintf(text + n, sizeof text - n, "%03d", static_cast<int>(millis));
  return text;
}

}  // namespace

void Main::setFence() {
  eng::SceneObject* parent = wallParent("/Fence2");
  if (!parent) return;
  for (const WallRow& row : kFenceRows) {
    const eng::Quaternion turn = eng::Quaternion::euler(0, row.yaw, 0);
    for (int k = 0; k < row.count; ++k)
      if (eng::SceneObject* wall = instantiateNamed(kWallTemplate, eng::Vector3::zero(), turn, &parent->transform()))
        wall->transform().setLocalPosition(row.at(k));
  }
}

eng::Routine Main::MakeFence() {
  co_await eng::nextFrame();
  const eng::ObjectRef parent = wallParent("/SCHOOL_ALL/Fence2");
  if (!parent) co_return;
  for (const WallRow& row : kSchoolFenceRows) {
    for (int k = 0; k < row.count; ++k) {
      const eng::ObjectRef wall = parent ? instantiateNamed(kWallTemplate, eng::Vector3::zero(),
                                                            eng::Quaternion::identity(), &parent->transform())
                                         : nullptr;
      co_await eng::nextFrame();
      if (eng::SceneObject* placed = wall.get()) {
        placed->transform().setLocalPosition(row.at(k));
        placed->transform().setLocalRotation(eng::Quaternion::euler(0, row.yaw, 0));
      }
      co_await eng::nextFrame();
    }
  }
}

void Main::getBloodFlush(eng::Vector3, eng::SceneObject*) {
  if (!BloodOk || !env1.BloodOK2 || paintTimer > 0) return;
  paintTimer = kPaintGuardSeconds;
  eng::Random& random = eng::gameRandom();
  const float jx = random.range(-0.2f, 0.2f);
  const float jy = random.range(-0.5f, 0.5f);
  const float jz = random.range(-0.2f, 0.2f);
  Character* player = rosterCharacter(playerNo);
  eng::SceneObject* body = rosterBody(playerNo);
  eng::SceneObject* torso = player ? player->playerTorso.get() : nullptr;
  if (!body || !torso) {
    missingOnce("getBloodFlush: no player torso to paint");
    return;
  }
  // On the torso itself, facing the way the player faces: the decal is drawn
  // at its point, so a point in front of the body would leave it in the air.
  const eng::Vector3 point = torso->transform().position() + eng::Vector3::up() * 0.1f + eng::Vector3{jx, jy, jz};
  eng::DecalSet::on(*body).paint(Decal, point, body->transform().forward());
  ++player->bloody;
}

void Main::fullRestore() {
  if (!BloodOk || !env1.BloodOK2) return;
  if (eng::SceneObject* body = rosterBody(playerNo)) eng::DecalSet::on(*body).clearAll();
}

void Main::CaptchaScreen() {
  eng::WindowService* window = eng::Engine::current().service<eng::WindowService>();
  if (!window) {
    missingOnce("CaptchaScreen: no window");
    return;
  }
  std::string name = "cap_";
  name += captureStamp();
  name += ".png";
  window->captureNextFrame(std::filesystem::current_path() / name);
}

}  // namespace game
