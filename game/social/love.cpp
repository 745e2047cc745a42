// Love: the confession, the kiss and the hug, the characters who watch a
// confession or a kiss, and the player's lover in the bath and kneeling by the
// player.
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/random.h"
#include "engine/math/color.h"
#include "engine/physics/character_controller.h"
#include "engine/routine/routine.h"
#include "engine/scene/object.h"
#include "game/activities/game_wait.h"
#include "game/character/character.h"
#include "game/character/walk_support.h"
#include "game/manager/day_phase_roster.h"
#include "game/manager/main.h"
#include "game/manager/scene_util.h"
#include "game/social/conversation_rules.h"
#include "game/social/onlookers.h"

namespace game {

namespace {

using st = Character::st;
using Kind = CharacterType;

constexpr eng::Color kPink{1, 0.5f, 0.5f, 1};
// watchLove hands these to lookable, so a kiss is noticed from further off than a confession.
constexpr float kConfessionSight = 13;
constexpr float kKissSight = 15;
// Numbers for SetMissionComplete. The two BeforeLover ones are reached in watchLove, when a
// watcher whose lover is the actor sees the deed.
constexpr int kMissionAskOut = 18;
constexpr int kMissionKiss = 19;
constexpr int kMissionLover = 21;
constexpr int kMissionAskOutBeforeLover = 22;
constexpr int kMissionKissBeforeLover = 23;
constexpr float kComeOnMetres = 3;

Main* managerOf(const Character& c) { return c.main.get(); }

// The language is chosen at the moment of the call; with Main::Spanish on, showTalkText still
// passes the chosen line through Main::TL.
void say(Character& c, const char* english, const char* chinese) { c.showTalkText(Main::English ? english : chinese); }

void trigger(Character& c, const char* name) {
  if (eng::Animator* animator = animatorOf(c)) animator->setTrigger(name);
}

void crossFade(Character& c, const char* state, float seconds) {
  if (eng::Animator* animator = animatorOf(c)) animator->crossFade(state, seconds);
}

// The flag and the animator's "SitDown" change together. BaloonUpdate also reads isCrouch, so a
// flag left set would keep the balloon at crouching height.
void standUp(Character& c) {
  c.isCrouch = false;
  if (eng::Animator* animator = animatorOf(c)) animator->setBool("SitDown", false);
}

// Either pointer may be null: the routines below pass a partner that may have vanished while they
// waited.
void setFrozen(Character* a, Character* b, bool frozen) {
  for (Character* c : {a, b})
    if (c) c->freeze = frozen;
}

void setController(Character& c, bool on) {
  auto* controller = componentAt<eng::CharacterController>(c.cc);
  if (controller && controller->enabled() != on) controller->setEnabled(on);
}

// std::to_string writes the minus itself, so only zero and gains need a sign added: 30 gives
// "+30emotion", -5 gives "-5emotion".
std::string emotionText(int pts) {
  std::string text = pts >= 0 ? "+" : "";
  text += std::to_string(pts);
  text += "emotion";
  return text;
}

// One side's gain at the end of a kiss or hug: emotion, its opinion of the
// other raised by half of it (the fraction dropped), and the floating texts.
void gain(Character& c, int other, int emotion) {
  // The division is done on integers before the cast: 15 emotion raises the opinion by 7, not 7.5.
  // Here c is the rater and `other` the rated, so the opinion text appears over `other` and the
  // emotion text over c.
  c.emotion += static_cast<float>(emotion);
  c.setReputation(c.no, other, static_cast<float>(emotion / 2));
  c.pointText(emotionText(emotion), kPink);
}

// The range test relies on teacher to lecturer standing next to each other in CharacterType; a
// kind inserted between them would count as staff.
bool stopsKisses(const Character& c) {
  const bool staff = c.type >= static_cast<int>(Kind::teacher) && c.type <= static_cast<int>(Kind::lecturer);
  return staff || (c.isKind(Kind::student) && (c.clubNo == 100 || c.clubNo == 110));
}

// The characters who see the actor of a confession or kiss, in roster order:
// staff stop a kiss, the actor's lover is hurt (and may break up), everyone
// else comes to look.
void watchLove(Character& actor, int partnerNo, bool kissing) {
  Character* player = Main::rosterCharacter(actor.playerNo);
  forEachCharacter([&](Character& c, int i) {
    // The two people involved are passed over, as is anyone who could not react. For a confession
    // teachers are passed over too, so they neither scold nor come to look.
    if (i == actor.no || i == partnerNo || !canTakeNotice(c)) return;
    if (!kissing && Character::isTeacher(c.type)) return;
    if (!c.lookable(actor.no, kissing ? kKissSight : kConfessionSight)) return;
    // Tested before the lover check, so a staff member who is also the actor's lover goes to stop
    // the kiss and is not hurt by it.
    if (kissing && stopsKisses(c)) {
      c.state = static_cast<int>(st::gotoCapture);
      say(c, "What are you up to?", "你在干什么!？");
      c.murderNo = actor.no;
      c.goal = &actor.gameObject();
      c.goalNo = actor.no;
      c.newGoal();
      c.captureReason = 1;
      return;
    }
    c.LookAtNow(actor.no);
    if (c.lover == actor.no) {
      if (Main* m = managerOf(actor)) m->SetMissionComplete(kissing ? kMissionKissBeforeLover : kMissionAskOutBeforeLover);
      c.sendEval0(actor.no, -static_cast<float>(eng::gameRandom().range(40, 99)));
      say(c, "drop dead!", "开什么玩笑");
      // Read after sendEval0 has lowered the opinion, so the blow just dealt can end the bond: 50
      // less 60 leaves -10 and the watcher breaks up, 200 less 60 leaves 140 and it stays. After a
      // kiss the player gets the message, after a confession the actor does.
      if (rosterRowValue(c.reputation, actor.no) <= 0) {
        c.lover = -1;
        Character* told = kissing ? player : &actor;
        const std::string name = c.getName(c.no);
        if (told) told->showMessage(name + (Main::English ? " does't love you any more" : "和你分手了"));
      }
      return;
    }
    say(c, "wow", "哇");
    // A watcher in the player's arms speaks but keeps its state and goal; comeOver would send it
    // walking while it is being carried.
    if (!carriedByPlayer(c)) comeOver(c, actor);
  });
}

// The start of a kiss or hug: the talk ends, both hold still, stand and face
// each other.
void embrace(Character& actor, Character& partner) {
  actor.stopTaklingEachOther();
  setFrozen(&actor, &partner, true);
  for (Character* c : {&actor, &partner}) {
    c->showTalkText("");
    standUp(*c);
  }
  actor.LookAtNow(partner.no);
  partner.LookAtNow(actor.no);
}

// How far apart two faces are in a kiss, by the pair's sexes.
float kissDistance(int sexA, int sexB) {
  if (sexA == 1 && sexB == 1) return 0.46f;
  if (sexA == 0 && sexB == 0) return 0.36f;
  return 0.4f;
}

}  // namespace

// Changes emotion only; opinions stay as they are, unlike in gain. A number without a character is
// skipped and the other side still gets its points.
void Character::GetEmotionTogether(int no2, int pts) {
  for (Character* c : {this, Main::rosterCharacter(no2)}) {
    if (!c) continue;
    c->emotion += static_cast<float>(pts);
    c->pointText(emotionText(pts), kPink);
  }
}

// The answer is settled before the first wait, and the waits only pace the scene: two steps of 2
// seconds when accepted, 4 and then 5 when refused. The partner can vanish during a wait, so it is
// tested again after each one before it is used.
eng::Routine Character::LoveYou(int no2) {
  const eng::Ref<Character> partner = Main::rosterCharacter(no2);
  if (!partner) co_return;
  // A scene cut short leaves nobody frozen.
  const eng::StopGuard release = eng::onStop([this, partner] { setFrozen(this, partner.get(), false); });
  setFrozen(this, partner.get(), true);
  partner->showTalkText("");
  partner->LookAtNow(no);
  if (Main* m = managerOf(*this)) m->SetMissionComplete(kMissionAskOut);
  LookAtNow(no2);
  say(*this, "I love you", "我爱你");
  watchLove(*this, no2, false);
  partner->LookAtNow(no);
  const bool accepted = confessionAccepted(partner->type, rosterRowValue(reputation, no2),
                                           rosterRowValue(partner->reputation, no), eng::gameRandom().range(0, 9999));
  if (accepted) {
    co_await eng::seconds(2);
    if (partner) {
      partner->LookAtNow(no);
      // Both lover fields are written in the same step, with no wait between them, so a scene that
      // is cut short cannot leave a one-sided bond.
      lover = no2;
      partner->lover = no;
      if (Main* m = managerOf(*this)) m->SetMissionComplete(kMissionLover);
      say(*partner, "Of Course!", "当然");
      trigger(*partner, "Greet2");
      kissTimer = partner->kissTimer = 0;
    }
    co_await eng::seconds(2);
    if (partner) {
      partner->state = static_cast<int>(st::FollowMe);
      // The partner follows by roster number: the object reference is emptied and goalNo names
      // this character before newGoal is called.
      partner->goal = {};
      partner->goalNo = no;
      partner->newGoal();
      GetEmotionTogether(no2, 30);
      const std::string names = getName(no) + (Main::English ? " and " : "和") + getName(no2);
      showMessage(names + (Main::English ? " have become lovers" : "变成了恋人"));
    }
  } else {
    co_await eng::seconds(4);
    if (partner) {
      partner->LookAtNow(no);
      say(*partner, "I’m sorry", "对不起");
      trigger(*partner, "Greet");
    }
    // Only the one who confessed pays for a refusal: this branch takes 30 emotion from it and
    // leaves the partner's emotion and both lover fields alone.
    LookAtNow(no2);
    showTalkText(".....");
    trigger(*this, "Sad");
    emotion -= 30;
    pointText("-30emotion", eng::Color::blue());
    co_await eng::seconds(5);
  }
  stopTaklingEachOther();
  setFrozen(this, partner.get(), false);
}

eng::Routine Character::kiss(int no2) {
  const eng::Ref<Character> partner = Main::rosterCharacter(no2);
  if (!animatorOf(*this) || !partner) co_return;
  // Set up before embrace freezes the pair, so stopping the routine during either wait releases
  // both.
  const eng::StopGuard release = eng::onStop([this, partner] { setFrozen(this, partner.get(), false); });
  embrace(*this, *partner);
  watchLove(*this, no2, true);
  LookAtNow(no2);
  partner->LookAtNow(no);

  // The shorter one is lifted by twice the difference in height.
  const float d = partner->height - height;
  // The taller one keeps its place and the other is set `apart` behind that spot along its own
  // forward, which relies on both already facing each other. With heights 1.5 here and 1.6 for the
  // partner, d is 0.1 and this character rises by 0.2; the other way round d is -0.1 and
  // subtracting 2 * d lifts the partner by 0.2. Equal heights move this character without a lift.
  const float apart = kissDistance(sex, partner->sex);
  if (d < 0)
    partner->transform().setPosition(transform().position() - partner->transform().forward() * apart -
                                     eng::Vector3::up() * (2 * d));
  else
    transform().setPosition(partner->transform().position() - transform().forward() * apart +
                            eng::Vector3::up() * (2 * d));
  crossFade(*this, "Kiss", 0);
  crossFade(*partner, "Kiss", 0);
  if (Main* m = managerOf(*this)) m->SetMissionComplete(kMissionKiss);
  co_await gameWait(3.5f);

  // With the partner gone nobody gains anything; this character only has to be let go.
  if (!partner) {
    freeze = false;
    co_return;
  }
  showTalkText("");
  partner->showTalkText("");
  eng::Random& random = eng::gameRandom();
  gain(*this, no2, random.range(10, 29));
  gain(*partner, no, random.range(10, 29));
  co_await gameWait(1.5f);

  // The partner may also have vanished during the second wait, and this character must still leave
  // the kissing pose.
  for (Character* c : {this, partner.get()}) {
    if (!c) continue;
    crossFade(*c, "idle", 0);
    c->showTalkText("");
  }
  setFrozen(this, partner.get(), false);
}

eng::Routine Character::hug(int no2) {
  const eng::Ref<Character> partner = Main::rosterCharacter(no2);
  if (!animatorOf(*this) || !partner) co_return;
  const eng::StopGuard release = eng::onStop([this, partner] {
    setController(*this, true);
    setFrozen(this, partner.get(), false);
  });
  // Only this character's controller is switched off. Each way out from here on, including the
  // stop guard, has to switch it on again.
  setController(*this, false);
  embrace(*this, *partner);
  eng::Transform& held = partner->transform();
  // The partner is moved, not this character: 0.3 back along its own forward and 0.23 to its
  // right, so the two stand slightly off centre. embrace must have turned it first.
  held.setPosition(transform().position() - held.forward() * 0.3f + held.right() * 0.23f);
  crossFade(*this, "Hug", 0);
  crossFade(*partner, "Hug", 0);
  co_await gameWait(2);

  if (!partner) {
    setController(*this, true);
    freeze = false;
    co_return;
  }
  showTalkText("");
  partner->showTalkText("");
  eng::Random& random = eng::gameRandom();
  // The roll is halved as an integer, then gain halves it again for the opinion: 25 gives 12
  // emotion and 6 opinion.
  gain(*this, no2, random.range(10, 29) / 2);
  gain(*partner, no, random.range(10, 29) / 2);
  setController(*this, true);
  // This character can move again at once, while the partner stays frozen until the next wait is
  // over.
  freeze = false;
  co_await gameWait(10);

  crossFade(*this, "idle", 0);
  showTalkText("");
  if (!partner) co_return;
  crossFade(*partner, "idle", 0);
  partner->showTalkText("");
  partner->freeze = false;
}

eng::Routine Character::loverAfterBath(int loverNo) {
  // Held as a Ref because it is read again after each frame; a player who disappears ends the wait
  // just as leaving the bath does. The lover is looked up only afterwards, and a plain pointer is
  // enough because no wait follows.
  eng::Ref<Character> player = Main::rosterCharacter(playerNo);
  while (player && player->isBath) co_await eng::nextFrame();
  Character* l = Main::rosterCharacter(loverNo);
  if (!l) co_return;
  if (Main* m = managerOf(*this)) m->setupHair(loverNo, l->hairNo, l->rev, l->hairColor, l->eyeColor, l->megane, l->cosNo);
  if (eng::Animator* animator = animatorOf(*l)) animator->setBool("Bath", false);
  l->freeze = false;
}

// A lover further off than kComeOnMetres is not called over; nothing happens. Otherwise it is
// placed at once, half a metre to the right and turned the same way, so the two are side by side.
// isDrag2 is compared as a roster number, and a lover it names stays where it is.
void Character::loverComeOn() {
  Character* l = Main::rosterCharacter(lover);
  if (!l || lover == isDrag2 || l->isDead || l->isSleep || !isHumanKind(l->type)) return;
  if (getDistance(lover) > kComeOnMetres) return;
  l->transform().setPositionAndRotation(transform().position() + transform().right() * 0.5f, transform().rotation());
  crossFade(*l, "Seiza", 0);
}

}  // namespace game
