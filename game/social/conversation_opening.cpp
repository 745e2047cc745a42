// How a conversation begins: a character on its slow tick turns to the
// nearest one it sees, the rules that say who may be addressed, and how each
// side enters the conversation.
#include <cmath>
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/random.h"
#include "engine/nav/nav_mesh.h"
#include "engine/scene/object.h"
#include "engine/ui/image.h"
#include "game/character/character.h"
#include "game/character/walk_support.h"
#include "game/manager/main.h"

namespace game {

namespace {

using st = Character::st;
using Kind = CharacterType;

constexpr float kTalkSeconds = 20;
constexpr float kClosest = 0.2f;
constexpr float kFarthest = 1.0f;
constexpr float kMostHeightApart = 0.25f;
// The draw runs from 0 to 9999 and is compared with <=, so 1000 of the 10000 values pass: one
// opening in ten.
constexpr int kWishChanceUpTo = 999;

// States nobody is addressed in: fleeing, incidents, lessons and their end,
// the shop queue, the toilets, talking, assemblies, the measurement and
// catching a ball.
bool busyState(int state) {
  if (state == -1) return true;
  for (st s : {st::escape, st::escape2, st::gotoAccident, st::gotoCapture, st::gotoClassRoom, st::finStudy,
               st::finStudyAll, st::gotoShop, st::waitShop, st::actToilet, st::talking, st::allSchoolMeetings,
               st::physicalMeasure, st::mensToilet, st::catchball})
    if (state == static_cast<int>(s)) return true;
  return false;
}

// Two separate flags mark sleep, and either one is enough. The sleeping pose is a further test
// that Talkable makes through isAnime.
bool asleep(const Character& c) { return c.isSleep || c.sleep; }

// A food the character may wish for: indices 2..10 and 16..20 of its list.
bool wishableFood(std::size_t i) { return (i >= 2 && i <= 10) || (i >= 16 && i <= 20); }

// The line a character opens a talk with the player with; it may leave a food
// wish or a confession pending.
std::string openingForPlayer(Character& c, Character& player) {
  // The food wish is tried first and returns at once, so one call leaves either a wish or a
  // confession pending, never both.
  eng::Random& random = eng::gameRandom();
  const bool noWish = !c.isWantAny && c.wantAny == -1;
  // The size test keeps the draw loop below finite: index 2 is the first wishable one, so a list
  // of three foods can end it, while a shorter list would spin forever.
  if (noWish && random.range(0, 9999) <= kWishChanceUpTo && c.foods.size() > 2) {
    std::size_t food = 0;
    // Redraws until the index is wishable, for example past 0, 1 or 11 to 15, which leaves every
    // wishable index in the list equally likely.
    do food = random.index(c.foods.size());
    while (!wishableFood(food));
    c.isWantAny = true;
    c.wantAny = static_cast<int>(food);
    const std::string& name = c.foods[food];
    if (!Main::English) return name + "想要";
    std::string line = "I want ";
    line += name;
    return line;
  }
  // Neither may already have the other as lover, and the quarter of the opinion has to reach 80,
  // so the confession needs an opinion of 320 or more.
  if (player.lover != c.no && c.lover != player.no && c.isKind(Kind::student) &&
      rosterRowValue(c.reputation, player.no) * 0.25f >= 80) {
    player.isConfess = true;
    return Main::English ? "I love you" : "我爱你";
  }
  return Main::English ? "Can we talk?" : "我来说吧";
}

// Before opening, the character stands in front of the candidate: the first
// walkable point 0.7 m, 0.6 m ... 0.2 m before it. Without a navigation mesh
// it stays where it is.
void standBefore(Character& c, const Character& candidate) {
  eng::NavMesh* mesh = navMesh();
  if (!mesh) return;
  const eng::Vector3 at = candidate.transform().position();
  const eng::Vector3 ahead = candidate.transform().forward();
  // Counting in whole tenths makes the last try land on 0.2 without rounding drift. If none of the
  // six tries finds a point, the character keeps its position and the talk still goes ahead.
  for (int step = 7; step >= 2; --step) {
    const float d = static_cast<float>(step) / 10;
    if (auto point = mesh->samplePosition(at + ahead * d, d)) {
      c.transform().setPosition(point->position);
      return;
    }
  }
}

// The entry shared by both sides; `opener` also starts the routine.
bool enterTalk(Character& c, int no2, const std::string& text, bool opener) {
  // Refuses before anything is changed, so a false result leaves the character as it was. The
  // partner's number must lie inside this character's own opinion row and may not be its own.
  if (no2 < 0 || no2 == c.no || no2 >= static_cast<int>(c.reputation.size())) return false;
  const bool player = c.no == c.playerNo;
  // Has to come before the next line, while state still holds the activity that the talk
  // interrupts.
  c.pushTalk();
  c.state = static_cast<int>(st::talking);
  eng::Animator* animator = animatorOf(c);
  if (animator) animator->setFloat("speed", 0);
  if (player) c.ax = c.ay = 0;
  c.LookAtNow(no2);
  c.LookAtTarget(no2);
  // Outlasts the talk: Talkable refuses a pair as long as either side still names the other here.
  c.lastCommunicateNo = c.talkingNo = no2;
  c.isCommunicate = true;
  eng::Random& random = eng::gameRandom();
  // The cool-down before the next talk. A player who was addressed gets the short one, 20 to 34; a
  // player who opens, and everybody else, gets 40 to 99.
  c.timer2 = static_cast<float>(!opener && player ? random.range(20, 34) : random.range(40, 99));
  // Raises the entry at the character's own number, not the partner's, so entering a talk does not
  // change its opinion of no2 here.
  if (c.no >= 0 && c.no < static_cast<int>(c.reputation.size())) c.reputation[static_cast<std::size_t>(c.no)] += 1;
  if (text.empty())
    c.showTalkText(Main::English ? "buzz-buzz" : "悄悄");
  else
    c.showTalkText(text);
  if (!c.isAnime("SitDown")) c.personalSpace();
  // The addressed side gets the same state, timers and text but no routine of its own, so a pair
  // entered through startTalk and startTalk2 runs one stateTalk.
  if (opener) c.startRoutine(c.stateTalk(no2).named("stateTalk"));
  c.talkTimer = kTalkSeconds;
  return true;
}

}  // namespace

// Counts as shown when the frame object is active together with its parents and its image is
// enabled; a missing frame or image counts as not shown.
bool Main::phoneFrameShown() const {
  const eng::SceneObject* frame = SmartPhoneFrame.get();
  const auto* image = frame ? frame->getComponent<eng::Image>() : nullptr;
  return frame && frame->activeInHierarchy() && image && image->enabled();
}

void Character::talkNearest() {
  if (isKuji || isCommunicate || timer2 > 0 || (main && main->isZombie) || isKind(Kind::guard) || isKind(Kind::maid))
    return;
  // The remembered number is kept as long as it names a character; a new search is made only when
  // it does not, and that search may also find nobody.
  if (!Main::rosterCharacter(lookableNearestNo)) lookableNearestNo = GetNearest0(0);
  Character* candidate = Main::rosterCharacter(lookableNearestNo);
  if (!candidate) return;
  // Handled ahead of Talkable, which would refuse an iced or rocked candidate without a word; here
  // the character remarks on it instead.
  if (candidate->isIced) {
    showTalkText(Main::English ? "Are you frozen?!" : "冻住了！");
    return;
  }
  if (candidate->isRocked) {
    showTalkText(Main::English ? "Are you petrified!?" : "石化了！");
    return;
  }
  const bool toPlayer = candidate->no == playerNo;
  // With autoTalk off, or without a main object, nobody opens a talk with the player from here.
  if (toPlayer && !(main && main->env1.autoTalk)) return;
  if (!candidate->Talkable(no)) return;

  // Under Main::Auto the player is addressed like any other character, with the pose reset, the
  // approach and the routine.
  if (!toPlayer || Main::Auto) {
    if (eng::Animator* animator = animatorOf(*this))
      for (const char* pose : {"Sleep", "SitDown", "SitDown2", "SitDown3"}) animator->setBool(pose, false);
    // Turns the candidate round first, because standBefore measures along the candidate's forward
    // direction; otherwise the spot could end up behind its back. A seated candidate is not
    // turned.
    LookAtMe(candidate->no);
    LookAtNow(candidate->no);
    {
      // The inner braces end the hold once the position is set, before startTalk runs.
      AgentHold onMesh(*this);
      if (!isAnime("SitDown")) standBefore(*this, *candidate);
    }
    startTalk(candidate->no, Main::English ? "Can we talk?" : "我来说吧");
  } else {
    if (isKind(Kind::clerk)) return;
    // Cleared before openingForPlayer runs, since that call may set it again; a confession left
    // from an earlier opening does not carry over.
    candidate->isConfess = false;
    startTalk2(candidate->no, openingForPlayer(*this, *candidate));
  }
  // The candidate enters second, with an empty text that becomes the murmur. Talkable had to run
  // before either side entered, as it refuses anyone with isCommunicate set.
  candidate->startTalk2(no, "");
}

// Asked of the one addressed, with no2 the one who wants to speak. Most conditions look at both
// sides, and a refusal shows no text, unlike in Talkable2.
bool Character::Talkable(int no2) {
  const Character* addresser = Main::rosterCharacter(no2);
  if (!addresser) return false;
  const Character& i = *addresser;
  if (main && (main->phoneFrameShown() || main->isSniper)) return false;
  if (isDead || isCommunicate || isKuji || freeze || asleep(*this) || !isHumanKind(type) || !isNoRagDoll || isIced ||
      isRocked)
    return false;
  if (isBus != i.isBus) return false;
  if (!isHumanKind(i.type) || i.isDead || i.isCommunicate || i.isMobile || i.freeze) return false;
  if (std::fabs(transform().position().y - i.transform().position().y) > kMostHeightApart) return false;
  if (busyState(state)) return false;
  // After 5 and 9 have talked, each holds the other's number. One of them talking to a third is
  // not enough: both must hold other numbers before the pair may talk again.
  if (lastCommunicateNo == no2 || i.lastCommunicateNo == no) return false;
  if (timer2 > 0) return false;
  if (isKind(Kind::hairdresser) || i.isKind(Kind::hairdresser) || (main && main->barber == no2)) return false;
  if (isAnime("Sleep")) return false;
  const float d = getDistance(no2);
  return d >= kClosest && d <= kFarthest;
}

namespace {

// A wait the character asks for: `opening`, then the cool-down left in whole seconds.
std::string withSecondsLeft(std::string opening, const Character& c) {
  // The cast drops the fraction, so 12.9 seconds left reads as 12.
  opening += std::to_string(static_cast<int>(c.timer2));
  opening += Main::English ? "sec)" : "秒)";
  return opening;
}

std::string justAMoment(const Character& c) {
  if (Main::English) return withSecondsLeft(Main::Spanish ? "sólo un momento\n(" : "just a moment\n(", c);
  return withSecondsLeft(c.sex == 1 ? "稍等一下\n(" : "等一下\n(", c);
}

// A reason the character gives the player for not talking now, "" for none.
std::string refusalToPlayer(const Character& c, const Character& player, const Main* m) {
  // The first reason that applies is the one shown. An opinion of 60 or more, or a running
  // greenTimer, lifts the ban on talking twice in a row, but the cool-down tested next still
  // holds.
  if (c.lastCommunicateNo == player.no && rosterRowValue(c.reputation, player.no) < 60 &&
      !(m && m->env1.greenTimer > 0)) {
    return withSecondsLeft(Main::English ? "I'm sorry\nWe already talked\n(" : "稍等一下\n(", c);
  }
  if (c.timer2 > 0) return justAMoment(c);
  if (std::fabs(c.transform().position().y - player.transform().position().y) > kMostHeightApart)
    return Main::English ? "It's disturbing others" : "在这里会碍事的";
  if (Main::English && c.isKind(Kind::student) && c.power < 30) return "Sorry\nI'm tired";
  if (c.isAnime("Sleep")) return Main::English ? "I'm sleepy " : "打瞌睡";
  return {};
}

}  // namespace

// The check for the player addressing this character. Unlike Talkable it does not consult
// busyState, apart from state -1, and it says why it refuses where refusalToPlayer has a reason.
bool Character::Talkable2(int no2) {
  const Character* talker = Main::rosterCharacter(no2);
  if (!talker) return false;
  const Character& player = *talker;
  const Main* m = main.get();
  if (m && (m->phoneFrameShown() || m->isSniper)) return false;
  if (isDead || isCommunicate || isKuji || state == -1 || freeze || asleep(*this) || !isNoRagDoll || isIced ||
      isRocked)
    return false;
  if (isBus != player.isBus) return false;
  if (m && (m->barber == no2 || (isKind(Kind::hairdresser) && m->barber != -1))) return false;
  if (!isHumanKind(type)) return false;
  const std::string reason = refusalToPlayer(*this, player, m);
  if (!reason.empty()) {
    showTalkText(reason);
    return false;
  }
  // Distance comes last, so a spoken refusal can appear even when the player stands out of range.
  const float d = getDistance(no2);
  return d >= kClosest && d <= kFarthest;
}

bool Character::startTalk(int no2, const std::string& text) { return enterTalk(*this, no2, text, true); }

bool Character::startTalk2(int no2, const std::string& text) { return enterTalk(*this, no2, text, false); }

}  // namespace game
