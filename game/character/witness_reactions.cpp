// What a character does about the player's violence in its view, decided on
// the frame it happens: flee, run to tell the staff, or pursue the player for
// arrest; and, once a second, girls who find a boy in the girls' toilet or
// dressing area.
#include <string>

#include "engine/anim/animator.h"
#include "game/activities/routine_steps.h"
#include "game/character/character.h"
#include "game/character/reaction_support.h"
#include "game/character/walk_support.h"
#include "game/manager/day_phase_roster.h"
#include "game/manager/main.h"

namespace game {

namespace {

using st = Character::st;
using Kind = CharacterType;

constexpr float kSwingSightMetres = 12;
constexpr float kMurderSightMetres = 15;
constexpr float kGunWitnessMetres = 20;
constexpr float kBadKidSightMetres = 5;
constexpr float kIntruderSightMetres = 5;
constexpr float kNearMissMetres = 1.3f;
constexpr float kNearMissSpeed = 1.5f;
constexpr float kOpinionDrop = -10;
constexpr float kIntrusionInterval = 1;
// These values go into captureReason, which tells the pursuit why it was begun.
constexpr int kCaptureViolence = 0;
constexpr int kCaptureRestroom = 2;
constexpr int kCaptureWeapon = 3;
constexpr int kCaptureDressingRoom = 5;

bool actsAsStaff(const Character& c) { return c.clubNo == 100 || c.clubNo == 110; }
bool authorityOrStaffClub(const Character& c) { return Character::isTeacher(c.type) || actsAsStaff(c); }

// "It was seen by NAME(#N)" on the player's HUD.
void reportToPlayer(Character& witness) {
  Character* hud = Main::rosterCharacter(2);
  if (!hud) return;
  const std::string name = witness.getName(witness.no);
  // Numbers are shown counting from one: the character with no 14 appears as #15.
  const std::string number = "(#" + std::to_string(witness.no + 1) + ")";
  hud->showMessage(Main::English ? "It was seen by " + name + number : name + number + "被看见了");
}

void pursuePlayer(Character& c, const Character& player, int reason) {
  // Setting murderNo also marks the player as a known culprit, which keeps the swing branches that
  // ask for murderNo < 0 from starting a second pursuit.
  c.murderNo = player.no;
  c.goal = &player.gameObject();
  c.captureReason = reason;
  c.goalNo = player.no;
  enterState(c, st::gotoCapture);
}

// The first boy (sex 1) of the roster, other than `girl`, who is present,
// alive, human and in the same place by `inPlace`, in sight within 5 m.
template <class InPlace>
Character* boySeenIn(Character& girl, InPlace inPlace) {
  // Roster order decides, not distance: with boys 4 and 9 both in sight, 4 is returned even if 9
  // stands closer. The sight test comes last, after the plain field checks have thinned out the
  // candidates.
  const int count = static_cast<int>(Main::chcc.size());
  for (int i = 0; i < count; ++i) {
    if (i == girl.no) continue;
    Character* other = Main::rosterCharacter(i);
    if (!other || other->isDead || other->isExit || !isHumanKind(other->type)) continue;
    if (other->sex != 1 || !inPlace(*other)) continue;
    if (girl.lookable(i, kIntruderSightMetres)) return other;
  }
  return nullptr;
}

void catchIntruder(Character& girl, Character& boy, int pursuitReason) {
  if (eng::Animator* animator = animatorOf(girl)) animator->setTrigger("Surprised");
  girl.LookAtNow(boy.no);
  const Character* roster2 = Main::rosterCharacter(2);
  // Changes only the spoken line; a girl in FollowMe still flees or pursues like the others.
  const bool ashamed = roster2 && roster2->sex == 1 && inState(girl, st::FollowMe);
  if (ashamed)
    sayLine(girl, "I feel ashamed.", "不要进来");
  else
    sayLine(girl, "Get out!", "有个男孩");
  // Only a teacher who finds roster number 2 goes after him. Any other boy, or any other girl,
  // ends in escape2.
  if (boy.no == 2 && Character::isTeacher(girl.type)) {
    girl.goal = {};
    girl.reportNo = 2;
    girl.murderNo = 2;
    // No victim belongs to an intrusion, so a number left from an earlier murder is cleared.
    girl.deadNo = -1;
    girl.captureReason = pursuitReason;
    girl.state = static_cast<int>(st::gotoCapture);
    girl.goalNo = 2;
  } else {
    girl.state = static_cast<int>(st::escape2);
  }
  // Both branches write state directly, so newGoal has to come after them, once the state and goal
  // fields are settled.
  girl.newGoal();
}

}  // namespace

bool seesPlayerMurder(Character& witness) {
  const Character* player = Main::rosterCharacter(witness.playerNo);
  if (!player || !player->nowMurder || player->no == witness.no) return false;
  // A witness who is aiming a weapon needs no line of sight, only distance: at 18 m it counts as
  // having seen the murder, while others must pass the sight test with its 15 m limit.
  if (witness.isAimWeapon() && witness.getDistance(player->no) <= kGunWitnessMetres) return true;
  return witness.lookable(player->no, kMurderSightMetres);
}

bool Character::witnessReactions() {
  // The branches run from most to least urgent and the first that fits decides. The result is true
  // exactly when the character has just entered escape or escape2; starting a pursuit returns
  // false, as does doing nothing.
  Character* player = Main::rosterCharacter(playerNo);
  // The player's own body in autopilot is no witness of what it does itself.
  if (!player || player == this) return false;
  // Zombie mode mutes fresh murders and swings, but not the near miss or the sight of a culprit
  // already remembered in murderNo.
  const bool zombieMode = main && main->isZombie;

  // Near miss by the player's vehicle.
  if (player->isMobile && !inState(*this, st::escape2) && player->speed > kNearMissSpeed &&
      getDistance(playerNo) < kNearMissMetres) {
    targetNo = playerNo;
    sayLine(*this, "Be careful!", "小心!");
    setReputation2(no, playerNo, kOpinionDrop);
    enterState(*this, st::escape2);
    return true;
  }

  const bool murderSeenRaw = seesPlayerMurder(*this);
  const bool murderSeen = murderSeenRaw && !zombieMode;
  // Recognition: murderNo is kept from an earlier incident, so seeing that character again counts
  // as violence even when nothing is happening now.
  const bool culpritSeen = murderNo >= 0 && lookable(murderNo, kMurderSightMetres);
  // A swing counts here only when no murder was seen with it, so that one act isn't answered with
  // both the strong and the mild reaction.
  const bool swingOnly =
      player->nowSwing && !murderSeenRaw && !zombieMode && lookable(playerNo, kSwingSightMetres);
  const bool violenceSeen = murderSeen || culpritSeen;

  const bool maidOrShrineMaiden = isKind(Kind::maid) || isKind(Kind::shrineMaiden);
  // Without the state tests, someone already fleeing or pursuing would speak and restart the
  // flight on each call while the violence stays in view.
  if (maidOrShrineMaiden && violenceSeen && !inState(*this, st::escape) && !inState(*this, st::escape2) &&
      !inState(*this, st::gotoCapture)) {
    Main::humanKillerCount = 0;
    sayLine(*this, "Oh god!", "噢上帝啊");
    enterState(*this, st::escape2);
    return true;
  }

  // A running pursuit is left alone, or the branches below would restart it. The near miss is
  // tested earlier and can still break it off.
  if (inState(*this, st::gotoCapture)) return false;
  // Students in club 100 or 110 are left out here and fall through to the staff branch, where they
  // pursue instead of running to tell.
  const bool plainStudent = isKind(Kind::student) && !actsAsStaff(*this);
  if (!inState(*this, st::escape) && plainStudent && violenceSeen) {
    Main::humanKillerCount = 0;
    if (Main::English) {
      showTalkText("Oh god!\nI'm gonna go\ntell the teachers");
      reportToPlayer(*this);
    } else {
      showTalkText(sex == 1 ? "哇，我得跟医生说" : "我得去告诉她");
      if (murderSeen) reportToPlayer(*this);
    }
    // Only a murder seen now names a victim; recognising a known culprit leaves deadNo as it was.
    if (murderSeen) deadNo = GetNearest0(6);
    murderNo = playerNo;
    goal = &player->gameObject();
    enterState(*this, st::escape);
    return true;
  }

  if (authorityOrStaffClub(*this) && violenceSeen) {
    Main::humanKillerCount = 0;
    sayLine(*this, "What are you up to?", "你在干什么!");
    if (Main::English || murderSeen) reportToPlayer(*this);
    // Entering gotoCapture also stops this branch from repeating, because the next call returns at
    // the state test above.
    pursuePlayer(*this, *player, kCaptureViolence);
    return false;
  }
  // From here on the player has only swung a weapon, within the 12 m sight limit, and nobody was
  // seen killed.
  if (!swingOnly) return false;

  // With a culprit already in murderNo, staff do not open a weapon case on top of it.
  if (authorityOrStaffClub(*this) && murderNo < 0) {
    targetNo = playerNo;
    sayLine(*this, "Watch out!", "很危险吧");
    reportToPlayer(*this);
    setReputation(no, playerNo, kOpinionDrop);
    pursuePlayer(*this, *player, kCaptureWeapon);
    return false;
  }
  // Unlike the two pursuing groups, these flee whatever murderNo holds; being in escape2 already
  // is all that stops a repeat.
  if ((isKind(Kind::maid) || plainStudent || isKind(Kind::shrineMaiden)) && !inState(*this, st::escape2)) {
    targetNo = playerNo;
    sayLine(*this, "Be careful!", "小心");
    enterState(*this, st::escape2);
    return true;
  }
  // Needs a second, closer sight test: a swing seen from 8 m passes the 12 m limit but not the 5 m
  // one, and leaves them unmoved.
  if ((isKind(Kind::badBoy) || isKind(Kind::badGirl)) && murderNo < 0 && lookable(playerNo, kBadKidSightMetres)) {
    targetNo = playerNo;
    sayLine(*this, "Watch out!", "小心？");
    reportToPlayer(*this);
    pursuePlayer(*this, *player, kCaptureWeapon);
  }
  return false;
}

void Character::intrusionCheck() {
  // Rearmed before the early returns, so characters with nothing to check wait the full second
  // too.
  timerFast2 = kIntrusionInterval;
  // A boy in the boys' toilet is checked as well, but nothing he sees there
  // makes him react.
  if (sex != 0 || inIncident(*this)) return;
  if (inWomensToilet) {
    if (Character* boy = boySeenIn(*this, [](const Character& c) { return c.inWomensToilet; })) {
      catchIntruder(*this, *boy, kCaptureRestroom);
      // One catch per check: going on to the dressing area could overwrite the state and goal just
      // set.
      return;
    }
  }
  if (inDressingArea) {
    // The same search as for the toilet, with only the place test and the capture reason
    // exchanged; the boy must be in the area himself, so one looking in from outside isn't caught.
    if (Character* boy = boySeenIn(*this, [](const Character& c) { return c.inDressingArea; }))
      catchIntruder(*this, *boy, kCaptureDressingRoom);
  }
}

}  // namespace game
