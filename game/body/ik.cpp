/*
 * Sets a character's hand, body and look targets during the animator's IK pass. Hand and body
 * placement come first and apply in any state, then the look is settled: none for a dead, sleeping
 * or frozen body, a forced target if there is one, otherwise the casual look.
 */
#include "game/body/ik.h"

#include <algorithm>

#include "engine/app/engine.h"
#include "engine/data/fields.h"
#include "engine/scene/object.h"
#include "engine/scene/registry.h"
#include "game/body/ik_steps.h"
#include "game/character/character.h"
#include "game/manager/main.h"

namespace game {

namespace {
constexpr float kPoolLookDown = 0.8f;
}  // namespace

void IK::fields(eng::FieldVisitor& v) {
  v("c1", c1);
  v("anim", anim);
}

void IK::SetIk3(eng::IkGoal goal, eng::Vector3 pos) {
  if (eng::Animator* a = anim.get()) ikPlace(*a, goal, pos);
}

void IK::onIK(int) {
  // Both references are found lazily, and a pass that has to look one up does nothing else, so
  // posing starts on a later pass.
  eng::Animator* a = anim.get();
  if (!a) {
    anim = gameObject().getComponent<eng::Animator>();
    return;
  }
  Character* c = c1.get();
  if (!c) {
    c1 = transform().root().gameObject().getComponent<Character>();
    return;
  }
  recordHands(*c, *a);
  const eng::Transform& root = c->transform();
  const eng::Vector3 pos = root.position();
  const eng::Vector3 forward = root.forward();
  const eng::Vector3 up = eng::Vector3::up();
  if (c->holdItem && c->holdItem->name() == "tray" && c->BikeRightGrip)
    holdTray(*c, *a, *c->holdItem.get(), c->isCrouch || c->isSleep);
  // Does not return, so a look chosen further down can still replace this one.
  if (c->isGoal && c->isAnime("SitDown2")) {
    setLook(*a, kSeatedLook);
    a->setLookAtPosition(pos + forward * 4);
  }
  if (c->inWater && c->inPool) a->setBodyPosition(pos - up * (c->isCrouch ? 1.35f : 0.8f));
  if (c->kasa) ikPlace(*a, eng::IkGoal::LeftHand, c->kasa->transform().position() - up * 0.72f - forward * 0.2f);
  if (c->isDead || c->isSleep || c->sleep || c->isRocked || c->isIced) return;
  if (c->lookTarget2 != -1) {
    if (const Character* forced = Main::rosterCharacter(c->lookTarget2); forced && forced->playerHead) {
      // Being forced to look at oneself ends the pass without falling back to the casual look.
      if (forced == c) return;
      // Eases in over about a second and stops at 1: from 0.9, a step of 0.25 gives 1, not 1.15.
      c->lookWeight = std::min(c->lookWeight + eng::engineTime().deltaTime, 1.0f);
      setLook(*a, personLook(c->lookWeight));
      a->setLookAtPosition(lookPointOf(*forced));
      return;
    }
  }
  if (Main::rosterCharacter(c->lookTarget) == c) return;
  casualLook(*c, *a, transform().position(), transform().forward(), c->inPool ? kPoolLookDown : 0);
}

void registerIK(eng::ComponentRegistry& registry) { registry.add<IK>("IK"); }

}  // namespace game
