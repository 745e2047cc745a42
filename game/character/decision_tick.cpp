// The decision tick: how the timetable reaches each character between the
// manager's phase pushes. Near the camera it runs ten times a second, far away
// every five seconds; each run is a handful of field tests.
#include <array>
#include <cstddef>
#include <string>

#include "engine/anim/animator.h"
#include "engine/app/engine.h"
#include "engine/core/log.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "game/character/character.h"
#include "game/character/club_table.h"
#include "game/character/walk_support.h"
#include "game/manager/main.h"

namespace game {

namespace {

using st = Character::st;

bool is(int state, st value) { return state == static_cast<int>(value); }

// Seconds to the next tick by the distance to the camera (metres).
float tickPeriod(float distCamera) {
  if (distCamera < 4) return 0.1f;
  if (distCamera < 6) return 0.2f;
  if (distCamera < 10) return 0.5f;
  if (distCamera < 15) return 1.3f;
  if (distCamera < 20) return 2.0f;
  return 5.0f;
}

// Half-open spans of Main::datetime in which lessons are held.
constexpr std::array<std::array<float, 2>, 6> kClassPeriods{{
    {28800, 30600}, {32400, 34200}, {36000, 37800}, {39600, 41400}, {46800, 48600}, {50400, 52200}}};

bool inClassPeriod(float datetime) {
  for (const auto& period : kClassPeriods)
    if (datetime >= period[0] && datetime < period[1]) return true;
  return false;
}

constexpr float kMorningFrom = 25200;  // 07:00
constexpr float kLessonsFrom = 28800;  // 08:00
constexpr float kClubsFrom = 52200;    // 14:30
constexpr float kEveningFrom = 64800;  // 18:00
constexpr float kNightUntil = 21600;   // 06:00

// Chair k of the staff room for the homeroom teacher TeacherStartNo + k.
eng::ObjectRef staffRoomChair(int k) {
  const std::string path =
      k == 0 ? std::string("/School/TeacherRoom/Chair") : "/School/TeacherRoom/Chair (" + std::to_string(k) + ")";
  eng::SceneObject* chair = eng::Engine::exists() ? eng::currentScene().find(path) : nullptr;
  if (!chair) eng::logWarning("class pull: no place " + path);
  return chair;
}

}  // namespace

void Character::stateCheckUpdate() {
  if (!main || !inClassPeriod(main->datetime)) return;
  if (!is(state, st::freetime) || (type != 0 && type != 1)) return;
  state = static_cast<int>(st::gotoClassRoom);
  const int seat = no - Main::TeacherStartNo;
  if (seat < 0 || seat > 5)
    goal = getMyDesk(no);
  else
    goal = staffRoomChair(seat);
  goalNo = -1;
  newGoal();
}

bool Character::decisionTick() {
  // A pose flag left over from a cleaning-time pose.
  const bool handsFree = no == playerNo ? !holdItem : type == 0 && !tempItem;
  if (handsFree) {
    eng::Animator* animator = animatorOf(*this);
    if (animator && animator->getBool("Sanity")) animator->setBool("Sanity", false);
  }

  if (lover >= 0 && rosterRowValue(reputation, lover) <= 0) {
    if (Character* partner = rosterCharacter(lover); partner && partner->lover == no) partner->lover = -1;
    lover = -1;
  }

  // The timetable checks read the manager's clock; a body without one only re-arms.
  if (main) {
    const float now = main->datetime;
    if (no != playerNo && (is(state, st::freetime) || is(state, st::gotoGate)) && type == 0 &&
        now >= kMorningFrom && now < kLessonsFrom && !isUniform(no))
      setSchoolUniform();

    stateCheckUpdate();

    const ClubRow* club = clubRowOf(clubNo);
    if (type == 0 && now >= kClubsFrom && now < kEveningFrom && club && is(state, st::freetime)) {
      const int needed = club->costumeFor(sex);
      if (needed == 0 || cosNo == needed) {
        state = static_cast<int>(club->activity);
        newGoal();
      }
    }

    if (type <= 5 && is(state, st::freetime) && (now >= kEveningFrom || now < kNightUntil) && shoes == 1) {
      state = static_cast<int>(st::gotoGate2);
      newGoal();
      return false;
    }
  }

  timer5 = tickPeriod(distCamera);

  // The agent acts for this one frame: the next frame's driver switches it off first.
  if (isNoNavMesh || !isNoRagDoll || isJump || isJump2 || isSitdown || useLOD > 2) return true;
  auto* navigation = agent ? agent->getComponent<eng::NavMeshAgent>() : nullptr;
  const auto* body = rb ? rb->getComponent<eng::Rigidbody>() : nullptr;
  const bool drawnOrOnPatrol = isRendere || type == static_cast<int>(CharacterType::guard) ||
                               type == static_cast<int>(CharacterType::maid);
  if (navigation && !navigation->enabled() && !isSakamichi && body && body->isKinematic() && !isAnime("SitDown") &&
      !isGoal && drawnOrOnPatrol) {
    navigation->setEnabled(true);
    navigation->updatePosition = true;
    navigation->updateRotation = true;
  }
  return true;
}

}  // namespace game
