// Rows 21 to 31: where the player stands. The lift, the nurse's scale and
// height rod, the principal's desk, the dress-up stand, the play balls, the
// bus stops, the school-shop counter, the vehicles, reloading, the photo
// booth and the swings.
#include <cmath>
#include <cstddef>
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/format.h"
#include "engine/core/random.h"
#include "engine/math/color.h"
#include "engine/math/mathx.h"
#include "engine/math/quaternion.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "game/character/character.h"
#include "game/character/walk_support.h"
#include "game/combat/weapon.h"
#include "game/manager/main.h"
#include "game/manager/main2.h"
#include "game/manager/scene_util.h"
#include "game/player/action_rows.h"
#include "game/player/player_support.h"
#include "game/ui/costume_step.h"

namespace game {

namespace {

// Distances are in scene units; the checks made through near are strict, so a player exactly at
// the reach is outside it.
constexpr float kStationReach = 0.6f;
constexpr float kLiftReach = 2;
constexpr float kPrincipalDeskReach = 1.2f;
constexpr float kPrincipalReach = 1.5f;
constexpr float kDressReach = 1;
constexpr float kClerkReach = 2;
// The clerk's distance from the counter when no living clerk is on duty.
constexpr float kNoClerk = 99;
constexpr float kPhotoReach = 3;
constexpr int kZombieGirl = 54;
// Money counts 100 to the dollar shown in the prompts: 500 is the $5 of the bullets, and a
// zombie's 100 is $1.
constexpr int kBulletPrice = 500;
// Indices into Main2's wayPoints, checked against its size in busStopRow.
constexpr int kBusStop1 = 29;
constexpr int kBusStop2 = 30;
constexpr int kVehicleKinds = 8;

float distanceTo(const Character& p, const eng::SceneObject& o) {
  return eng::Vector3::distance(p.transform().position(), o.transform().position());
}

// Strictly nearer than `reach`; never for a fixture the scene lacks.
bool near(const Character& p, const eng::ObjectRef& o, float reach) { return o && distanceTo(p, *o) < reach; }

const char* text(const char* english, const char* chinese) { return Main::English ? english : chinese; }

// Snaps the player to the station's world position and facing, so the reading is taken standing
// squarely on it.
void standOn(Character& p, const eng::SceneObject& station) {
  p.transform().setPositionAndRotation(station.transform().position(), station.transform().rotation());
}

// A living character at a roster number, or nullptr.
Character* living(int no) {
  Character* c = Main::rosterCharacter(no);
  return c && !c->isDead ? c : nullptr;
}

// The player's sex factor of the scale and the rod: a woman's, a man's.
float bySex(const Character& p, float female, float male) { return p.sex == 1 ? male : female; }

// Weight is a base for the sex times the player's height, reduced by model; anyone carried adds
// their own height times the player's base, without a model factor. A woman of height 1 and model
// 2 reads 53 * 0.9 = 47.7, and carrying someone of height 1 makes it 100.7.
RowOutcome scale(Character& p, Main& m) {
  p.showActionText1(text("(A)Mesure Weight", "(A)测量体重"));
  if (!m.buttonA()) return RowOutcome::endFrame;
  p.playSound(m.se22);
  // The row has already tested nurse3 with near, which rejects an empty reference, so it can be
  // dereferenced here.
  standOn(p, *p.nurse3);
  const float own = bySex(p, 53, 62);
  float w = own * p.height;
  if (p.model == 2) w *= 0.9f;
  if (p.model == 1) w *= 0.98f;
  if (const Character* carried = Main::rosterCharacter(p.isDakko)) w += carried->height * own;
  if (Main::English) {
    std::string line = "My weight is\n";
    line += eng::formatFixed(w, 1);
    line += "kg";
    p.showTalkText(line);
  } else {
    std::string line = "体重";
    line += eng::formatFloat(w);
    line += "kg";
    p.showTalkText(line);
  }
  return RowOutcome::endFrame;
}

// Works like the scale with its own bases and model factors; model 3 is shortened here although it
// has no factor there. A man of height 1 and model 3 reads 170 * 0.9 = 153.
RowOutcome heightRod(Character& p, Main& m) {
  p.showActionText1(text("(A)Mesure Height", "(A)测量身高"));
  if (!m.buttonA()) return RowOutcome::endFrame;
  p.playSound(m.se22);
  standOn(p, *p.nurse2);
  float h = bySex(p, 158, 170) * p.height;
  if (p.model == 2 || p.model == 3) h *= 0.9f;
  if (p.model == 1) h *= 0.95f;
  std::string line = Main::English ? "My height is\n" : "身高";
  line += Main::English ? eng::formatFixed(h, 1) : eng::formatFloat(h);
  line += "cm";
  p.showTalkText(line);
  return RowOutcome::endFrame;
}

// Shared by the three balls: trigger names the animation, strike the call handed over with it and
// the 0.4 delay. The crouch is dropped first so that the strike starts from standing.
RowOutcome ball(Character& p, Main& m, const char* prompt, const char* trigger, const char* strike) {
  p.showActionText1(prompt);
  if (!m.buttonA()) return RowOutcome::endFrame;
  p.playSound(m.se22);
  p.isCrouch = false;
  p.triggerThenCall(trigger, strike, 0.4f);
  return RowOutcome::endFrame;
}

// A null clerk is skipped, and a null line plays the greeting without speech, which is how
// buyBullets uses it.
void greet(Character* clerk, const char* line) {
  if (!clerk) return;
  if (line) clerk->showTalkText(line);
  if (eng::Animator* animator = animatorOf(*clerk)) animator->setTrigger("Greet");
}

// c is the clerk's distance from the counter. With no living clerk it is 99, beyond the reach of
// 2, so the same test covers an absent clerk and one who has wandered off.
RowOutcome sellZombie(Character& p, Main& m, Character& zombie, Character* clerk, float c) {
  if (c > kClerkReach) {
    p.showActionText1(text("You can't buy\nbecause no clerk", "没有店员\n买不到"));
    return RowOutcome::endFrame;
  }
  const bool girl = zombie.type == kZombieGirl;
  p.showActionText1(Main::English ? "(A)sell zombie(+$1)" : girl ? "(A)卖僵尸(+$2)" : "(A)卖僵尸(+$1)");
  if (!m.buttonA()) return RowOutcome::endFrame;
  p.playSound(m.se11);
  greet(clerk, text("Thank you", "谢谢\n我买了"));
  // The double price holds for the girl type in Chinese only; the amount paid and the floating
  // text both follow this flag, and the prompt above must agree with it.
  const bool paysDouble = girl && !Main::English;
  p.money += paysDouble ? 200 : 100;
  p.pointText(paysDouble ? "+$2" : "+$1", eng::Color::yellow());
  // Must run before isDrag is cleared: it takes the body's roster number from there and compares
  // it with the player's isDrag to undo the drag connection.
  p.makeDeadbodyToExit(p.isDrag);
  p.isDrag = -1;
  return RowOutcome::endFrame;
}

// Tests the clerk first, then the money, and exactly 500 is enough. Each purchase moves 500 from
// player to clerk and adds one magazine to two counts, the player's and the held weapon's, which
// reloadRow later lowers together.
RowOutcome buyBullets(Character& p, Main& m, Character* clerk, float c) {
  if (c > kClerkReach) {
    p.showActionText1(text("bullets:You can't buy\nbecause no clerk", "子弹:没有店员\n所以买不到。"));
  } else if (p.money < kBulletPrice) {
    p.showActionText1(text("bullets:Not enough money($5)", "子弹:带的钱不够($5)"));
  } else {
    p.showActionText1(text("(A)Buy bullets($5)", "(A)买子弹($5)"));
    if (m.buttonA()) {
      p.playSound(m.se11);
      greet(clerk, nullptr);
      if (clerk) clerk->money += kBulletPrice;
      p.money -= kBulletPrice;
      p.pointText("-$5", eng::Color::red());
      p.magazine += 1;
      if (auto* record = componentAt<weapon>(p.holdItem)) record->magazine += 1;
    }
  }
  return RowOutcome::endFrame;
}

// The photo booth's pose: everyone free to pose within 3 m of the player.
bool poses(const Character& c, const Character& p) {
  using st = Character::st;
  // Types from 50 up, which include the spawned zombies, do not pose.
  if (c.type > 49 || c.isDead || c.isExit || c.isCommunicate || c.sleep) return false;
  // Someone being dragged or carried by the player is left out, since turning them would pull them
  // out of the hold.
  if (c.no == p.isDrag || c.no == p.isDrag2 || c.no == p.isDakko) return false;
  for (st busy : {st::escape, st::escape2, st::gotoAccident, st::gotoCapture, st::actToilet, st::gotoClassRoom})
    if (c.state == static_cast<int>(busy)) return false;
  return true;
}

// The player is in the roster too and poses at distance 0, but keeps facing as before; the others
// are turned to a yaw of 180. Empty roster slots are skipped.
void strikePoses(Character& p, Main& m) {
  eng::Random& random = eng::gameRandom();
  const eng::Vector3 at = p.transform().position();
  for (std::size_t i = 0; i < Main::chcc.size(); ++i) {
    Character* c = Main::chcc[i].get();
    if (!c || !poses(*c, p) || eng::Vector3::distance(c->transform().position(), at) >= kPhotoReach) continue;
    if (c != &p) {
      if (auto* skin = componentAt<eng::SkinnedMeshRenderer>(c->skinRender)) skin->quality = eng::SkinQuality::Bone2;
      c->transform().setRotation(eng::Quaternion::euler(0, 180, 0));
    }
    // A separate random time for each character, from 2 to 7, keeps them from sharing one timer
    // value.
    c->timer4 = random.range(2.0f, 7.0f);
    m.poseOrDance(c->no);
  }
}

// One swing's state, held by reference so that swingsRow writes straight into Main. seatDrop also
// tells the two apart: 0 is the first, anything else the second.
struct Swing {
  bool& on;
  float& axis;
  eng::ObjectRef& seat;
  float seatDrop;
  const char* trigger;
};

}  // namespace

// Ends the frame while the player is in reach, pressed or not, so the prompt is not replaced by
// that of a later row.
RowOutcome liftRow(ActionFrame& f) {
  Character& p = f.player;
  Main& m = f.main;
  if (!near(p, m.liftStart, kLiftReach)) return RowOutcome::notApplicable;
  p.showActionText1(text("(A)ride lift", "(A)坐电梯"));
  if (m.buttonA()) {
    p.playSound(m.se22);
    // Blanks the prompt set just above, which would otherwise stay up as the ride begins.
    p.showActionText1("");
    p.startRoutine(p.moveLift());
  }
  return RowOutcome::endFrame;
}

// The scale is tried first, so it wins where both stations are in reach.
RowOutcome scaleAndRodRow(ActionFrame& f) {
  Character& p = f.player;
  if (near(p, p.nurse3, kStationReach)) return scale(p, f.main);
  if (near(p, p.nurse2, kStationReach)) return heightRod(p, f.main);
  return RowOutcome::notApplicable;
}

// Two distances must hold together: the player within 1.2 of the desk and within 1.5 of a living
// principal. A dead or absent principal makes the row not applicable, with no prompt.
RowOutcome missionRewardRow(ActionFrame& f) {
  Character& p = f.player;
  Main& m = f.main;
  const Character* principal = living(Main::TeacherStartNo + Main::classMax + 1);
  if (!principal || !near(p, p.principalDesk, kPrincipalDeskReach) ||
      distanceTo(p, principal->gameObject()) >= kPrincipalReach)
    return RowOutcome::notApplicable;
  p.showActionText1(text("(A)Get the mission reward", "(A)领取使命报酬"));
  if (m.buttonA()) {
    p.playSound(m.se22);
    m.GetMissionReward();
  }
  return RowOutcome::endFrame;
}

RowOutcome dressUpRow(ActionFrame& f) {
  Character& p = f.player;
  Main& m = f.main;
  if (!near(p, p.dress, kDressReach)) return RowOutcome::notApplicable;
  p.showActionText1(text("(A)Change Costume", "(A)改变服装"));
  // Standing at the stand without pressing gives goOn instead of the endFrame most rows use here;
  // the prompt does not claim the frame.
  if (!m.buttonA()) return RowOutcome::goOn;
  p.playSound(m.se22);
  stepCostume(m, p, 1);
  // Root motion is on before the roll is triggered, so the animation can move the body;
  // delayedChange is handed over with a delay of 1.4.
  if (eng::Animator* animator = playerAnimator(p)) animator->applyRootMotion = true;
  p.triggerThenCall("Roll", "delayedChange", 1.4f);
  return RowOutcome::endFrame;
}

// The first ball in reach wins, in the order ball, ball2, ball3; the first needs the player closer
// (0.6) than the others (1).
RowOutcome ballsRow(ActionFrame& f) {
  Character& p = f.player;
  Main& m = f.main;
  if (near(p, p.ball, kStationReach)) {
    // The draw comes after the button test, so waiting beside the ball uses up no random numbers.
    // About three presses in ten give Kick2; the strike is "kick" either way.
    const bool spin = m.buttonA() && eng::gameRandom().range(0, 999) < 300;
    return ball(p, m, "(A)脚踢球", spin ? "Kick2" : "Kick", "kick");
  }
  if (near(p, p.ball2, 1)) return ball(p, m, "(A)拳击球", "Punch", "punch");
  if (near(p, p.ball3, 1)) return ball(p, m, "(A)脚踢球", "Kick2", "kick2");
  return RowOutcome::notApplicable;
}

// Either stop will do. A way point list too short to hold an index simply drops that stop.
RowOutcome busStopRow(ActionFrame& f) {
  Character& p = f.player;
  Main& m = f.main;
  const Main2* spots = componentAt<Main2>(p.main2);
  if (!spots) return RowOutcome::notApplicable;
  bool atStop = false;
  for (int stop : {kBusStop1, kBusStop2})
    if (stop < static_cast<int>(spots->wayPoints.size()))
      atStop = atStop || near(p, spots->wayPoints[static_cast<std::size_t>(stop)], kStationReach);
  if (!atStop) return RowOutcome::notApplicable;
  p.showActionText1(text("(A)Take the Bus", "(A)坐公共汽车"));
  if (!m.buttonA()) return RowOutcome::endFrame;
  p.playSound(m.se22);
  eng::SceneObject* seat = p.gameObject().scene().find("/bus/seat");
  // The seat is looked up before any riding state is set, so a scene without it leaves the player
  // and followers unboarded.
  if (!seat) {
    reportPlayerMissing(p, "/bus/seat");
    return RowOutcome::endFrame;
  }
  m.followerRideBus();
  p.isBus = true;
  p.busName = "bus";
  // The player and whoever is dragged, alive or dead, are parented to the seat. A rider of -1
  // means nobody, and only the player is moved to the seat's origin.
  for (int rider : {p.no, p.isDrag, p.isDrag2}) {
    eng::SceneObject* body = rider >= 0 ? Main::rosterBody(rider) : nullptr;
    if (!body) continue;
    body->transform().setParent(&seat->transform());
    if (rider == p.no) body->transform().setLocalPosition({});
  }
  return RowOutcome::endFrame;
}

// The clerk is measured against the counter, not the player. Selling goes before buying: a dragged
// body of type 50 or more that is not already leaving takes the counter even when the player holds
// a gun.
RowOutcome shopCounterRow(ActionFrame& f) {
  Character& p = f.player;
  Main& m = f.main;
  if (!near(p, p.shop, kStationReach)) return RowOutcome::notApplicable;
  Character* clerk = living(Main::shopperNo);
  const float c = clerk ? eng::Vector3::distance(clerk->transform().position(), p.shop->transform().position())
                        : kNoClerk;
  if (Character* dragged = Main::rosterCharacter(p.isDrag); dragged && dragged->type > 49 && !dragged->isExit)
    return sellZombie(p, m, *dragged, clerk, c);
  if (p.holdItem && p.isAimWeapon()) return buyBullets(p, m, clerk, c);
  return RowOutcome::notApplicable;
}

// Offers the first free vehicle in index order, not the nearest, and nothing to a player already
// riding or holding the cart.
RowOutcome mountVehicleRow(ActionFrame& f) {
  Character& p = f.player;
  Main& m = f.main;
  if (p.isMobile || p.isSki || p.isStraddle != -1 || isNamed(p.holdItem, "cart")) return RowOutcome::notApplicable;
  for (int n = 0; n < kVehicleKinds && n < static_cast<int>(p.mobiles.size()); ++n) {
    const eng::ObjectRef& vehicle = p.mobiles[static_cast<std::size_t>(n)];
    // The first two kinds need a distance below 1.2, the rest below 2: at 1.5, index 1 is passed
    // over and index 2 offered. A value other than -1 in Main's mobiles marks a vehicle as taken.
    if (!near(p, vehicle, n < 2 ? 1.2f : 2.0f) || m.mobiles[static_cast<std::size_t>(n)] != -1) continue;
    const std::string& name = vehicle->name();
    std::string prompt = "(A)";
    if (Main::English) {
      prompt += "Ride ";
      prompt += name;
    } else {
      prompt += name;
      prompt += "乘坐";
    }
    p.showActionText1(prompt);
    if (m.buttonA()) {
      p.playSound(m.se22);
      p.mobileNo = n;
      // The jump and the fly animation are reset before mounting, so neither carries over into the
      // ride.
      p.isJump = false;
      if (eng::Animator* animator = playerAnimator(p)) animator->setInteger("FlyMove", 0);
      p.mobileRide(n);
    }
    return RowOutcome::endFrame;
  }
  return RowOutcome::notApplicable;
}

// Applies only when reload, the player's count of loaded rounds, is 0 and a magazine is left. With
// maxBullets 8 and 3 magazines in both counts, a press leaves 8 rounds and 2 magazines on player
// and weapon alike.
RowOutcome reloadRow(ActionFrame& f) {
  Character& p = f.player;
  Main& m = f.main;
  if (p.reload != 0 || p.magazine <= 0 || !p.holdItem || !p.isAimWeapon()) return RowOutcome::notApplicable;
  p.showActionText2("(A)Reload");
  auto* record = componentAt<weapon>(p.holdItem);
  // The weapon's own magazine count must be positive as well; otherwise the prompt shows and
  // nothing is spent.
  if (!m.buttonA() || !record || record->magazine <= 0) return RowOutcome::endFrame;
  p.pointText("Reload", eng::Color::white());
  p.playSound(m.se9);
  p.reload = record->maxBullets;
  record->bullets = p.reload;
  p.magazine -= 1;
  record->magazine -= 1;
  return RowOutcome::endFrame;
}

// Once inPrecra is set the booth claims the frame wherever the player stands. The three buttons
// are tested separately, with the pose first, so poses are struck before a capture started in the
// same frame.
RowOutcome photoBoothRow(ActionFrame& f) {
  Character& p = f.player;
  Main& m = f.main;
  if (m.inPrecra) {
    p.showActionText2(text("(A)capture (B)pose (R)cap+SNS", "(A)摄影 (B)姿势 (R)摄影+SNS"));
    if (m.buttonB()) {
      p.playSound(m.se22);
      strikePoses(p, m);
    }
    if (m.buttonA()) {
      p.playSound(m.se38);
      m.startRoutine(m.Capture());
    }
    if (m.buttonR()) {
      p.playSound(m.se38);
      m.startRoutine(m.Share());
    }
    return RowOutcome::endFrame;
  }
  if (!isNamed(p.pickupItemObj, "precra")) return RowOutcome::notApplicable;
  p.showActionText1(text("(A)use photo Booth", "(A)使用写真机"));
  if (m.buttonA()) {
    p.playSound(m.se22);
    m.inPrecra = true;
  }
  return RowOutcome::endFrame;
}

// First moves the swings in use, then offers the free ones. A player who is swinging and gets no
// offer leaves with goOn, so the remaining rows still run.
RowOutcome swingsRow(ActionFrame& f) {
  Character& p = f.player;
  Main& m = f.main;
  const Swing swings[] = {{m.onSwing, m.swing_axis, m.swing, 0, "swing"},
                          {m.onSwing2, m.swing_axis2, m.swing2, -0.8f, "swing2"}};
  bool swinging = false;
  for (const Swing& s : swings) {
    if (!s.on) continue;
    swinging = true;
    // The axis is the running phase in seconds. Its sine is read as radians, so the seat swings up
    // to 57.3 degrees each way and takes about 6.28 seconds for a full cycle.
    s.axis += frameTime();
    if (eng::SceneObject* seat = s.seat.get())
      seat->transform().setLocalRotation(eng::Quaternion::euler(std::sin(s.axis) * eng::kRad2Deg, 0, 0));
    // Set again every frame to hold the player on the parent's origin, 0.8 lower on the second
    // swing.
    p.transform().setLocalPosition({0, s.seatDrop, 0});
  }
  for (const Swing& s : swings) {
    if (s.on || !isNamed(p.pickupItemObj, s.trigger)) continue;
    p.showActionText1(text("(A)play on a swing", "(A)荡秋千"));
    if (m.buttonA()) {
      p.playSound(m.se22);
      const bool second = s.seatDrop != 0;
      if (second) {
        if (eng::Animator* animator = playerAnimator(p)) animator->setBool("SitDown", true);
        p.isSitdown = true;
      }
      p.sitOnSwing(p.pickupItemObj.get(), second);
    }
    return RowOutcome::endFrame;
  }
  return swinging ? RowOutcome::goOn : RowOutcome::notApplicable;
}

}  // namespace game
