// Row 46: a person standing close to the player. A crouching one can be
// straddled; anyone else who is free gets the talk prompt: A talks (or, with
// the shrine maiden, buys a lottery ticket), B asks it to follow, R carries
// it, L shows its info sheet.
#include <cstdint>
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/time.h"
#include "engine/math/quaternion.h"
#include "engine/scene/object.h"
#include "game/character/character.h"
#include "game/character/walk_support.h"
#include "game/manager/main.h"
#include "game/player/action_rows.h"
#include "game/player/composite_format.h"
#include "game/player/near_character.h"
#include "game/player/player_support.h"

namespace game {

namespace {

constexpr int kLotteryCents = 500;
constexpr float kFaceToFace = 0.7f;
constexpr int kPlayerModelsWithOwnOffsets = 1;  // models above this sit their riders their own way

const eng::Vector3 kStraddleAt{0, -0.72f, 0.11f};
const eng::Vector3 kStraddleAtOwn{0.577f, 0.409f, -0.01f};
const eng::Vector3 kCarryAt{0.015f, -0.983f, 0.231f};
const eng::Vector3 kCarryTurn{0, -90, 0};
const eng::Vector3 kCarryAtOwn{1.157f, -0.08f, 0.029f};
const eng::Vector3 kCarryTurnOwn{5.64f, -2.184f, 77.78f};

// N's opinion of the player below 0: it says no.
bool refuses(Character& n, const Character& p) {
  // An opinion of exactly 0 still agrees. The refusal is spoken from inside this test, so call it
  // once per request and not as a plain query.
  if (p.getReputation(n.no) >= 0) return false;
  n.showTalkText(Main::English ? "No!" : "不要");
  return true;
}

// "#<no + 1> <name>" after a prompt's head.
void appendWho(std::string& line, const Character& p, int no2) {
  line += std::to_string(no2 + 1);
  line += ' ';
  line += p.getName(no2);
}

// Hangs n on one of the player's bones. The parent is set first because the offset is measured in
// the bone's space; with no bone, n is left where it is.
void parentTo(Character& n, const eng::ObjectRef& bone, const eng::Vector3& at) {
  eng::SceneObject* parent = bone.get();
  if (!parent) return;
  n.transform().setParent(&parent->transform());
  n.transform().setLocalPosition(at);
}

// The shrine maiden sells lottery tickets to a player with the price on it,
// while the game's server can be reached.
bool sellsLottery(const Character& n, const Character& p, const Main& m) {
  return n.type == static_cast<int>(CharacterType::shrineMaiden) && p.money >= kLotteryCents && m.webReachable();
}

void appendLotteryLine(std::string& line, const Main& m, std::int64_t now) {
  if (now < m.env1.kujiTimer2) {
    // Integer division drops the started minute: 150 s left gives 2, and anything under 60 s gives
    // 0.
    const int minutes = static_cast<int>((m.env1.kujiTimer2 - now) / 60);
    line += Main::English ? "\nLottery can be purchased in " : "\n可购买彩票";
    line += compositeFormat("{0:f1}", {static_cast<float>(minutes)});
    line += Main::English ? "min" : "分";
  } else {
    line += Main::English ? "\nPossible to buy lottery" : "\n可以购买彩票";
  }
}

// Returns true once the prompt is shown, even if A is not pressed or the person refuses, so that
// nearHumanRow does not go on to the talk prompt. It returns false before drawing anything when n
// is frozen or not crouching.
bool straddles(ActionFrame& f, Character& n) {
  if (n.freeze || !inState(animatorOf(n), {"CrouchIdle", "CrouchWalk"})) return false;
  Character& p = f.player;
  std::string prompt = Main::English ? "(A)Straddle\n#" : "(A)骑马\n#";
  appendWho(prompt, p, n.no);
  p.showActionText1(prompt);
  if (!f.main.buttonA()) return true;
  p.playSound(f.main.se22);
  if (refuses(n, p)) return true;
  // Holds the number of the person now attached, -1 for nobody; nearHumanRow stays off for as long
  // as it is set.
  p.isStraddle = n.no;
  parentTo(n, p.playerHipmaster, p.model > kPlayerModelsWithOwnOffsets ? kStraddleAtOwn : kStraddleAt);
  n.wait = true;
  n.stopAllRoutines();
  if (eng::Animator* animator = playerAnimator(p)) animator->setBool("SitDown", true);
  return true;
}

void follow(Character& p, Character& n) {
  if (refuses(n, p)) return;
  p.showTalkText(Main::English ? "Follow me" : "跟我来");
  // The player says the line either way, but a sleeping character keeps its state and goal.
  if (n.sleep) return;
  n.state = static_cast<int>(Character::st::FollowMe);
  n.goal = {};
  // FollowMe together with the player's number in goalNo is also how the phone's dance command
  // picks out the followers.
  n.goalNo = p.no;
  n.newGoal();
}

void placeInFront(const Character& p, Character& n) {
  // Moves n, not the player, and also brings it to the player's height. The 0.7 m gap lies inside
  // the 0.1 to 1 m range that closePerson accepts.
  n.transform().setPosition(p.transform().position() + p.transform().forward() * kFaceToFace);
}

void buyLottery(Character& p, Main& m, Character& n) {
  // The player turns before placeInFront, which reads the player's forward axis to find the spot
  // for n.
  p.LookAtNow(n.no);
  n.LookAtNow(p.no);
  placeInFront(p, n);
  p.wait = n.wait = true;
  n.isKuji = true;
  m.kujiWindow(1);
  p.isKuji = true;
}

void talk(Character& p, Character& n) {
  if (!n.Talkable2(p.no)) return;
  p.startTalk2(n.no, "");
  n.startTalk2(p.no, "");
  p.LookAtNow(n.no);
  // A seated player talks without n being moved from where it stands.
  if (!p.isSitdown) placeInFront(p, n);
}

void carry(Character& p, Character& n) {
  // Only one person can be carried or dragged at a time, and -1 means none in all three fields.
  if (p.isDakko != -1 || p.isDrag != -1 || p.isDrag2 != -1 || n.isMobile) return;
  n.stopAllRoutines();
  // The freeze also keeps this row quiet about n while it is carried, since straddles and
  // talkPrompt both turn down a frozen character.
  n.freeze = true;
  if (eng::Animator* animator = animatorOf(n)) animator->crossFade("Dakko", 0);
  n.showTalkText("");
  // Models 0 and 1 share the common offset and turn; from 2 up the player's model uses the second
  // set.
  const bool own = p.model > kPlayerModelsWithOwnOffsets;
  parentTo(n, p.playerTorso, own ? kCarryAtOwn : kCarryAt);
  n.transform().setLocalRotation(eng::Quaternion::euler(own ? kCarryTurnOwn : kCarryTurn));
  p.isDakko = n.no;
}

// Returns false, with nothing drawn, when the prompt does not apply, leaving the frame to other
// rows. Otherwise it returns true whether or not a button was pressed.
bool talkPrompt(ActionFrame& f, Character& n) {
  Main& m = f.main;
  if (n.freeze || n.isCommunicate || m.isSniper || m.phoneFrameShown()) return false;
  Character& p = f.player;
  const std::int64_t now = eng::wallClock().localEpochSeconds();
  const bool lottery = sellsLottery(n, p, m);
  static std::string prompt;  // rebuilt in place each frame the prompt shows
  prompt = Main::Spanish   ? "(A)Hablar (B)Sígueme\n(R)Arrastrar (L)Info.\n#"
           : Main::English ? "(A)Talk (B)Follow me\n(R)Carry (L)Info.\n#"
                           : "(A)说话(B)跟着\n(R)拥抱(L)信息\n#";
  appendWho(prompt, p, n.no);
  prompt += p.KissAskOutInterval(n.no);
  if (lottery) appendLotteryLine(prompt, m, now);
  p.showActionText1(prompt);
  p.lookTarget = n.no;
  p.lookWeight = 0;
  p.lookCount = 0;
  // At most one command runs per frame; when several buttons are down the order is B, A, L, R.
  if (m.buttonB()) {
    p.playSound(m.se22);
    follow(p, n);
  } else if (m.buttonA()) {
    p.playSound(m.se22);
    // While the ticket timer still runs, the lottery line shows the wait and A falls back to an
    // ordinary talk.
    if (lottery && now >= m.env1.kujiTimer2)
      buyLottery(p, m, n);
    else
      talk(p, n);
  } else if (m.buttonL()) {
    p.playSound(m.se22);
    toggleInfoSheetOf(p, n.no);
  } else if (m.buttonR()) {
    p.playSound(m.se22);
    carry(p, n);
  }
  return true;
}

}  // namespace

RowOutcome nearHumanRow(ActionFrame& f) {
  Character* n = closePerson(f);
  if (!n || f.player.isStraddle != -1) return RowOutcome::notApplicable;
  // The order matters: a crouching person is claimed by straddles, and talkPrompt is then not
  // evaluated at all.
  if (straddles(f, *n) || talkPrompt(f, *n)) return RowOutcome::endFrame;
  return RowOutcome::notApplicable;
}

}  // namespace game
