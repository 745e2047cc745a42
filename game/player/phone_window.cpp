// Rows 7 and 8: the gates that keep the frame while a window is open, and
// the player's phone. Y opens the phone's menu (follow me, call, bye, dance,
// the camera); in camera mode the characters who see the player turn to it
// and pose until neither sees the other, and the player takes a picture or
// shares one.
#include <string>

#include "engine/core/random.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/scene/object.h"
#include "engine/ui/image.h"
#include "game/activities/routine_steps.h"
#include "game/character/character.h"
#include "game/combat/incident_support.h"
#include "game/manager/main.h"
#include "game/manager/scene_util.h"
#include "game/player/action_rows.h"
#include "game/player/player_support.h"

namespace game {

namespace {

using st = Character::st;

constexpr int kPlayerBody = 2;
constexpr float kPoseSight = 2.2f;
constexpr float kHoldSight = 4;
constexpr float kPoseSecondsMin = 2;
constexpr float kPoseSecondsMax = 7;

void closePhone(Character& p) {
  p.messageWindow = false;
  setActiveIfChanged(p.PanelImage, false);
}

// Who may turn to the phone's camera: a living human of the world, not the
// player's own body, not talking, asleep or dragged by the player, and not
// busy fleeing, pursuing, at an accident, on the toilet or going to a lesson.
bool mayPose(const Character& k, const Character& p) {
  if (k.no == kPlayerBody || !isHumanKind(k.type) || k.isDead || k.isExit || k.isCommunicate || k.sleep) return false;
  if (k.no == p.isDrag || k.no == p.isDrag2) return false;
  switch (static_cast<st>(k.state)) {
    case st::escape:
    case st::escape2:
    case st::gotoAccident:
    case st::gotoCapture:
    case st::actToilet:
    case st::gotoClassRoom:
      return false;
    default:
      return true;
  }
}

template <class F>
void forEachPoser(const Character& p, F&& f) {
  for (const eng::Ref<Character>& entry : Main::chcc)
    if (Character* k = entry.get(); k && mayPose(*k, p)) f(*k);
}

void pose(Character& k, Character& p, Main& m) {
  if (k.lookable(p.playerNo, kPoseSight)) {
    k.personalSpace();
    k.wait = true;
    k.LookAtNow(p.playerNo);
    if (auto* skin = componentAt<eng::SkinnedMeshRenderer>(k.skinRender);
        skin && skin->quality != eng::SkinQuality::Bone2)
      skin->quality = eng::SkinQuality::Bone2;
    if (k.timer4 <= 0) {
      crossFadeNow(k, "idle");
      k.timer4 = eng::gameRandom().range(kPoseSecondsMin, kPoseSecondsMax);
      m.poseOrDance(k.no);
    }
  }
  if (!k.wait || k.timer4 > 0) return;
  if (k.lookable(p.playerNo, kHoldSight) || p.lookable(k.no, kHoldSight)) return;
  k.wait = false;
  crossFadeNow(k, "idle");
}

void cameraMode(Character& p, Main& m, eng::Image& frame) {
  setActiveIfChanged(p.PanelImage, false);
  forEachPoser(p, [&](Character& k) { pose(k, p, m); });
  static const std::string kEnglish = "(Y)Cancel (L)Capture (R)Cap+SNS";
  static const std::string kChinese = "(Y)取消(L)拍摄(R)拍摄+SNS";
  p.showActionText2(inLanguage(kEnglish, kChinese));
  if (m.buttonY()) {
    p.playSound(m.se22);
    forEachPoser(p, [&](Character& k) {
      if (k.isMobile || k.no == p.isDakko || !k.wait) return;
      k.wait = false;
      crossFadeNow(k, "idle");
    });
    p.messageWindow = false;
    frame.setEnabled(false);
  } else if (m.buttonR()) {
    p.playSound(m.se38);
    p.startRoutine(m.Share());
  } else if (m.buttonL()) {
    p.playSound(m.se38);
    p.startRoutine(m.Capture());
  }
}

void phoneMenu(Character& p, Main& m, eng::Image* frame) {
  // The Chinese line has no follow command, yet X sends it in every language.
  static const std::string kEnglish = "(Y)Cancel (R)Camera On\n(X)Follow me (A)Call \n(B)ByeBye (L)Dance";
  static const std::string kChinese = "(Y)取消(R)使用相机\n(A)过来\n(B)拜拜 (L)跳舞";
  p.showActionText1(inLanguage(kEnglish, kChinese));
  if (m.buttonR()) {
    p.playSound(m.se22);
    if (frame)
      frame->setEnabled(true);
    else
      reportPlayerMissing(p, "SmartPhoneFrame");
  } else if (m.buttonL()) {
    p.playSound(m.se22);
    m.dance(p.no);
    closePhone(p);
    for (const eng::Ref<Character>& entry : Main::chcc) {
      const Character* c = entry.get();
      if (c && c->no != p.no && !c->isDead && c->state == static_cast<int>(st::FollowMe) && c->goalNo == p.playerNo)
        m.dance(c->no);
    }
  } else if (m.buttonX() || m.buttonA() || m.buttonB()) {
    p.playSound(m.se22);
    if (m.buttonX())
      p.sendFollowMe();
    else if (m.buttonA())
      p.sendCall();
    else
      p.sendByeBye();
    fireAnimTrigger(p, "Greet2");
    closePhone(p);
  } else if (m.buttonY()) {
    p.playSound(m.se22);
    closePhone(p);
  }
}

}  // namespace

RowOutcome windowGatesRow(ActionFrame& f) {
  Character& p = f.player;
  if (p.isCommunicate || p.itemWindow) return RowOutcome::endFrame;
  if (!p.lockerWindow && !p.messageWindow) setActiveIfChanged(p.PanelImage, false);
  return p.lockerWindow ? RowOutcome::endFrame : RowOutcome::notApplicable;
}

RowOutcome phoneRow(ActionFrame& f) {
  Character& p = f.player;
  Main& m = f.main;
  if (!p.messageWindow) {
    if (!m.buttonY()) return RowOutcome::notApplicable;
    p.playSound(m.se22);
    p.messageWindow = true;
    setActiveIfChanged(p.PanelImage, true);
    return RowOutcome::endFrame;
  }
  auto* frame = componentAt<eng::Image>(m.SmartPhoneFrame);
  if (frame && frame->enabled())
    cameraMode(p, m, *frame);
  else
    phoneMenu(p, m, frame);
  return RowOutcome::endFrame;
}

}  // namespace game
