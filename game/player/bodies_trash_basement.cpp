// Rows 40 and 41: a pumpkin held out to a converted zombie cures it; a dead
// body next to the player is injected or taken by a limb; a café tray goes
// into the fast-food bin; the stairs lead between the player's room and the
// basement; a shovel digs the gravel or fills its hole.
#include "game/player/bodies_trash_basement.h"

#include <set>
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/scene/object.h"
#include "game/character/character.h"
#include "game/manager/main.h"
#include "game/manager/main2.h"
#include "game/manager/scene_util.h"
#include "game/player/player_support.h"
#include "game/world/suna.h"
#include "game/world/syringe.h"

namespace game {

namespace {

constexpr float kPumpkinReach = 1;
constexpr float kBodyReach = 2;
constexpr float kInjectionStandOff = 0.5f;  // metres before the body
constexpr float kInjectionAside = 0.2f;     // metres to the player's left
constexpr std::size_t kBasement = 6;        // way points of the player's home
constexpr std::size_t kMyRoom = 5;

const char* tr(const char* english, const char* chinese) { return Main::English ? english : chinese; }

bool holds(const Character& p, std::string_view name) {
  const eng::SceneObject* held = p.holdItem.get();
  return held && held->name() == name;
}

std::string_view triggerName(const Character& p) {
  const eng::SceneObject* o = p.triggerItemObj.get();
  return o ? std::string_view(o->name()) : std::string_view();
}

// The frame's target as a character with a body, or nullptr.
Character* targetWithBody(const ActionFrame& f) {
  if (f.target < 0 || !Main::rosterBody(f.target)) return nullptr;
  return Main::rosterCharacter(f.target);
}

bool hasPart(Character& c, const std::string& name) {
  eng::SceneObject* within = c.mecanim ? c.mecanim.get() : &c.gameObject();
  return Character::FindDeep2(within, name) || Character::FindDeep(within, name);
}

RowOutcome injectBody(ActionFrame& f, Character& body) {
  Character& p = f.player;
  Main& m = f.main;
  p.showActionText1(tr("(X)Injection", "(X)注入"));
  if (!m.buttonX()) return RowOutcome::endFrame;
  p.playSound(m.se22);
  p.LookAtNow(body.no);
  const eng::Transform& self = p.transform();
  p.transform().setPosition(body.transform().position() - self.forward() * kInjectionStandOff -
                            self.right() * kInjectionAside);
  if (eng::Animator* animator = playerAnimator(p); animator && !p.isCrouch) animator->setTrigger("Punch");
  p.startRoutine(p.SyringeAttack(body.no));
  return RowOutcome::endFrame;
}

// The kinds whose grip is one of three parts draw it; the others take no draw.
bool gripIsDrawn(int kind) { return deadBodyGrip(kind, 0) != deadBodyGrip(kind, 1); }

RowOutcome dragBody(ActionFrame& f, Character& body) {
  Character& p = f.player;
  Main& m = f.main;
  static std::string prompt;  // kept: the prompt is rebuilt every frame the body lies there
  if (isHumanKind(body.type) || body.isExit) {
    prompt = tr("(A)Drag ", "(A)拖 ");
    prompt += p.getName(body.no);
    prompt += tr("(Dead)", "(尸体)");
  } else {
    prompt = tr("(A)Drag DeadZombie", "(A)拖死的僵尸");
  }
  p.showActionText1(prompt);
  p.lookTarget = body.no;
  p.lookWeight = 0;
  p.lookCount = 0;
  if (!m.buttonA()) return RowOutcome::endFrame;
  p.playSound(m.se22);
  if (body.o2 > 0) p.SplashBlood(body.playerHead.get());
  p.isDrag = body.no;
  p.isCrouch = true;
  if (eng::Animator* animator = playerAnimator(p)) animator->setBool("Crouch", true);
  const int draw = gripIsDrawn(body.type) ? eng::gameRandom().range(0, 2) : 0;
  p.dragConnect(body.no, dragGripOn(body, deadBodyGrip(body.type, draw)));
  return RowOutcome::endFrame;
}

RowOutcome deadBody(ActionFrame& f) {
  Character& p = f.player;
  Character* body = targetWithBody(f);
  if (!body || !(f.targetDistance < kBodyReach) || p.isDrag >= 0 || p.isDrag2 >= 0 || !body->isDead ||
      holds(p, "cart"))
    return RowOutcome::notApplicable;
  const eng::SceneObject* held = p.holdItem.get();
  const auto* syringe = held && held->name() == "syringe" ? held->getComponent<Syringe>() : nullptr;
  if (syringe && !syringe->empty && body->no != p.isDakko && !inState(playerAnimator(p), {"Punch"}))
    return injectBody(f, *body);
  return dragBody(f, *body);
}

RowOutcome trash(ActionFrame& f) {
  Character& p = f.player;
  Main& m = f.main;
  if (triggerName(p) != "trashbox2" || !holds(p, "tray")) return RowOutcome::notApplicable;
  p.showActionText1(tr("(A)take out the trash", "(A)扔进垃圾箱"));
  if (m.buttonA()) {
    p.playSound(m.se22);
    // The hand is emptied whole: no item number is left behind for a tray that is gone.
    p.itemDelete();
  }
  return RowOutcome::endFrame;
}

RowOutcome stairs(ActionFrame& f) {
  Character& p = f.player;
  Main& m = f.main;
  const std::string_view trigger = triggerName(p);
  std::size_t target = 0;
  if (trigger == "basement") {
    p.showActionText1(tr("(A)go to basement", "(A)到地下室去"));
    target = kBasement;
  } else if (trigger == "basement2") {
    p.showActionText1(tr("(A)return to my room", "(A)回到房间"));
    target = kMyRoom;
  } else {
    return RowOutcome::notApplicable;
  }
  if (!m.buttonA()) return RowOutcome::endFrame;
  const Main2* pools = componentAt<Main2>(m.main2);
  const eng::SceneObject* spot = pools && target < pools->wayPoints.size() ? pools->wayPoints[target].get() : nullptr;
  if (!spot) {
    static bool told = false;
    if (!told) eng::logWarning("stairs: a way point of the player's home is missing; the player stays");
    told = true;
    return RowOutcome::endFrame;
  }
  p.playSound(m.se22);
  if (eng::Animator* animator = playerAnimator(p)) {
    animator->setBool("SitDown", false);
    animator->setBool("Sleep", false);
  }
  m.warp(&p, spot->transform().position());
  return RowOutcome::endFrame;
}

RowOutcome gravel(ActionFrame& f) {
  Character& p = f.player;
  Main& m = f.main;
  if (triggerName(p) != "gravel" || !holds(p, "Shovel")) return RowOutcome::notApplicable;
  const suna* pile = componentAt<suna>(p.sunaObj);
  if (!pile) return RowOutcome::notApplicable;
  bool pressed = false;
  if (pile->flag) {
    p.showActionText1(tr("(B)Fill", "(B)埋入"));
    pressed = m.buttonB();
  } else {
    p.showActionText1(tr("(A)Dig", "(A)挖掘"));
    pressed = m.buttonA();
  }
  if (!pressed) return RowOutcome::endFrame;
  p.playSound(m.se36);
  if (eng::Animator* animator = playerAnimator(p)) animator->setTrigger("Dig");
  p.startRoutine(p.DigFill());
  return RowOutcome::endFrame;
}

}  // namespace

std::string dragGripOn(Character& body, std::string_view wanted) {
  std::string name(wanted);
  if (hasPart(body, name)) return name;
  const eng::SceneObject* hip = body.playerHipmaster.get();
  static std::set<std::string> told;
  if (told.insert(name).second) {
    std::string line = "drag: a body has no ";
    line += name;
    line += hip ? "; it is taken by its hip" : "; it has no hip either";
    eng::logWarning(line);
  }
  return hip ? hip->name() : name;
}

std::string_view deadBodyGrip(int kind, int draw) {
  switch (kind) {
    case 45: case 47: case 52: case 53: case 54: {
      static constexpr std::string_view kParts[] = {"Root_M", "Knee_L", "Knee_R"};
      return kParts[draw < 0 || draw > 2 ? 0 : draw];
    }
    case 49: case 56:
      return "RightKnee";
    case 48: case 55:
      return "RightLeg";
    case 50:
      return "Torso";
    default: {
      static constexpr std::string_view kParts[] = {"LeftFoot", "RightFoot", "Spine"};
      return kParts[draw < 0 || draw > 2 ? 0 : draw];
    }
  }
}

// Row 40: the cure does not take the frame; later rows may show their prompt over it.
RowOutcome pumpkinRow(ActionFrame& f) {
  Character& p = f.player;
  Main& m = f.main;
  Character* zombie = targetWithBody(f);
  if (!zombie || !(f.targetDistance < kPumpkinReach) || !holds(p, "Pumpkin") || zombie->type <= 50 ||
      zombie->type == 54 || zombie->isDead)
    return RowOutcome::notApplicable;
  p.showActionText1(tr("(A)Restore for human from zombie", "(A)让僵尸变回人类"));
  if (m.buttonA()) {
    p.playSound(m.se22);
    p.RestoreZombie(zombie->no);
    zombie->freeze = false;
    p.itemDelete();
  }
  return RowOutcome::goOn;
}

// Row 41, in its order: the dead body, the bin, the stairs, the gravel.
RowOutcome bodyTrashBasementRow(ActionFrame& f) {
  for (RowOutcome (*step)(ActionFrame&) : {deadBody, trash, stairs, gravel})
    if (const RowOutcome outcome = step(f); outcome != RowOutcome::notApplicable) return outcome;
  return RowOutcome::notApplicable;
}

}  // namespace game
