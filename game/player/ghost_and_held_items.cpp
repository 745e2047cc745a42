// Rows 10 and 11: a food handed to another online player's ghost standing
// next to the player, and the X action of the held items that have one
// (spray fire, arrows, knives, spells, the tennis serve and the ball throws).
#include <algorithm>
#include <string>
#include <string_view>

#include "engine/anim/animator.h"
#include "engine/math/quaternion.h"
#include "engine/render/text_mesh.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/ui/input_field.h"
#include "game/character/character.h"
#include "game/combat/magic.h"
#include "game/manager/main.h"
#include "game/manager/scene_util.h"
#include "game/player/action_rows.h"
#include "game/player/player_support.h"
#include "game/world/ball2.h"

namespace game {

namespace {

constexpr float kGhostReach = 0.7f;
// A spray is still accepted at a FireCount of 19 and refused at 20.
constexpr int kMostFires = 19;
constexpr float kProjectileDelay = 0.3f;
constexpr float kProjectileLife = 30;
constexpr float kSpellSeconds = 2;

// A name is one field of the server's record, whose fields are joined by
// "<>": the pair and control characters are taken out so that no name can
// forge a field of its own.
std::string asOneField(std::string_view name) {
  std::string out;
  out.reserve(name.size());
  for (std::size_t i = 0; i < name.size(); ++i) {
    // Where plain char is signed, the bytes of Chinese and other non-ASCII UTF-8 text are negative
    // and would fall below 0x20. Unsigned, they pass the control character test and stay in the
    // name.
    const unsigned char c = static_cast<unsigned char>(name[i]);
    if (c == '<' && i + 1 < name.size() && name[i + 1] == '>') {
      ++i;
      continue;
    }
    if (c < 0x20 || c == 0x7F) continue;
    out += static_cast<char>(c);
  }
  return out;
}

// A missing mesh reads as empty text, which ghostGiveRow() takes as a slot without a ghost.
std::string textOf(const eng::ObjectRef& mesh) {
  const auto* text = componentAt<eng::TextMesh>(mesh);
  return text ? text->text : std::string();
}

// The player's own name: the ghost panel's field while that panel is open,
// else the chat panel's; empty when neither is open.
std::string ownName(const Main& m, eng::Scene& scene) {
  // The ghost panel is looked up first, so its field wins when both panels are open.
  const eng::ObjectRef* field = scene.find("/Canvas/Ghost")  ? &m.GhostNameField
                                : scene.find("/Canvas/Chat") ? &m.ChatNameField
                                                             : nullptr;
  if (!field) return {};
  const auto* input = componentAt<eng::InputField>(*field);
  return input ? input->text : std::string();
}

// Needs a held item; ghostGiveRow() has checked for one. The sound comes first, so the press is
// heard even when no name is found; in that case nothing is sent and the food stays in hand.
void giveToGhost(Character& p, Main& m, std::size_t slot) {
  p.playSound(m.se22);
  const std::string name = asOneField(ownName(m, p.gameObject().scene()));
  if (name.empty()) return;
  // The name is copied because the item is deleted at the end. An apple is sent as "give,Apple".
  const std::string food = p.holdItem->name();
  m.webPosSendNow(name);
  m.webCmdSend(name, asOneField(m.netGhostLabel[slot]), "give," + food);
  p.itemDelete();
}

template <class T>
T* heldComponent(const Character& p) {
  const eng::SceneObject* held = p.holdItem.get();
  return held ? held->getComponent<T>() : nullptr;
}

// A ball thrown from the hand once its animation is not already playing.
RowOutcome throwBall(Character& p, const char* state, float pause, float release) {
  eng::Animator* animator = playerAnimator(p);
  // The trigger and the animation state share one name. A press during the animation ends the
  // frame without starting a second throw.
  if (inState(animator, {state})) return RowOutcome::endFrame;
  // heldItemRow() refuses bows, knives, wands, rackets and balls while timer4 is above 0, so this
  // spaces the throws.
  p.timer4 = pause;
  if (animator) animator->setTrigger(state);
  p.startRoutine(p.shootBall(release));
  p.AimWeaponOff();
  return RowOutcome::endFrame;
}

}  // namespace

// Offers the food to the first ghost in slot order that qualifies, not to the nearest. The prompt
// alone ends the frame, so later rows do not run while such a ghost is in reach.
RowOutcome ghostGiveRow(ActionFrame& f) {
  Character& p = f.player;
  Main& m = f.main;
  if (!p.holdItem) return RowOutcome::notApplicable;
  // A negative ghostMax is raised to 0 before the cast. Cast directly, -1 would become a huge
  // number and the minimum would let every slot through.
  const std::size_t slots = std::min<std::size_t>(static_cast<std::size_t>(std::max(m.env1.ghostMax, 0)),
                                                  m.netGhost.size());
  for (std::size_t i = 0; i < slots; ++i) {
    const eng::SceneObject* ghost = m.netGhost[i].get();
    if (!ghost || textOf(m.netGhostName[i]).empty()) continue;
    if (eng::Vector3::distance(p.transform().position(), ghost->transform().position()) >= kGhostReach) continue;
    // -1 marks a ghost with empty hands; one that already holds something is passed over.
    if (m.netGhostIsItemHave[i] != -1 || !p.isFoods(p.holdItem)) continue;
    const std::string& item = p.holdItem->name();
    if (Main::English) {
      std::string prompt = "(A)Give ";
      prompt += item;
      p.showActionText1(prompt);
    } else {
      std::string prompt = "(A)";
      prompt += item;
      prompt += "交付";
      p.showActionText1(prompt);
    }
    if (m.buttonA()) giveToGhost(p, m, i);
    return RowOutcome::endFrame;
  }
  return RowOutcome::notApplicable;
}

// Without an X press, or when the item cannot act now, the frame goes on to the later rows.
RowOutcome heldItemRow(ActionFrame& f) {
  Character& p = f.player;
  Main& m = f.main;
  eng::SceneObject* held = p.holdItem.get();
  if (!held || !m.buttonX()) return RowOutcome::notApplicable;
  const std::string& name = held->name();
  if (name == "Spraycan") {
    // Tested before timer4, so spraying is limited by the number of fires and not by the pause
    // after another action.
    if (m.FireCount > kMostFires) return RowOutcome::notApplicable;
    p.playSound(m.se33);
    p.startRoutine(m.FireSystem());
    return RowOutcome::endFrame;
  }
  if (p.timer4 > 0) return RowOutcome::notApplicable;
  if (name == "bow" || name == "ThrowingKnife") {
    const ball2* stack = heldComponent<ball2>(p);
    // zansu is the number left; at 0 or below, X does nothing here.
    if (!stack || stack->zansu <= 0) return RowOutcome::notApplicable;
    p.timer4 = 1;
    p.startRoutine(name == "bow" ? Main::setArrow(p.no, kProjectileDelay, kProjectileLife)
                                 : Main::setThrowingKnife(p.no, kProjectileDelay, kProjectileLife));
    return RowOutcome::endFrame;
  }
  if (name == "Wand") {
    const magic* wand = heldComponent<magic>(p);
    // Exactly kCost points are enough for a spell.
    if (p.mp < magic::kCost) return RowOutcome::notApplicable;
    p.timer4 = 1;
    // A wand without a magic component casts type 0.
    p.startRoutine(Main::setMagic(wand ? wand->type : 0, p.no, kProjectileDelay, kProjectileLife));
    // The effect is a child of the player and moves along with it. It goes after 2 seconds, while
    // the projectile is given a life of 30.
    if (eng::SceneObject* spell =
            instantiateNamed("VenomSpell", p.transform().position(), p.transform().rotation(), &p.transform()))
      spell->scene().destroy(spell, kSpellSeconds);
    return RowOutcome::endFrame;
  }
  if (name == "Racket") {
    eng::Animator* animator = playerAnimator(p);
    // Unlike a ball throw, a serve still playing lets the later rows run.
    if (inState(animator, {"TennisServe"})) return RowOutcome::notApplicable;
    if (animator) animator->setTrigger("TennisServe");
    p.timer4 = 4;
    p.startRoutine(p.serveTennis(5.5f));
    return RowOutcome::endFrame;
  }
  // The numbers are the pause and the release time: a basketball blocks the next action for 4
  // seconds and passes 1 to shootBall(), while the other two balls use 1 and 0.5.
  if (name == "bball") return throwBall(p, "BasketShoot", 4, 1);
  if (name == "vball") return throwBall(p, "Swing3", 1, 0.5f);
  if (name == "sball") return throwBall(p, "Kick", 1, 0.5f);
  return RowOutcome::notApplicable;
}

}  // namespace game
