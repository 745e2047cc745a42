// Row 6: the player in a conversation. Both stand facing each other; a
// pending food wish or love confession is put to the player as a question,
// otherwise the talk window opens once with the buttons the two characters'
// relation allows. Its buttons answer through Main::talkWindowButtonClick.
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/format.h"
#include "engine/math/color.h"
#include "engine/scene/object.h"
#include "engine/ui/text.h"
#include "game/character/character.h"
#include "game/manager/main.h"
#include "game/manager/scene_util.h"
#include "game/player/action_rows.h"
#include "game/player/near_character.h"
#include "game/player/player_support.h"

namespace game {

namespace {

constexpr int kCouncilMember = 102;
constexpr int kCouncilHead = 100;
constexpr int kClerk = 2;
// The popup texts "-30emotion" and "+30emotion" spell this number out themselves and must change
// with it.
constexpr float kAnsweredEmotion = 30;
constexpr float kRefusalOpinion = 10;
constexpr int kMessenger = 2;  // the roster entry whose HUD line carries the lovers' news
constexpr eng::Color kBlue{0, 0, 1, 1};
constexpr eng::Color kRose{1, 0.5f, 0.5f, 1};

const char* tr(const char* english, const char* chinese) { return Main::English ? english : chinese; }

void trigger(Character& c, const char* name) {
  if (eng::Animator* animator = animatorOn(c.anim)) animator->setTrigger(name);
}

// Called on each frame of a talk, before a question or the window is chosen, so stick input left
// in ax and ay does not walk the player away.
void standStill(Character& p, Character& partner) {
  p.ax = p.ay = 0;
  if (eng::Animator* animator = playerAnimator(p)) animator->setFloat("speed", 0);
  p.LookAtMe(partner.no);
  p.lookTarget = partner.no;
  p.lookWeight = 0;
  p.lookCount = 0;
}

// "<head>#<no + 1> <name>\nEval for you:<opinion>"
std::string question(const Character& p, const Character& partner, const char* english, const char* chinese) {
  std::string line = tr(english, chinese);
  // Roster numbers count from 0 and shown ones from 1: partner.no 4 reads as #5.
  line += std::to_string(partner.no + 1);
  line += " ";
  line += p.getName(partner.no);
  line += tr("\nEval for you:", "\n对你的感情:");
  line += eng::formatFixed(p.getReputation(partner.no), 1);
  return line;
}

// In a talk, L closes whichever sheet is open.
void toggleInfoSheet(Character& p, int no2) {
  if (p.informationWindow)
    closeInfoSheet(p);
  else
    toggleInfoSheetOf(p, no2);
}

// The player passes on the question: neither asks the other again at once.
void skip(Character& p, Character& partner, Main& m) {
  // The food wish is not touched here; foodWish clears it before calling.
  p.playSound(m.se22);
  setActiveIfChanged(p.PanelImage, false);
  partner.lastCommunicateNo = -1;
  partner.timer2 = 5;
  p.lastCommunicateNo = -1;
  p.timer2 = 0;
  p.stopTaklingEachOther();
}

// The partner's disappointment at a refusal; its opinion drops unclamped.
void disappoint(Character& partner, int player) {
  partner.showTalkText(".....");
  trigger(partner, "Sad");
  partner.emotion -= kAnsweredEmotion;
  partner.pointText("-30emotion", kBlue);
  // A player number outside the partner's table costs no opinion, though the emotion has already
  // dropped.
  if (player >= 0 && static_cast<std::size_t>(player) < partner.reputation.size())
    partner.reputation[static_cast<std::size_t>(player)] -= kRefusalOpinion;
}

// Asks again each frame until a button answers, and takes one answer per frame in the order Y, B,
// L, X. Yes clears isWantAny but keeps wantAny, which still names the food; No and Skip also set
// wantAny to -1.
void foodWish(Character& p, Character& partner, Main& m) {
  setActiveIfChanged(p.PanelImage, true);
  p.showActionText1(question(p, partner, "deliver? (X)Skip\n (Y)Yes (B)No (L)Info.\n#",
                             "送到？ (X)跳过\n (Y)是(B)不是(L)信息.\n#"));
  if (m.buttonY()) {
    p.playSound(m.se22);
    partner.isWantAny = false;
    p.showTalkText(tr("Okay\n", "可以"));
    // A wish outside the foods list leaves the name empty, and the thanks are still said.
    const bool known = partner.wantAny >= 0 && static_cast<std::size_t>(partner.wantAny) < p.foods.size();
    const std::string food = known ? p.foods[static_cast<std::size_t>(partner.wantAny)] : std::string();
    std::string thanks = Main::English ? "thanks!\n" : "ありがとう!\n";
    thanks += food;
    thanks += Main::English ? "\nI'm waiting" : "\n待ってるね";
    partner.showTalkText(thanks);
    partner.isSitdown = false;
    trigger(partner, "Joy");
    if (partner.state == static_cast<int>(Character::st::freetime)) partner.wait = true;
    setActiveIfChanged(p.PanelImage, false);
    // On the next frame conversationRow sees no conversation and lets the later rows act.
    p.isCommunicate = false;
  } else if (m.buttonB()) {
    p.playSound(m.se22);
    p.showTalkText(tr("Sorry\nI7m busy", "对不起\n我很忙"));
    trigger(p, "Greet");
    partner.isSitdown = false;
    disappoint(partner, p.no);
    partner.isWantAny = false;
    partner.wantAny = -1;
    setActiveIfChanged(p.PanelImage, false);
    p.isCommunicate = false;
  } else if (m.buttonL()) {
    // No flag of the wish changes, so the question is still there on the next frame.
    p.playSound(m.se22);
    toggleInfoSheet(p, partner.no);
  } else if (m.buttonX()) {
    // conversationRow tests isWantAny first, so a wish left set would be asked again in the next
    // talk.
    partner.isWantAny = false;
    partner.wantAny = -1;
    skip(p, partner, m);
  }
}

// Yes and No run on to the shared ending at the bottom, which hides the panel and stops the talk.
// The other paths return before it: L and no button must keep the question open, and Skip has
// already closed it.
void confession(Character& p, Character& partner, Main& m) {
  setActiveIfChanged(p.PanelImage, true);
  p.showActionText1(
      question(p, partner, "Confess (X)Skip\n (Y)Yes (B)No (L)Info.\n#", "告白 (X)跳过\n (Y)是(B)不是(L)信息.\n#"));
  if (m.buttonY()) {
    p.playSound(m.se22);
    p.showTalkText(tr("Of Course!", "谢谢"));
    trigger(p, "Greet2");
    // Either link alone stops conversationRow from asking again; openWindow reads the partner's
    // link to offer the kiss.
    p.lover = partner.no;
    partner.lover = p.no;
    // At 0 the timer does not hold back the kiss button the next time the window opens.
    p.kissTimer = partner.kissTimer = 0;
    partner.state = static_cast<int>(Character::st::FollowMe);
    partner.goal = {};
    partner.goalNo = p.no;
    // newGoal comes after the state, the emptied goal and goalNo are set, so that it finds the new
    // values.
    partner.newGoal();
    for (Character* c : {&p, &partner}) {
      c->emotion += kAnsweredEmotion;
      c->pointText("+30emotion", kRose);
    }
    std::string news = p.getName(p.no);
    news += Main::English ? " and " : "和";
    news += p.getName(partner.no);
    news += Main::English ? " have become lovers" : "变成了恋人";
    if (Character* messenger = Main::rosterCharacter(kMessenger)) messenger->showMessage(news);
  } else if (m.buttonB()) {
    p.playSound(m.se22);
    p.showTalkText(tr("I’m sorry", "对不起"));
    trigger(p, "Greet");
    disappoint(partner, p.no);
  } else if (m.buttonL()) {
    p.playSound(m.se22);
    toggleInfoSheet(p, partner.no);
    return;
  } else if (m.buttonX()) {
    skip(p, partner, m);
    return;
  } else {
    return;
  }
  setActiveIfChanged(p.PanelImage, false);
  p.stopTaklingEachOther();
}

// The button `n` of the talk window and its label; a missing one is logged once.
eng::SceneObject* button(Character& p, eng::SceneObject& window, int n) {
  std::string name = "Button";
  name += std::to_string(n);
  eng::Transform* found = window.transform().find(name);
  if (!found) reportPlayerMissing(p, "/Canvas/Talk/" + name);
  return found ? &found->gameObject() : nullptr;
}

void show(Character& p, eng::SceneObject& window, int n, bool on) {
  if (eng::SceneObject* b = button(p, window, n)) b->setActive(on);
}

void label(Character& p, eng::SceneObject& window, int n, const std::string& text) {
  eng::SceneObject* b = button(p, window, n);
  // A button without a "Text" child, or without a text component on it, keeps its old caption and
  // nothing is logged.
  eng::Transform* caption = b ? b->transform().find("Text") : nullptr;
  if (auto* t = caption ? caption->gameObject().getComponent<eng::Text>() : nullptr) t->text = text;
}

void setText(const eng::ObjectRef& o, const std::string& text) {
  if (auto* t = componentAt<eng::Text>(o)) t->text = text;
}

// The club whose leader is the partner, the highest number first; 0 none.
int ledClub(const Main& m, int partner) {
  // Entry 0 is not looked at, because 0 is the answer for no club. A partner leading clubs 3 and 7
  // gives 7.
  for (int i = 9; i >= 1; --i)
    if (m.leaders[static_cast<std::size_t>(i)] == partner) return i;
  return 0;
}

std::string clubLabel(const Character& p, const Character& partner, const Main& m) {
  // The council comes before the clubs, so a partner in club 100 gets the council label even when
  // it also leads a club.
  if (partner.clubNo == kCouncilHead)
    return p.clubNo == kCouncilMember ? tr("Quit Council ", "退出委员会 ") : tr("Join Council ", "加入委员会 ");
  const int c = ledClub(m, partner.no);
  // An empty label tells openWindow to hide button 5.
  if (c == 0) return {};
  const auto club = static_cast<std::size_t>(c);
  std::string text;
  if (!Main::English) {
    text = club < p.clubNameJ.size() ? p.clubNameJ[club] : std::string();
    text += "俱乐部 ";
    return text;
  }
  // With c = 3, a player whose clubNo is 3 reads "Quit", any other "Join". The Chinese label above
  // makes no such difference.
  text = p.clubNo == c ? "Quit " : "Join ";
  if (club < p.clubNameE.size()) text += p.clubNameE[club];
  text += " club ";
  return text;
}

// Sets up the whole window for this partner in one go. conversationRow calls it only while the
// window is inactive, so what it decides from held items, timers and opinions holds as of the
// opening and is not refreshed by this row.
void openWindow(Character& p, Character& partner, Main& m, eng::SceneObject& window) {
  setActiveIfChanged(p.PanelImage, false);
  standStill(p, partner);
  window.setActive(true);
  setText(m.talkInfoWindow, p.information0(partner.no));
  // The window object is reused from talk to talk, so buttons hidden for the last partner are
  // shown again first; the steps below then hide what does not apply. Button 12 goes the other
  // way, off unless a hug is offered.
  for (int n : {3, 4, 5, 6, 7}) show(p, window, n, true);
  show(p, window, 12, false);

  if (eng::Transform* title = window.transform().find("Text")) {
    if (auto* t = title->gameObject().getComponent<eng::Text>()) t->text = tr("Talking", "会话中");
  } else {
    reportPlayerMissing(p, "/Canvas/Talk/Text");
  }
  label(p, window, 8, tr("Cancel", "取消"));
  label(p, window, 1, tr("Praise", "赞美"));
  label(p, window, 2, tr("Degrade", "说坏话"));
  label(p, window, 6, tr("Get SNS", "获取SNS"));
  label(p, window, 9, tr("Rock", "石头"));
  label(p, window, 10, tr("Paper", "布"));
  label(p, window, 11, tr("Scissors", "剪刀"));

  const std::string club = clubLabel(p, partner, m);
  if (club.empty())
    show(p, window, 5, false);
  else
    label(p, window, 5, club);

  // Kiss and confess cannot both be true, since one needs the partner's lover to be the player and
  // the other needs it not to be. Both wait for the partner's kissTimer to run down to 0.
  const bool kiss = partner.kissTimer <= 0 && partner.lover == p.no;
  // The size test comes before the lookup, because a partner's number may lie past the end of the
  // table. An entry of 50 is enough; 49.9 is not.
  const bool confess = static_cast<std::size_t>(partner.no) < p.reputation.size() && partner.kissTimer <= 0 &&
                       partner.lover != p.no && p.reputation[static_cast<std::size_t>(partner.no)] >= 50;
  if (kiss) {
    label(p, window, 4, tr("Kiss", "接吻"));
    show(p, window, 12, true);
    label(p, window, 12, tr("Hug", "拥抱"));
  }
  if (confess) {
    label(p, window, 7, tr("Confess", "告白"));
    // Button 12 is shared: lovers get the hug along with the kiss, while a possible confession
    // brings it only when both have the same sex.
    if (p.sex == partner.sex) {
      show(p, window, 12, true);
      label(p, window, 12, tr("Hug", "拥抱"));
    }
  }
  if (!kiss) show(p, window, 4, false);
  if (!confess) show(p, window, 7, false);
  setText(m.talkInfo2Window, p.KissAskOutInterval(partner.no));

  const bool clerk = partner.type == kClerk;
  label(p, window, 3, clerk && p.holdItem ? tr("Sell", "销售") : tr("Give", "付出"));
  // Empty hands have nothing to give. A partner already holding something cannot be given more,
  // except the clerk, who can still be sold to.
  if (!p.holdItem || (!clerk && partner.holdItem)) show(p, window, 3, false);

  // Roster numbers run past the accounts (guards, zombies): those have none.
  const bool known = partner.no < static_cast<int>(m.env1.email.size()) &&
                     m.env1.email[static_cast<std::size_t>(partner.no)] == 1;
  // An account entry of 1 hides "Get SNS"; a partner past the end of the list keeps the button.
  if (known) show(p, window, 6, false);
}

}  // namespace

RowOutcome conversationRow(ActionFrame& f) {
  Character& p = f.player;
  Main& m = f.main;
  eng::SceneObject* window = m.talkWindow.get();
  // This row also closes the window after a talk, however the talk ended, so it has to be reached
  // on a frame without a conversation. It then passes the frame on.
  if (!p.isCommunicate) {
    if (window && window->activeSelf()) window->setActive(false);
    return RowOutcome::notApplicable;
  }
  Character* partner = p.talkingNo >= 0 ? Main::rosterCharacter(p.talkingNo) : nullptr;
  // A talk with no valid partner still takes the frame, so no later row acts while isCommunicate
  // is set.
  if (!partner) return RowOutcome::endFrame;
  standStill(p, *partner);
  // A food wish comes before a confession and a confession before the window, one of them per
  // frame. The confession needs both lover links to point elsewhere. While either question is
  // pending the window is not opened.
  if (partner->isWantAny) {
    foodWish(p, *partner, m);
  } else if (p.isConfess && partner->lover != p.no && p.lover != partner->no) {
    confession(p, *partner, m);
  } else if (!window) {
    reportPlayerMissing(p, "talkWindow");
  } else if (!window->activeSelf()) {
    openWindow(p, *partner, m, *window);
  }
  return RowOutcome::endFrame;
}

}  // namespace game
