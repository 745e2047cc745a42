// The end of a game: the moment the player is caught or dies (onlookers come
// over, the HUD is cleared, the caught player kneels), then one of two screens
// each frame until button A loads the scene again. The screens save nothing.
#include <array>
#include <string>

#include "engine/anim/animator.h"
#include "engine/app/engine.h"
#include "engine/host/host.h"
#include "engine/physics/character_controller.h"
#include "engine/scene/object.h"
#include "game/activities/routine_steps.h"
#include "game/character/character.h"
#include "game/character/walk_support.h"
#include "game/combat/incident_support.h"
#include "game/manager/main.h"
#include "game/manager/scene_util.h"
#include "game/services/advertising_system.h"

namespace game {

namespace {

using st = Character::st;

// The range handed to lookable when GameOver0 decides which characters come over.
constexpr float kOnlookerMetres = 15;
// How far down GameOver moves a character caught in mid-jump, in one single step.
constexpr float kLandingDrop = 2;

// The screens' texts, built once: they are shown every frame.
const std::string kDiedE = "Game over\nYou died\n(A)Try Again";
const std::string kDiedC = "游戏结束\n你死了\n(A)重新开始";
const std::string kArrestedE = "GAME OVER\nYou were Arrested\n(A)Try Again";

// The Chinese arrest screen by capture reason (0-5), the last for any other reason.
const std::array<std::string, 7>& arrestedChinese() {
  // Built on the first call and kept for the rest of the run, so arrestedText can hand out a
  // reference to an entry without copying it.
  static const std::array<std::string, 7> texts = [] {
    const std::array<const char*, 7> reasons = {"违反", "接吻", "侵入厕所", "武器使用", "窃盗", "更衣室入侵", "不明"};
    std::array<std::string, 7> built;
    for (std::size_t i = 0; i < reasons.size(); ++i) {
      built[i] = "游戏结束\n你被抓住了(";
      built[i] += reasons[i];
      built[i] += ")\n(A)开始";
    }
    return built;
  }();
  return texts;
}

const std::string& arrestedText(int captureReason) {
  if (Main::English) return kArrestedE;
  const auto& texts = arrestedChinese();
  // The last entry is the fallback, so seven texts make 0 to 5 the known reasons. Reason 3 picks
  // texts[3], while -1, 6 and 40 all pick texts[6]. A new reason must go in before the last entry.
  const bool known = captureReason >= 0 && captureReason < static_cast<int>(texts.size()) - 1;
  return texts[known ? static_cast<std::size_t>(captureReason) : texts.size() - 1];
}

// What both screens hide each frame: the sniper view, the scope and phone
// frames and, outside a conversation, the talk panel.
void hideViewsAndPanels(Character& player, Main& m) {
  m.isSniper = false;
  setActiveIfChanged(m.ScopeFrame, false);
  setActiveIfChanged(m.SmartPhoneFrame, false);
  if (!player.isCommunicate) setActiveIfChanged(m.talkWindow, false);
}

// Leaves showActionText1 alone, because that is the line both screens write their own text to.
void clearPromptLines(Character& player) {
  static const std::string none;
  player.showActionText(none);
  player.showActionText2(none);
  player.showActionStatic(none);
  player.showMessage(none);
}

// The exists() test comes before current(), so without an engine the button press does nothing.
void reloadOnButtonA(Main& m) {
  if (m.buttonA() && eng::Engine::exists()) eng::Engine::current().requestSceneReload();
}

}  // namespace

// Calls the onlookers over first, then clears the view, the movement input and the held item, and
// last puts a living character into the caught pose. A character that is not of a human kind draws
// no onlookers but still goes through the rest.
void Character::GameOver0() {
  if (isHumanKind(type)) {
    const eng::Vector3 here = transform().position();
    const int count = static_cast<int>(Main::chcc.size());
    for (int i = 0; i < count; ++i) {
      // Empty, dead and departed entries come back as nullptr, so none of them is called over.
      Character* c = livingEntry(i, "roster");
      if (!c || c == this || !isHumanKind(c->type)) continue;
      // Characters already on their way to a capture or a body keep that task; setting Call here
      // would overwrite it.
      if (c->state == static_cast<int>(st::gotoCapture) || c->state == static_cast<int>(st::gotoAccident)) continue;
      if (!c->lookable(no, kOnlookerMetres)) continue;
      c->state = static_cast<int>(st::Call);
      // With goal emptied and goalNo at -1, goalPos alone names the destination: the place where
      // this character stood when the loop began. newGoal comes after all these fields are set.
      c->goal = {};
      c->reportNo = no;
      c->goalPos = here;
      c->goalNo = -1;
      c->newGoal();
      if (c->isKind(CharacterType::student)) {
        if (isDead)
          sayLine(*c, "Are you OK?", "大丈夫？");
        else
          sayLine(*c, "It's terrible.", "好过分哦");
      }
    }
  }

  // Without a Main only the sound, sniper view and frames are skipped; the steps below still run.
  if (Main* m = main.get()) {
    m->stopSound2();
    m->isSniper = false;
    setActiveIfChanged(m->ScopeFrame, false);
    setActiveIfChanged(m->SmartPhoneFrame, false);
  }
  itemWindow = false;
  setActiveIfChanged(PanelImage, false);
  ax = 0;
  ay = 0;
  speed = 0;
  ItemDrop();
  setActiveIfChanged(crosshair, false);
  setActiveIfChanged(crosshair2, false);
  gunLine({}, {});

  if (!isDead) {
    if (!isMobile) {
      if (eng::Animator* animator = animatorOf(*this)) {
        // The walking, crouching and aiming parameters are reset before APPREHENDED is set, so
        // they do not compete with the caught pose.
        animator->setFloat("speed", 0);
        animator->setBool("Crouch", false);
        animator->setBool("Aim", false);
        animator->setBool("AimP", false);
      }
      // A character already in SitDown keeps that pose: neither isCrouch nor APPREHENDED is
      // touched.
      if (!isAnime("SitDown")) {
        isCrouch = true;
        setAnimBool(*this, "APPREHENDED", true);
      }
    }
    sayLine(*this, "I'm sorry", "对不起");
  }
  clearPromptLines(*this);
}

// The death screen, redrawn on each call. Without a Main it returns before the button is read.
void Character::GameOver2() {
  Main* m = main.get();
  if (!m) return;
  playerStatusUpdate();
  hideViewsAndPanels(*this, *m);
  BaloonUpdate();
  clearMurderNo(playerNo);
  m->stopSound2();
  clearPromptLines(*this);
  if (Main::English) {
    showActionText1(kDiedE);
  } else {
    AdvertisingSystem::ADShowNative();
    showActionText1(kDiedC);
  }
  reloadOnButtonA(*m);
}

void Character::GameOver() {
  Main* m = main.get();
  if (!m) return;
  hideViewsAndPanels(*this, *m);
  BaloonUpdate();
  playerStatusUpdate();
  // Brings a character caught in mid-jump down once: clearing isJump keeps later frames from
  // repeating the drop. While the controller is absent or disabled isJump stays set, so the
  // landing is tried again on the next call.
  if (!isMobile && isJump) {
    auto* controller = componentAt<eng::CharacterController>(cc);
    if (controller && controller->enabled()) {
      isJump = false;
      if (eng::Animator* animator = animatorOf(*this)) animator->setInteger("FlyMove", 0);
      controller->move(eng::Vector3::down() * kLandingDrop);
    }
  }
  showActionText1(arrestedText(captureReason));
  // isDie serves as a latch: the screen runs every frame, but the host gets ShowLose once. In
  // English the call is not made and isDie is left as it was.
  if (!Main::English && !isDie) {
    eng::host().call("ShowLose");
    isDie = true;
  }
  reloadOnButtonA(*m);
}

}  // namespace game
