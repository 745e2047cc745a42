// The slow tick of a character: a few times a second, staggered by roster
// number so that the crowd does not do its heavier work on one frame. Upkeep
// (controller, umbrella, body, culprit, kill missions, love heart, look,
// opinion summary, toilet stalls), what it sees (zombies, a bloody player,
// bodies) and what its needs send it to do (the toilet, the shop or the café,
// eating, talking, complaining). And on every frame, a character in
// conversation faces its partner instead of walking.
#include <array>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/anim/animator.h"
#include "engine/app/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/render/particle_system.h"
#include "engine/render/text_mesh.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "game/activities/routine_steps.h"
#include "game/character/character.h"
#include "game/character/reaction_support.h"
#include "game/manager/day_phase_roster.h"
#include "game/manager/main.h"
#include "game/manager/scene_util.h"

namespace game {

namespace {

using st = Character::st;
using Kind = CharacterType;

constexpr float kSightMetres = 15;
constexpr float kLoveSightMetres = 6;
constexpr float kLookChoiceMetres = 15;
constexpr float kInformationMetres = 10;
constexpr float kComplaintMetres = 15;
constexpr float kFacePartnerMetres = 8;
constexpr float kStallLeftMetres = 1.5f;
constexpr float kTickDrawn = 0.4f;
constexpr float kTickHidden = 0.8f;
constexpr float kTickStaggerPerNo = 1.0f / 500;
constexpr float kLoveShown = 100;
constexpr float kTalkEmotionPerSecond = 0.5f;
constexpr int kBloodyShown = 3;
constexpr float kAccidentUrine = 100;
constexpr float kToiletUrine = 80;
constexpr float kComplainNeed = 75;
constexpr float kTiredPower = 15;
constexpr float kErrandHunger = 80;
constexpr int kSnackCents = 120;
constexpr float kEvening = 64800;  // 18:00
constexpr int kHalfOdds = 4999;
constexpr int kNoFirstMission = 12;

// Bodies whose controller sits on the model child.
constexpr std::array<std::string_view, 8> kModelControllers{
    "f02_h_noRag", "f05_h_noRag", "m01_h_noRag", "furyo_norag", "Reimu_norag", "ZomOyaji_noRag", "zgirl_noRag",
    "zomOyaji"};

bool inAnyState(const Character& c, std::initializer_list<st> states) {
  for (st s : states)
    if (inState(c, s)) return true;
  return false;
}
bool zombieMode(const Character& c) { return c.main && c.main->isZombie; }

void logOnce(bool& logged, const std::string& line) {
  if (logged) return;
  logged = true;
  eng::logWarning(line);
}

// The evening shop's way point, looked up on the first errand there and kept.
eng::SceneObject* eveningShop() {
  static eng::ObjectRef spot;
  static bool missingLogged = false;
  if (!spot) spot = eng::currentScene().find("/WayPoint/shop2");
  if (!spot) logOnce(missingLogged, "slow tick: no place /WayPoint/shop2");
  return spot.get();
}

bool balloonEmpty(const Character& c) {
  const auto* mesh = componentAt<eng::TextMesh>(c.fukidasi);
  return !mesh || mesh->text.empty();
}

void rebindModelController(Character& c) {
  if (c.anim || !c.mecanim) return;
  const std::string& model = c.mecanim->name();
  bool listed = false;
  for (std::string_view name : kModelControllers) listed = listed || model == name;
  if (!listed) return;
  auto* animator = c.mecanim->getComponent<eng::Animator>();
  if (!animator) return;
  c.anim = c.mecanim;
  animator->setBool("Zombie", c.type >= static_cast<int>(Kind::zombie));
}

void loveHeart(Character& c) {
  auto* heart = componentAt<eng::ParticleSystem>(c.heart);
  const bool loved = c.LoveMax >= kLoveShown && c.LoveMaxNo >= 0;
  if (!c.isHeartMoving) {
    if (loved && c.LoveMaxNo != c.no && heart && c.lookable(c.LoveMaxNo, kLoveSightMetres)) {
      heart->play();
      c.isHeartMoving = true;
    }
  } else if (!loved || zombieMode(c) || !c.lookable(c.LoveMaxNo, kLoveSightMetres)) {
    if (heart) heart->stop();
    c.isHeartMoving = false;
  }
}

// A stall whose holder is neither in it nor on the toilet errand is freed.
void freeStall(const Character& c, int& holder, const eng::ObjectRef& spot) {
  if (holder != c.no || inState(c, st::actToilet) || !spot) return;
  if (eng::Vector3::distance(c.transform().position(), spot->transform().position()) >= kStallLeftMetres) holder = -1;
}

void upkeep(Character& c) {
  rebindModelController(c);
  c.updateKasa();
  c.setupNPC2(c.no, false);
  c.updateMurderNo();
  if (Main::humanKillerCount >= 1 && c.main) {
    c.main->SetMissionComplete(kNoFirstMission);
    if (Main::humanKillerCount >= 5) c.main->SetMissionComplete(kNoFirstMission + 1);
    if (Main::humanKillerCount >= 30) c.main->SetMissionComplete(kNoFirstMission + 2);
  }
  loveHeart(c);
  c.lookableNearestNo = c.GetNearest0(0);
  if (c.no != c.playerNo && c.distCamera < kLookChoiceMetres) c.LookNearestCharacter();
  if (c.distCamera < kInformationMetres && c.isRendere) c.informationUpdate();
  c.timerFast = static_cast<float>(c.no) * kTickStaggerPerNo + (c.isRendere ? kTickDrawn : kTickHidden);
  freeStall(c, Main::Toilet01, Main::Toilet01Pos);
  freeStall(c, Main::Toilet02, Main::Toilet02Pos);
}

// The nearest visible body or living zombie of a kind, when within sight range.
int seenWithin(Character& c, int kind) {
  const int found = c.GetNearest0(kind);
  return found >= 0 && c.lookable(found, kSightMetres) ? found : -1;
}

void shoutZombie(Character& c, int zombie, st s) {
  c.targetNo = zombie;
  sayLine(c, "zombie!", "僵尸!");
  enterState(c, s);
}

// A body found by a teacher, the clerk, the principal, the nurse or a guard:
// off to it, unless someone is already on the way (and `leaveToOthers`).
void staffFindsBody(Character& c, int body, bool leaveToOthers) {
  const Character* dead = Main::rosterCharacter(body);
  if (leaveToOthers && dead && dead->targetedTeacher != -1) {
    sayLine(c, "It’s up to you", "看你了");
    return;
  }
  sayLine(c, "Oh my!\nThat's horrible!\nWho could have done this!", "噢我的天!这是可怕的!谁会做这种事!");
  c.deadNo = body;
  c.murderNo = -1;
  enterState(c, st::gotoAccident);
}

// True when a reaction gave the character a new state.
bool sightings(Character& c) {
  const int zombie = seenWithin(c, 4);
  const Character* z = Main::rosterCharacter(zombie);
  const bool attacking = inState(c, st::attack);
  bool zombieSeen = false;
  if (z) {
    if (c.isKind(Kind::maid)) {
      if (z->type >= static_cast<int>(Kind::zombieHuman) && !attacking) {
        shoutZombie(c, zombie, st::attack);
        return true;
      }
    } else if (c.isKind(Kind::guard)) {
      if (!attacking) {
        shoutZombie(c, zombie, st::attack);
        return true;
      }
    } else if (isHumanKind(c.type) && !attacking) {
      if (c.holdItem && c.isAimWeapon()) {
        shoutZombie(c, zombie, st::attack);
        return true;
      }
      zombieSeen = true;
    }
  }
  if (zombieSeen && !inState(c, st::escape2)) {
    shoutZombie(c, zombie, st::escape2);
    return true;
  }

  if (!inIncident(c) && c.lookableNearestNo == c.playerNo && c.isKind(Kind::student)) {
    const Character* player = Main::rosterCharacter(c.playerNo);
    if (player && player->bloody >= kBloodyShown) {
      c.targetNo = c.playerNo;
      c.showTalkText(Main::English ? "You have\nbloood!" : c.sex == 0 ? "满身是血!" : "浑身是血!");
      enterState(c, st::escape2);
      return true;
    }
  }

  const int body = seenWithin(c, 6);
  const Character* dead = Main::rosterCharacter(body);
  if (!dead || c.murderNo >= 0 || body == c.deadNo) return false;
  if (seesPlayerMurder(c) && !zombieMode(c)) return false;
  if (c.isKind(Kind::student) || c.isKind(Kind::maid)) {
    if (inAnyState(c, {st::escape, st::escape2, st::attack})) return false;
    sayLine(c, "Oh my gosh!\n What have you done!", "哦我的天哪!你都干了些什么!");
    c.deadNo = body;
    c.murderNo = -1;
    enterState(c, st::escape);
    return true;
  }
  const bool staffExcluded = inAnyState(c, {st::gotoAccident, st::gotoCapture, st::attack});
  if (c.isKind(Kind::teacher) || c.isKind(Kind::clerk) || c.isKind(Kind::principal)) {
    if (staffExcluded) return false;
    staffFindsBody(c, body, true);
    return inState(c, st::gotoAccident);
  }
  if (c.isKind(Kind::nurse)) {
    if (inAnyState(c, {st::gotoAccident, st::gotoCapture})) return false;
    staffFindsBody(c, body, false);
    return true;
  }
  if (c.isKind(Kind::guard) && dead->isKind(Kind::guard)) {
    if (staffExcluded) return false;
    staffFindsBody(c, body, true);
    return inState(c, st::gotoAccident);
  }
  return false;
}

bool lessonBegun(const Character& c) {
  if (!c.isKind(Kind::student) || !inState(c, st::gotoClassRoom)) return false;
  const int classNo = c.getMyClassNo(c.no);
  return classNo >= 1 && classNo <= static_cast<int>(Main::startStudy.size()) &&
         Main::startStudy[static_cast<std::size_t>(classNo - 1)];
}

// True when the character set off for the toilet.
bool toiletErrand(Character& c) {
  const bool girl = c.sex == 0 && ((c.type >= 0 && c.type <= 5) || c.isKind(Kind::badGirl));
  const bool boy = c.sex == 1;
  if (!girl && !boy) return false;
  sayLine(c, "I have to pee\nreally bad!", "上厕所");
  if (lessonBegun(c)) sayLine(c, "Teacher\nI'm going\n to the restroom.", "老师，我要去洗手间");
  if (girl) {
    static bool noSpotLogged = false;
    if (!c.toilet03) logOnce(noSpotLogged, "slow tick: no toilet spot School/Toilet/Toilet03");
    c.goal = c.toilet03;
    c.state = static_cast<int>(st::actToilet);
  } else {
    c.state = static_cast<int>(st::mensToilet);
  }
  c.newGoal();
  return true;
}

void complain(Character& c) {
  if (c.isBarabara >= 1) {
    c.emotion -= eng::engineTime().deltaTime;
    sayLine(c, "Ouch!", "痛!");
    return;
  }
  if (!balloonEmpty(c)) return;
  const bool bursting = c.urine > kComplainNeed && ((c.sex == 0 && !inState(c, st::actToilet)) ||
                                                   (c.sex == 1 && !inState(c, st::mensToilet)));
  if (c.hungry > kComplainNeed)
    sayLine(c, "I'm hungry.", "我饿了");
  else if (c.power < kTiredPower)
    sayLine(c, "I'm tired.", "我累了");
  else if (bursting)
    sayLine(c, "I'm bursting!", "我想上厕所");
}

// True when the frame ends (a guard off to the evening shop).
bool foodErrand(Character& c, eng::Routine& eating) {
  if (c.holdItem && c.isFoods(c.holdItem)) {
    // One meal at a time: the hand's food is eaten once.
    if (!eating.alive()) eating = c.startRoutine(c.eatFood());
    return false;
  }
  if (c.money < kSnackCents) return false;
  if (c.isKind(Kind::guard)) {
    c.goal = eveningShop();
    enterState(c, st::gotoShop2);
    return true;
  }
  const int r = eng::gameRandom().range(0, 9999);
  const bool evening = c.main && c.main->datetime >= kEvening;
  const Character* clerk = Main::rosterCharacter(Main::shopperNo);
  if (evening && r <= kHalfOdds) {
    c.goal = eveningShop();
    c.state = static_cast<int>(st::gotoShop2);
  } else if (!evening && r <= kHalfOdds && clerk && !clerk->isDead) {
    c.goal = c.shop;
    c.state = static_cast<int>(st::gotoShop);
  } else {
    c.state = static_cast<int>(st::cafe);
  }
  c.newGoal();
  return false;
}

}  // namespace

bool Character::slowTick() {
  upkeep(*this);
  return sightings(*this);
}

bool Character::needErrands() {
  if (urine >= kAccidentUrine && isHumanKind(type) && !wait && !inIncident(*this)) {
    startRoutine(statePee());
    return true;
  }
  // Not while waiting: the errand's new goal would cut an accident (or any
  // other hold) short half way, and the accident would never happen.
  if (urine >= kToiletUrine && !wait &&
      !inAnyState(*this, {st::escape, st::escape2, st::gotoAccident, st::gotoCapture, st::actToilet,
                          st::mensToilet, st::mobile}) &&
      toiletErrand(*this))
    return true;
  if (timer2 <= 0 && !inAnyState(*this, {st::escape, st::escape2, st::gotoAccident, st::gotoCapture,
                                         st::gotoClassRoom, st::actToilet, st::mensToilet}))
    talkNearest();
  if (distCamera < kComplaintMetres && !isCommunicate && (no != playerNo || Main::Auto)) complain(*this);
  if (hungry >= kErrandHunger &&
      !inAnyState(*this, {st::escape, st::escape2, st::gotoAccident, st::gotoCapture, st::gotoShop, st::actToilet,
                          st::gotoShop2, st::cafe, st::mensToilet, st::mobile}))
    return foodErrand(*this, eating_);
  return false;
}

bool Character::faceTalkPartner() {
  if (!isCommunicate || talkingNo < 0) return false;
  emotion += kTalkEmotionPerSecond * eng::engineTime().deltaTime;
  if (distCamera < kFacePartnerMetres && Baloon) {
    setActiveIfChanged(Baloon, true);
    setActiveIfChanged(Fukidasi, true);
    LookAtNow(talkingNo);
    lookTarget = talkingNo;
    lookWeight = 0;
    lookCount = 0;
  }
  return true;
}

}  // namespace game
