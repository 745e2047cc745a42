// The tea ceremony lesson: the shrine maiden (roster 62) kneels at the head
// of the tea room facing the class, the students kneel in one row before her,
// each at the place TaikuClass numbered it. Every 2 s each one is put back on
// its knees at its place, unless it is talking. The lesson never ends by
// itself: the next phase of the day changes the state.
#include <cstddef>

#include "engine/anim/animator.h"
#include "engine/core/random.h"
#include "engine/math/quaternion.h"
#include "engine/scene/object.h"
#include "game/activities/routine_steps.h"
#include "game/character/character.h"
#include "game/character/walk_support.h"

namespace game {

namespace {

constexpr std::size_t kTeaRoom = 22;
constexpr int kTeaTeacher = 62;
const eng::Vector3 kTeacherOffset{-2, 0, 2.2f};
const eng::Vector3 kRowStep{-0.9f, 0, 0};
constexpr float kCheckSeconds = 2;  // fixed

eng::Routine teaCeremony(Character* c) {
  const eng::Vector3 spot = wayPointPosition(c, kTeaRoom);
  const bool teacher = c->no == kTeaTeacher;
  const eng::Vector3 place = teacher ? spot + kTeacherOffset : spot + kRowStep * static_cast<float>(c->mySadohNo);
  const eng::Quaternion facing = eng::Quaternion::euler(0, teacher ? 180.0f : 0.0f, 0);
  c->speed = teacher ? 5.0f : eng::gameRandom().range(2.5f, 3.0f);
  eng::Routine walk = c->move(place, facing);
  co_await walk;
  if (eng::Animator* animator = animatorOf(*c)) animator->setFloat("speed", 0);
  for (;;) {
    if (!c->isCommunicate) {
      c->showTalkText("");
      c->transform().setPositionAndRotation(place, facing);
      if (eng::Animator* animator = animatorOf(*c)) animator->crossFade("Seiza", 0);
      c->isSitdown = true;
    }
    co_await eng::seconds(kCheckSeconds);
  }
}

}  // namespace

eng::Routine Character::stateSadouClub() { return teaCeremony(this); }

}  // namespace game
