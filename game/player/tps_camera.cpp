/*
 * Keeps the camera orbiting the player's body, or sets it at the head, the muzzle or the phone
 * view. Once per late frame it picks speed, offset and distance, reads the sticks, turns two
 * stored angles and places a separate target object at the wanted pose. Outside the sniper view
 * that object may be pulled in front of obstacles. The camera then eases toward it or snaps to a
 * special view. The order matters: the pivot needs the fresh offset, and the orbit needs the fresh
 * stick values.
 */
#include "game/player/tps_camera.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string_view>

#include "engine/app/engine.h"
#include "engine/input/input.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "engine/scene/layers.h"
#include "engine/scene/object.h"
#include "engine/scene/registry.h"
#include "engine/scene/scene.h"
#include "engine/ui/image.h"
#include "game/character/character.h"
#include "game/character/walk_support.h"
#include "game/manager/main.h"
#include "game/player/joystick.h"
#include "game/player/missing_once.h"

namespace game {

namespace {

// Thin props the camera may pass through; a hit on one ends the occlusion test.
constexpr std::array<std::string_view, 5> kSeeThrough{"deckbrush", "Broom", "tray", "bus", "Tram"};
// A mask with one bit: only objects on the default layer can block the view.
constexpr std::uint32_t kOcclusionLayers = 1u << eng::kDefaultLayer;

// Degrees folded into (-180, 180].
float signedDegrees(float a) { return a > 180 ? a - 360 : a; }

float frameTime() { return eng::Engine::current().time().deltaTime; }

// The roster entry of the player without touching past the lists (empty on the title screen).
Character* playerAt(int no) {
  return no >= 0 && no < static_cast<int>(Main::chcc.size()) ? Main::chcc[static_cast<std::size_t>(no)].get() : nullptr;
}
eng::SceneObject* bodyAt(int no) {
  return no >= 0 && no < static_cast<int>(Main::ch.size()) ? Main::ch[static_cast<std::size_t>(no)].get() : nullptr;
}

}  // namespace

// Speed and distance are chosen anew in every frame that reaches chooseSpeedAndDistance, so of
// these four only the angles carry over from frame to frame.
void TPSCamera::fields(eng::FieldVisitor& v) {
  v("cameraRotateSpeed", cameraRotateSpeed);
  v("horizontalAngle", horizontalAngle);
  v("verticalAngle", verticalAngle);
  v("distance", distance);
}

void TPSCamera::missing(std::string_view name) {
  reportMissingOnce(reported_, name, "TPSCamera: no ", ", that step is skipped");
}

void TPSCamera::onStart() {
  eng::Scene& scene = gameObject().scene();
  eng::SceneObject* manager = scene.find("/Main");
  // Without the manager, main stays unset and onLateFrame returns at its first check.
  if (!manager) return;
  cam = gameObject().getComponent<eng::Camera>();
  main = manager->getComponent<Main>();
  target = scene.find("Target");
  if (!target) missing("Target");
  if (!Main::isTopMenu) return;
  const eng::Quaternion title = eng::Quaternion::euler(kTitlePitch, kTitleYaw, 0);
  // Camera and target get the same pose, and it holds because onLateFrame does nothing while the
  // title menu is up.
  transform().setPositionAndRotation(kTitlePosition, title);
  if (eng::SceneObject* t = target.get()) t->transform().setPositionAndRotation(kTitlePosition, title);
}

bool TPSCamera::phoneOrCardView() const {
  const Main& m = *main;
  if (m.MiniGameMode > 0) return true;
  eng::SceneObject* frame = m.SmartPhoneFrame.get();
  auto* image = frame ? frame->getComponent<eng::Image>() : nullptr;
  return image && image->enabled();
}

// The first chain sets speed, offset and distance together; the separate tests after it then
// override the distance, and the last match wins. Callers must have checked main and LookAtTarget.
void TPSCamera::chooseSpeedAndDistance(const Character& player, const eng::Vector3& headOffset) {
  const Main& m = *main;
  const float s = m.env1.cameraSpeed;
  const eng::Vector3 down02 = eng::Vector3::up() * 0.2f;
  if (Main::isGunUse && m.isSniper) {
    // In all four cases the limits match a setting between 0.2 and 1.5: here 0.2 * 8 = 1.6 and 1.5
    // * 8 = 12. Change a factor and its limits together.
    cameraRotateSpeed = std::clamp(s * 8, 1.6f, 12.0f);
    Offset = headOffset - down02;
    distance = 2.5f;
  } else if (Main::isGunUse) {
    cameraRotateSpeed = std::clamp(s * 45, 9.0f, 67.5f);
    Offset = headOffset + transform().right() * 0.5f - down02;
    distance = 2.5f;
  } else if (phoneOrCardView()) {
    cameraRotateSpeed = std::clamp(s * 30, 6.0f, 45.0f);
    Offset = headOffset - down02;
    distance = 3;
  } else {
    cameraRotateSpeed = std::clamp(s * 70, 14.0f, 105.0f);
    Offset = headOffset - down02;
    distance = 3;
  }
  if (Main::vr == 1) distance = 2;
  if (m.inBatterBox) distance = 5;
  // Negative, so the target lands in front of the pivot and looks back at the player; readSticks
  // flips the vertical axis for the same view.
  if (m.inPrecra) distance = -2;
  if (!m.caniOS() && player.isSleep && player.sex == 0) distance = 5;
  if (player.isMobile && (player.mobileNo == 2 || player.mobileNo == 4)) distance = 10;
  // Comes last because first person overrides both the distance and the offset, whatever was
  // chosen before.
  if (m.env1.Fps) {
    distance = 0.5f;
    Offset = headOffset + LookAtTarget->transform().forward() * 0.1f;
  }
}

void TPSCamera::readSticks() {
  Main& m = *main;
  ax2 = m.joystickRx();
  ay2 = m.joystickRy();
  // Each axis is filled on its own: the touch stick supplies only an axis the joystick leaves at
  // exactly 0.
  if (ax2 == 0 || ay2 == 0) {
    eng::SceneObject* o = m._joystickR.get();
    auto* touch = o ? o->getComponent<JoystickR>() : nullptr;
    if (!touch) {
      missing("right touch stick");
    } else {
      if (ax2 == 0) ax2 = touch->Position().x;
      if (ay2 == 0) ay2 = touch->Position().y;
    }
  }
  if (m.inPrecra) ay2 = -ay2;
}

// Turns the view slowly toward the body's heading while the stick is at rest. Both angles are
// folded to signed degrees, and the turn takes the shorter way round. With the body at -170 and
// the view at 170, d is 340 and the gap 20, so the angle grows and passes through 180 instead of
// swinging back through 0.
void TPSCamera::autoTurn() {
  const Main& m = *main;
  if (!m.env1.autoCam || m.inBatterBox || m.inPrecra || ax2 != 0 || ay2 != 0) return;
  const float u = signedDegrees(LookAtTarget->transform().eulerAngles().y);
  const float v = signedDegrees(horizontalAngle);
  float d;
  if (u < 0 && v > 0)
    d = v - u;
  else if (u > 0 && v < 0)
    d = u - v;
  else
    d = std::abs(u - v);
  const float gap = d > 180 ? 360 - d : d;
  // Small gaps are left alone, so the view does not tremble around the heading; beyond the upper
  // limit it does not follow at all.
  if (gap < kAutoTurnMinGap || gap > kAutoTurnMaxGap) return;
  const float c = kAutoTurnDegreesPerSecond * frameTime();
  if (u < 0 && v > 0)
    horizontalAngle += d <= 180 ? -c : c;
  else if (v < 0 && u > 0)
    horizontalAngle += d <= 180 ? c : -c;
  else if (v > u)
    horizontalAngle -= c;
  else if (v < u)
    horizontalAngle += c;
}

void TPSCamera::orbit(const Character& player) {
  if (Main::vr != 0) return;
  const float dt = frameTime();
  horizontalAngle += ax2 * dt * cameraRotateSpeed * 1.2f;
  // fmod keeps the sign, so a negative result needs one more turn: -10 becomes 350. signedDegrees
  // folds away a single turn only and relies on this range.
  horizontalAngle = std::fmod(horizontalAngle, 360.0f);
  if (horizontalAngle < 0) horizontalAngle += 360;
  verticalAngle -= ay2 * dt * cameraRotateSpeed;
  // The first matching case sets the lower limit, and the clamp applies it at once: a view at 10
  // degrees jumps to 20 in the frame where the limit becomes 20.
  float lowest = -20;
  if (main->caniOS())
    lowest = -60;
  else if (player.sex == 0 && player.isJump)
    lowest = 50;
  else if (player.sex == 0 && player.isCrouch)
    lowest = 20;
  else if (player.isCrouch)
    lowest = 0;
  verticalAngle = std::clamp(verticalAngle, lowest, 70.0f);
}

// Puts the target object at the set distance from the pivot, facing it. In VR mode 1 it sits
// behind the body's own heading instead of the orbit angles, is moved 0.2 to the left and then
// turned by the device's attitude.
void TPSCamera::placeTarget(const eng::Vector3& pivot, const eng::Quaternion& orbitRotation) {
  eng::Transform& t = target->transform();
  const eng::Vector3 back = Main::vr == 1 ? LookAtTarget->transform().forward() * -distance
                                          : orbitRotation * eng::Vector3{0, 0, -distance};
  t.setPosition(pivot + back);
  t.lookAt(pivot, eng::Vector3::up());
  if (Main::vr != 1) return;
  t.setPosition(t.position() - t.right() * 0.2f);
  const eng::Quaternion g = eng::input().gyroAttitude();
  // Negating x and y expresses the same rotation in a frame whose z axis is flipped.
  const eng::Quaternion device{-g.x, -g.y, g.z, g.w};
  t.setRotation(t.rotation() * (eng::Quaternion::euler(90, 0, 0) * device));
}

void TPSCamera::occlusionTest(const eng::Vector3& pivot) {
  eng::PhysicsWorld* physics = physicsWorld();
  if (!physics) return;
  eng::Transform& t = target->transform();
  const eng::Vector3 line = t.position() - pivot;
  const float length = line.magnitude();
  // With the target on the pivot there is no direction to cast along.
  if (length <= 0) return;
  // The first hit that is not the player's own body, bones included. The
  // nearest hit usually is not: only then are all hits listed.
  std::optional<eng::RaycastHit> first = physics->linecast(pivot, t.position(), kOcclusionLayers);
  if (!first) return;
  if (!outsidePlayer(*first)) {
    first.reset();
    for (const eng::RaycastHit& hit : physics->raycastAll(pivot, line, length, kOcclusionLayers))
      if (outsidePlayer(hit)) {
        // The first hit outside the player ends the search, so the order of the list decides which
        // obstacle counts.
        first = hit;
        break;
      }
    if (!first) return;
  }
  eng::SceneObject* o = first->object.get();
  if (std::find(kSeeThrough.begin(), kSeeThrough.end(), o->name()) != kSeeThrough.end()) return;
  const eng::Vector3 hit = first->point;
  t.setPosition(hit);
  dist = eng::Vector3::distance(hit, pivot);
  // pos is the target's place before this test. Very near the pivot, the target is moved from the
  // hit back toward it, so that the camera does not end up inside the player.
  if (dist < kTooCloseToPivot) t.setPosition(hit + (pos - hit).normalized() * kCloseShift);
}

bool TPSCamera::outsidePlayer(const eng::RaycastHit& hit) const {
  const eng::SceneObject* o = hit.object.get();
  // A hit whose object is gone counts as not outside, which is why occlusionTest may use the
  // object of an accepted hit unchecked.
  return o && !isWithin(o, LookAtTarget.get());
}

// The views are tried in order: phone or card, sniper, first person, then the eased follow. A
// missing muzzle or head is reported and falls through to the next view, so the camera still gets
// a pose.
void TPSCamera::placeCamera(const Character& player, const eng::Vector3& pivot, const eng::Quaternion& orbitRotation) {
  eng::Transform& self = transform();
  const eng::Transform& t = target->transform();
  const eng::Vector3 up02 = eng::Vector3::up() * 0.2f;
  if (phoneOrCardView()) {
    self.setPositionAndRotation(pivot + orbitRotation * eng::Vector3{0, 0, 0.5f} + up02, t.rotation());
    return;
  }
  if (main->isSniper) {
    if (eng::SceneObject* muzzle = player.gunfire.get()) {
      self.setPositionAndRotation(muzzle->transform().position() + orbitRotation * eng::Vector3::forward() + up02,
                                  t.rotation());
      return;
    }
    missing("gunfire");
  }
  if (main->env1.Fps) {
    if (eng::SceneObject* head = player.playerHead.get()) {
      // While the stick moves, the view follows the orbit; at rest it takes the body's own
      // rotation.
      const eng::Quaternion facing = ax2 != 0 || ay2 != 0 ? t.rotation() : LookAtTarget->transform().rotation();
      self.setPositionAndRotation(head->transform().position(), facing);
      return;
    }
    missing("playerHead");
  }
  // The share of the remaining way covered in this frame: 3 * 0.02 s = 0.06. The cap at 1 keeps a
  // long frame from overshooting the target.
  const float factor = std::min(1.0f, (Main::vr == 1 ? 15 : 3) * frameTime());
  self.setPositionAndRotation(eng::Vector3::lerp(self.position(), t.position(), factor),
                              eng::Quaternion::lerp(self.rotation(), t.rotation(), factor));
}

void TPSCamera::onLateFrame() {
  Main* m = main.get();
  if (!m || !m->SmartPhoneFrame) return;
  // The body is taken only while none is set, so a valid one is kept even if playerNo changes.
  if (eng::SceneObject* body = bodyAt(m->playerNo); body && !LookAtTarget) LookAtTarget = body;
  if (!LookAtTarget || Main::isTopMenu || !m->loadComplete) return;
  const Character* p = playerAt(m->playerNo);
  if (!p) return;
  if (!target) {
    missing("Target");
    return;
  }

  const eng::Vector3 bodyPosition = LookAtTarget->transform().position();
  eng::Vector3 headOffset;
  if (eng::SceneObject* head = p->playerHead.get())
    headOffset = head->transform().position() - bodyPosition;
  else
    missing("playerHead");
  chooseSpeedAndDistance(*p, headOffset);
  readSticks();
  autoTurn();
  orbit(*p);

  // Must follow chooseSpeedAndDistance, which sets Offset; likewise the rotation below needs the
  // angles orbit has just clamped.
  const eng::Vector3 pivot = bodyPosition + Offset;
  const eng::Quaternion orbitRotation = eng::Quaternion::euler(verticalAngle, horizontalAngle, 0);
  placeTarget(pivot, orbitRotation);

  if (m->isSniper) {
    if (cam) cam->fieldOfView = 10;
  } else {
    if (cam) cam->fieldOfView = 40;
    // Saved before occlusionTest may move the target, since that test needs the unblocked place to
    // shift back toward.
    pos = target->transform().position();
    const bool skip = (Main::iOS && p->isSleep) || (p->type != 0 && p->isCrouch);
    if (!skip) occlusionTest(pivot);
  }
  placeCamera(*p, pivot, orbitRotation);
}

void registerTpsCamera(eng::ComponentRegistry& registry) { registry.add<TPSCamera>("TPSCamera"); }

}  // namespace game
