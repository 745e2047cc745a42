// Facing (turning the whole body about the vertical axis at once) and looking
// (naming who the head turns to), and the slow tick's look choice.
#include <cstddef>

#include "engine/anim/animator.h"
#include "engine/app/engine.h"
#include "engine/render/text_mesh.h"
#include "engine/scene/object.h"
#include "game/character/character.h"
#include "game/character/walk_support.h"
#include "game/manager/main.h"

namespace game {

namespace {

constexpr int kPlayerNo = 2;
constexpr int kBathTowelCostume = 4;

// A seated human stays seated: facing would twist it off its chair.
bool seatedHuman(const Character& c) {
  // Types from 50 up count as not seated, as does a body without an animator, so both are turned.
  if (c.type >= 50) return false;
  eng::Animator* animator = animatorOf(c);
  return animator && animator->getBool("SitDown");
}

void face(Character& c, const eng::Vector3& target) {
  eng::Transform& self = c.transform();
  // From its own position there is no direction to face, so the rotation is kept.
  if (target == self.position()) return;
  self.setRotation(yawFacing(self.position(), target, self.rotation()));
}

}  // namespace

void Character::LookAtNow(int no2) {
  // A character's own number is treated like a missing target, so nothing turns.
  const eng::SceneObject* other = no2 == no ? nullptr : rosterObject(no2);
  if (!other || seatedHuman(*this)) return;
  face(*this, other->transform().position());
}

void Character::LookAtNow(const eng::Transform& placement) {
  if (seatedHuman(*this)) return;
  face(*this, placement.position());
}

void Character::LookAtNow(eng::Vector3 pos) {
  if (seatedHuman(*this)) return;
  face(*this, pos);
}

void Character::LookAtNow(eng::SceneObject* ob) {
  if (!ob || seatedHuman(*this)) return;
  face(*this, ob->transform().position());
}

// Skips the seated test that the LookAtNow overloads make, so this turns a seated human too.
void Character::LookAtNow2(eng::Vector3 pos) { face(*this, pos); }

void Character::LookAtTarget(int no2) {
  lookTarget = no2;
  lookWeight = 0;
  lookCount = 0;
}

// Clears the first target as the second is set and restarts the weight; lookCount keeps its value,
// unlike in LookAtTarget.
void Character::LookAtTarget2(int no2) {
  lookTarget2 = no2;
  lookTarget = -1;
  lookWeight = 0;
}

void Character::LookNearestCharacter() {
  if (main && main->inPrecra) {
    lookTarget = -1;
    return;
  }
  const float dt = eng::engineTime().deltaTime;
  const int n = GetNearest0(0);
  lookableNearestNo = n;
  if (n == -1) {
    emotion -= 0.01f * dt;
    return;
  }
  const float d = getDistance(n);
  if (d < 10) emotion += 0.01f * dt;

  // FollowMe is among the excluded states because the block below sets it; without that test the
  // goal would be replanned on each later call while the player stays near.
  if (type == 0 && n == kPlayerNo && d < 10 && sex == 1 && !isCommunicate && state != static_cast<int>(st::escape) &&
      state != static_cast<int>(st::escape2) && state != static_cast<int>(st::FollowMe)) {
    const Character* player = rosterCharacter(kPlayerNo);
    if (player && player->cosNo == kBathTowelCostume && player->sex == 0 && (player->model == 0 || player->model == 1)) {
      showTalkText(Main::English ? "wow" : "哇");
      goal = nullptr;
      state = static_cast<int>(st::FollowMe);
      goalNo = kPlayerNo;
      newGoal();
    }
  }

  // Emotion rises below 10 but the look switches only below 8, so at 9 the old target stays.
  // Testing for a new target keeps the weight from restarting at zero on each call.
  if (d < 8 && n != lookTarget) {
    // The greeting needs an existing balloon with no text, so words already shown are not
    // replaced.
    const eng::TextMesh* balloon = fukidasi ? fukidasi->getComponent<eng::TextMesh>() : nullptr;
    if (balloon && balloon->text.empty() && state == static_cast<int>(st::gotoSchool))
      showTalkText(Main::English ? "Good morning" : "早上好");
    lookTarget = n;
    lookWeight = 0;
    lookCount = 0;
  }
}

}  // namespace game
