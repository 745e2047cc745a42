// Rows 3 and 4: the card game, which owns the frame while it is played, and
// the item window, the small menu for the item in the player's hand: drop,
// throw or roll it, stow it or swap it with the stowed one, eat or drink it,
// look through a sniper scope, start a card game.
#include <string>
#include <string_view>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/ui/image.h"
#include "game/character/character.h"
#include "game/manager/main.h"
#include "game/manager/scene_util.h"
#include "game/player/action_rows.h"
#include "game/player/player_support.h"
#include "game/world/trump.h"

namespace game {

namespace {

constexpr int kTrayMeal = 150;  // cents
constexpr float kScopeShotPause = 1;
constexpr int kPlayersTurn = 0;
constexpr int kTableWaits = 3;

const char* tr(const char* english, const char* chinese) { return Main::English ? english : chinese; }

void showScope(Main& m, bool on) {
  if (auto* image = componentAt<eng::Image>(m.ScopeFrame)) image->setEnabled(on);
}

void closeWindow(Character& p) {
  p.itemWindow = false;
  setActiveIfChanged(p.PanelImage, false);
}

// The prompt lines are rebuilt every frame the window is open into one kept
// buffer, so an open window allocates nothing after its first frame.
std::string& promptBuffer() {
  static std::string buffer;
  buffer.clear();
  return buffer;
}

// "Item <name>" and the rest, in the window's language.
const std::string& namedPrompt(std::string_view name, const char* english, const char* chinese) {
  std::string& line = promptBuffer();
  line += tr("Item ", "道具 ");
  line += name;
  line += tr(english, chinese);
  return line;
}

// Worn on the head when it is a hat or cat ears, otherwise stowed on the torso.
void stow(Character& p, const Main& m, eng::SceneObject* item) {
  if (!item) return;
  if (m.isHat(item->name()) || Main::isNekoMimi(item->name()))
    p.AcceEquip(item);
  else
    p.itemEquipTorso(item);
}

void swapWithStowed(Character& p, Main& m) {
  if (const eng::SceneObject* stowed = p.holdItem2.get();
      stowed && (stowed->name() == "Anbumask" || stowed->name() == "Anbumask2"))
    p.clearMurderNo(p.no);
  if (p.isAimWeapon()) p.AimWeaponOff();
  std::swap(p.holdItem, p.holdItem2);
  std::swap(p.isItemHave, p.isItemHave2);
  stow(p, m, p.holdItem2.get());
  eng::SceneObject* inHand = p.holdItem.get();
  if (!inHand) return;
  p.itemEquipRightHand(inHand);
  if (inHand->name() == "syringe") p.syr = inHand;
  const bool gun = p.isAimWeapon();
  if (gun || p.isSwingWeapon()) {
    if (eng::SceneObject* umbrella = p.kasa.get()) inHand->scene().destroy(umbrella);
    p.kasa = {};
  }
  if (gun) p.AimWeaponOn();
}

void store(Character& p, Main& m) {
  if (p.isAimWeapon()) p.AimWeaponOff();
  p.holdItem2 = p.holdItem;
  p.isItemHave2 = p.isItemHave;
  p.holdItem = {};
  p.isItemHave = -1;
  stow(p, m, p.holdItem2.get());
}

// The buttons every hand item shares, once its own button did not act.
RowOutcome commonButtons(Character& p, Main& m, std::string_view name) {
  if (m.buttonA() && !inState(playerAnimator(p), {"Swing3"})) {
    p.playSound(m.se22);
    p.startRoutine(p.ItemDrop(false));
    showScope(m, false);
    m.isSniper = false;
  } else if (m.buttonL()) {
    p.playSound(m.se22);
    p.startRoutine(name == "lowball" ? p.ItemRolling() : p.ItemDrop(true));
  } else if (m.buttonB()) {
    p.playSound(m.se22);
  } else if (m.buttonR() && name != "chair") {
    // The cart is pushed, never stowed: the window stays as it is.
    if (name == "cart") return RowOutcome::endFrame;
    p.playSound(m.se22);
    if (p.holdItem2)
      swapWithStowed(p, m);
    else
      store(p, m);
  } else {
    return RowOutcome::goOn;
  }
  closeWindow(p);
  return RowOutcome::endFrame;
}

void startMeal(Character& p, Main& m, eng::Routine meal) {
  p.playSound(m.se22);
  p.startRoutine(std::move(meal));
  closeWindow(p);
}

}  // namespace

// Row 3: while a card game runs the player sees its status; on the player's
// turn, with the table waiting, A plays the chosen cards, B passes, R quits.
RowOutcome cardGameRow(ActionFrame& f) {
  Main& m = f.main;
  if (m.MiniGameMode != 1) return RowOutcome::notApplicable;
  auto* table = dynamic_cast<trump*>(m.trumpGame.get());
  if (!table) {
    static bool told = false;
    if (!told) eng::logWarning("card game: no card table on /Main; the game cannot be played");
    told = true;
    return RowOutcome::notApplicable;
  }
  Character& p = f.player;
  std::string& line = promptBuffer();
  line += table->status2;
  line += '\n';
  line += table->status;
  const bool choosing = table->playerNo == kPlayersTurn && table->state == kTableWaits;
  if (choosing) line += "\n(A)Drop (B)Pass (R)Cancel";
  p.showActionText2(line);
  if (!choosing) return RowOutcome::endFrame;
  if (m.buttonA()) {
    p.playSound(m.se22);
    table->dropCard();
  } else if (m.buttonB()) {
    p.playSound(m.se22);
    table->passCard();
  } else if (m.buttonR()) {
    p.playSound(m.se22);
    table->endGame();
  }
  return RowOutcome::endFrame;
}

// Row 4: the item window with an item in the hand.
RowOutcome itemWindowRow(ActionFrame& f) {
  Character& p = f.player;
  Main& m = f.main;
  eng::SceneObject* held = p.holdItem.get();
  if (!p.itemWindow || !held) return RowOutcome::notApplicable;
  const std::string& name = held->name();  // the item outlives the frame
  const bool stowed = static_cast<bool>(p.holdItem2);

  if (name == "Cards") {
    p.showActionText1(tr("Item (B)Cancel (A)Drop\n(L)Play CardGame (R)Change", "条款(B)取消(A)掉落\n(L)大富翁(R)交换"));
    if (m.buttonL()) {
      p.playSound(m.se22);
      if (auto* table = dynamic_cast<trump*>(m.trumpGame.get())) table->initGame();
      closeWindow(p);
      return RowOutcome::endFrame;
    }
  } else if (name == "syringe" && m.caniOS()) {
    p.showActionText1(stowed ? tr("Item (B)Cancel (A)Drop\n(L)SelfInject (R)Change", "项目(B)取消(A)取消\n(L)自我注射(R)更换")
                             : tr("Item (B)Cancel (A)Drop\n(L)SelfInject (R)Storage", "项目(B)取消(A)取消\n(L)自我注射(R)保存"));
    if (m.buttonL()) {
      p.playSound(m.se22);
      closeWindow(p);
      if (eng::Animator* animator = playerAnimator(p)) animator->setTrigger("SelfInject");
      p.showTalkText(tr("Ouch!", "痛!"));
      p.startRoutine(p.EmotionMarkMoving("Namida", p.no));
      p.startRoutine(p.SyringeAttack(p.no));
      return RowOutcome::endFrame;
    }
  } else if (name == "Mk98" && m.isSniper) {
    p.showActionText2(tr("(L)Scope Off (X)Shoot", "(L)关闭瞄准镜(X)射击"));
    if (m.buttonX() && p.reload > 0 && p.timer4 <= 0) {
      p.timer4 = kScopeShotPause;
      p.setNowSwing();
      p.playSound(m.se1);
      if (eng::Animator* animator = playerAnimator(p)) animator->setTrigger("Fire");
      p.fire();
    } else if (m.buttonL()) {
      p.playSound(m.se22);
      p.itemWindow = false;
      showScope(m, false);
      m.isSniper = false;
    }
    return RowOutcome::endFrame;
  } else if (name == "Mk98") {
    p.showActionText1(namedPrompt(name,
                                  stowed ? "\n(B)Cancel (A)Drop (L)Scope On (R)Change"
                                         : "\n(B)Cancel (A)Drop (L)Scope On (R)Storage",
                                  stowed ? "\n(B)取消(A)取消(L)使用瞄准镜(R)更换" : "\n(B)取消(A)去掉(L)使用范围(R)存储"));
    if (m.buttonL()) {
      p.playSound(m.se22);
      setActiveIfChanged(p.PanelImage, false);
      showScope(m, true);
      m.isSniper = true;
      return RowOutcome::endFrame;
    }
  } else if (p.isFoods(p.holdItem) && p.isDrink(p.holdItem)) {
    p.showActionText1(namedPrompt(name, "\n(B)Cancel (A)Drop (L)Throw (R)Drink", "\n(B)取消(A)掉(L)扔(R)喝"));
    if (m.buttonR()) {
      startMeal(p, m, p.stateDrink());
      return RowOutcome::endFrame;
    }
  } else if (p.isFoods(p.holdItem)) {
    p.showActionText1(namedPrompt(name, "\n(B)Cancel (A)Drop (L)Throw (R)Eat", "\n(B)取消(A)掉(L)扔(R)吃"));
    if (m.buttonR()) {
      startMeal(p, m, p.stateEat());
      return RowOutcome::endFrame;
    }
  } else if (name == "tray" && p.money >= kTrayMeal) {
    p.showActionText1(namedPrompt(name, "\n(B)Cancel (A)Drop (L)Throw (R)Eat($1.5)", "\n(B)取消(A)掉(L)扔(R)吃(1.5$)"));
    if (m.buttonR()) {
      p.money -= kTrayMeal;
      startMeal(p, m, p.stateEat2());
      return RowOutcome::endFrame;
    }
  } else if (name == "chair") {
    p.showActionText1(tr("Item (B)Cancel (A)Drop (L)Throw", "项目(B)取消(A)掉落(L)投掷"));
  } else {
    p.showActionText1(stowed ? tr("Item (B)Cancel (A)Drop\n(L)Throw (R)Change", "项目(B)取消(A)掉落\n(L)投掷(R)交换")
                             : tr("Item (B)Cancel (A)Drop\n(L)Throw (R)Storage", "项目(B)取消(A)掉\n(L)扔(R)保存"));
  }
  return commonButtons(p, m, name);
}

}  // namespace game
