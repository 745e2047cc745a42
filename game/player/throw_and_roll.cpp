// The player's two overhand releases: the dragged body thrown, the held item
// rolled along the ground. Both swing "Swing3" and let go at a fixed moment
// of it.
#include "engine/anim/animator.h"
#include "engine/physics/rigidbody.h"
#include "engine/routine/routine.h"
#include "engine/scene/object.h"
#include "game/body/item_release.h"
#include "game/character/character.h"
#include "game/manager/main.h"
#include "game/player/player_support.h"

namespace game {

namespace {

constexpr float kThrowRelease = 0.4f;  // seconds into the swing
constexpr float kRollRelease = 0.9f;
constexpr float kThrowForward = 170;  // impulse, N s, on each of hip and torso
constexpr float kThrowUp = 60;
constexpr float kRollForward = 25;
constexpr float kRollDown = 4;

void pushBone(const eng::ObjectRef& bone, const eng::Vector3& impulse) {
  eng::SceneObject* o = bone.get();
  if (auto* body = o ? o->getComponent<eng::Rigidbody>() : nullptr) body->addForce(impulse, eng::ForceMode::Impulse);
}

}  // namespace

eng::Routine Character::BodyThrow() {
  if (isDrag < 0) co_return;
  // Stopped between the swing and the release, the body is let go so that it
  // never stays joined to the hand of a player who no longer drags it.
  const eng::Ref<Character> self{this};
  eng::StopGuard letGo = eng::onStop([self] {
    Character* p = self.get();
    if (!p || p->isDrag < 0) return;
    p->dragDisConnect(p->isDrag);
    p->isDrag = -1;
  });
  isCrouch = false;
  eng::Animator* animator = playerAnimator(*this);
  if (animator) animator->setBool("Crouch", false);
  co_await eng::nextFrame();
  if ((animator = playerAnimator(*this))) animator->setTrigger("Swing3");
  co_await eng::nextFrame();
  co_await eng::seconds(kThrowRelease);
  letGo.disarm();
  // A body let go meanwhile (dropped, or its hold lifted) is not thrown.
  if (isDrag < 0) co_return;
  const int thrown = isDrag;
  dragDisConnect(thrown);
  isDrag = -1;
  Character* body = Main::rosterCharacter(thrown);
  if (!body) co_return;
  const eng::Vector3 impulse = transform().forward() * kThrowForward + eng::Vector3::up() * kThrowUp;
  pushBone(body->playerHipmaster, impulse);
  pushBone(body->playerTorso, impulse);
}

eng::Routine Character::ItemRolling() {
  if (!holdItem) co_return;
  // While the swing plays no item situation sees the item in the hand.
  isItemHave = -1;
  co_await eng::nextFrame();
  if (eng::Animator* animator = playerAnimator(*this)) animator->setTrigger("Swing3");
  co_await eng::nextFrame();
  co_await eng::seconds(kRollRelease);
  eng::SceneObject* item = holdItem.get();
  if (!item) co_return;
  detachFirstColliderSolid(*item);
  if (auto* body = item->getComponent<eng::Rigidbody>()) {
    body->setKinematic(false);
    body->addForce(transform().forward() * kRollForward + eng::Vector3::down() * kRollDown, eng::ForceMode::Impulse);
  }
  isItemHave = -1;
  holdItem = {};
}

}  // namespace game
